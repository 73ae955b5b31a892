/*
 * Fills buffers from the kernel's random source, looping until every byte is there; the other
 * functions build on that loop, so none returns partly filled data.
 */
#include "TorvelCore/Support/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace torvel::SecureRandom {

void fill(std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // Large requests come back in parts, and a signal may cut one short.
        const ssize_t got = ::getrandom(data + done, count - done, 0);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // A call that gives no bytes ends here too, as does any error but an interrupt.
            std::fputs("torvel: the kernel's random source is unavailable\n", stderr);
            std::abort();
        }
    }
}

Bytes bytes(std::size_t count) {
    Bytes out(count);
    fill(out.data(), count);
    return out;
}

std::uint64_t next64() {
    std::uint8_t raw[8];
    fill(raw, sizeof raw);
    std::uint64_t value = 0;
    // The first byte read ends up in the top eight bits.
    for (const auto byte : raw) value = (value << 8) | byte;
    return value;
}

} // namespace torvel::SecureRandom
