#include "TorvelCore/Claudechat/Snappy.h"

#include <algorithm>
#include <cstring>

namespace torvel::Snappy {

namespace {

// What a damaged preamble may make us allocate before any output exists.
constexpr std::uint64_t reservationCap = 1'048'576;

std::optional<std::uint64_t> readPreamble(std::span<const std::uint8_t> input, std::size_t& at) {
    std::uint64_t value = 0;
    for (int k = 0; k < 5; ++k) {
        if (at >= input.size()) return std::nullopt;
        const std::uint8_t byte = input[at++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * k);
        if ((byte & 0x80) == 0) return value;
    }
    return std::nullopt;
}

std::uint32_t littleEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < count; ++k) value |= static_cast<std::uint32_t>(bytes[k]) << (8 * k);
    return value;
}

} // namespace

std::optional<Bytes> decompress(std::span<const std::uint8_t> input) {
    if (input.empty()) return std::nullopt;
    std::size_t at = 0;
    const std::optional<std::uint64_t> announced = readPreamble(input, at);
    if (!announced) return std::nullopt;
    const std::uint64_t length = *announced;
    Bytes output(static_cast<std::size_t>(std::min(length, reservationCap)));
    std::size_t produced = 0;
    // An element that would pass the announced length makes the block an overshoot, so the
    // output never grows past it and grows only as the input produces it.
    const auto room = [&](std::uint64_t count) {
        if (produced + count > length) return false;
        if (produced + count > output.size()) {
            const std::uint64_t grown = std::max<std::uint64_t>(produced + count, 2 * output.size());
            output.resize(static_cast<std::size_t>(std::min(grown, length)));
        }
        return true;
    };
    while (produced < length) {
        if (at >= input.size()) return std::nullopt;
        const std::uint8_t tag = input[at++];
        if ((tag & 3) == 0) {
            std::uint64_t literal = (tag >> 2) + 1;
            if (literal > 60) {
                const std::size_t extra = literal - 60;
                if (input.size() - at < extra) return std::nullopt;
                literal = static_cast<std::uint64_t>(littleEndian(input.data() + at, extra)) + 1;
                at += extra;
            }
            if (input.size() - at < literal || !room(literal)) return std::nullopt;
            std::memcpy(output.data() + produced, input.data() + at, static_cast<std::size_t>(literal));
            at += static_cast<std::size_t>(literal);
            produced += static_cast<std::size_t>(literal);
            continue;
        }
        std::size_t count = 0;
        std::uint64_t offset = 0;
        switch (tag & 3) {
        case 1:
            if (input.size() - at < 1) return std::nullopt;
            count = ((tag >> 2) & 7) + 4;
            offset = static_cast<std::uint64_t>(tag >> 5) << 8 | input[at];
            at += 1;
            break;
        case 2:
            if (input.size() - at < 2) return std::nullopt;
            count = (tag >> 2) + 1;
            offset = littleEndian(input.data() + at, 2);
            at += 2;
            break;
        default:
            if (input.size() - at < 4) return std::nullopt;
            count = (tag >> 2) + 1;
            offset = littleEndian(input.data() + at, 4);
            at += 4;
            break;
        }
        if (offset == 0 || offset > produced || !room(count)) return std::nullopt;
        std::uint8_t* out = output.data() + produced;
        const std::uint8_t* from = out - offset;
        if (offset >= count) {
            std::memcpy(out, from, count);
        } else {
            // Overlapping: each byte may be one this copy just wrote, so the last `offset` bytes repeat.
            for (std::size_t k = 0; k < count; ++k) out[k] = from[k];
        }
        produced += count;
    }
    output.resize(produced);
    return output;
}

} // namespace torvel::Snappy
