// Feeds arbitrary bytes to our Snappy decompression and to Snappy's own: whatever Snappy's
// decompressor accepts, ours reads to the same bytes, and whatever ours gives has the length the
// preamble announced. (Ours also accepts a block with bytes after its last element, which
// Snappy's refuses.)
#include "TorvelCore/Claudechat/Snappy.h"

#include <snappy.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace torvel;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Bytes> ours = Snappy::decompress(std::span(data, size));
    const char* input = reinterpret_cast<const char*>(data);
    std::size_t announced = 0;
    if (snappy::GetUncompressedLength(input, size, &announced)) {
        if (ours) require(ours->size() == announced);
        // Snappy's own decompressor is asked only for lengths a fuzz input can produce.
        if (announced <= 64 * size + 64) {
            std::string theirs(announced, '\0');
            if (snappy::RawUncompress(input, size, theirs.data())) {
                require(ours && ours->size() == theirs.size() && std::memcmp(ours->data(), theirs.data(), theirs.size()) == 0);
            }
        }
    }
    return 0;
}
