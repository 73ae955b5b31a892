/*
 * Wraps serialised V8 bytes the way Blink stores them as IndexedDB record values. Each of the
 * three wrappers begins with start and then adds its own header; a compressed value is made by
 * passing the result of envelope to snappyWrapped.
 */
#include "Support/DesktopStore/IndexedDBValueWriter.h"

#include "Support/DesktopStore/IndexedDBKeyCoding.h"

#include <snappy.h>

namespace torvel::testing::IndexedDBValueWriter {

namespace {

Bytes start(std::optional<std::uint64_t> recordVersion) {
    // No version writes no byte at all, whereas version 0 writes a single zero byte.
    return recordVersion ? IndexedDBKeyCoding::varint(*recordVersion) : Bytes();
}

void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

} // namespace

Bytes envelope(const Bytes& v8, std::uint64_t blinkVersion, std::optional<std::uint64_t> recordVersion) {
    Bytes out = start(recordVersion);
    out.push_back(0xFF);
    append(out, IndexedDBKeyCoding::varint(blinkVersion));
    if (blinkVersion >= 21) {
        out.push_back(0xFE);
        out.insert(out.end(), 12, 0);
    }
    append(out, v8);
    return out;
}

// The argument is compressed whole, including any record version it begins with; the version given
// here stays uncompressed in front.
Bytes snappyWrapped(const Bytes& envelope, std::optional<std::uint64_t> recordVersion) {
    Bytes out = start(recordVersion);
    out.insert(out.end(), {0xFF, 0x11, 0x02});
    append(out, snappyCompress(envelope));
    return out;
}

Bytes blobReference(std::optional<std::uint64_t> recordVersion) {
    Bytes out = start(recordVersion);
    out.insert(out.end(), {0xFF, 0x11, 0x01, 0x00, 0x07});
    return out;
}

Bytes snappyCompress(const Bytes& bytes) {
    std::string compressed;
    snappy::Compress(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &compressed);
    return bytesOf(compressed);
}

} // namespace torvel::testing::IndexedDBValueWriter
