#include "TorvelCore/Claudechat/IDBValueEnvelope.h"

#include "TorvelCore/Claudechat/LevelDBTable.h"
#include "TorvelCore/Claudechat/Snappy.h"
#include "TorvelCore/Claudechat/V8Deserializer.h"

namespace torvel::IDBValueEnvelope {

namespace {

constexpr std::uint8_t blinkVersionTag = 0xFF;
constexpr std::uint64_t wrappedValueVersion = 17;
constexpr std::uint8_t snappyWrapped = 2;
constexpr std::uint64_t firstVersionWithTrailer = 21;
constexpr std::uint8_t trailerOffsetTag = 0xFE;
constexpr std::size_t trailerSize = 13;  // the tag, an 8-byte offset and a 4-byte size

struct Header {
    std::uint64_t version = 0;
    std::size_t next = 0;  // after the version (and its trailer, when it has one)
};

std::span<const std::uint8_t> rest(std::span<const std::uint8_t> bytes, std::size_t from) {
    if (from >= bytes.size()) return {};
    return bytes.subspan(from);
}

// The Blink header: the record version when the bytes start with one, 0xFF, the Blink version and,
// from version 21 on, the trailer.
std::optional<Header> header(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    std::size_t at = 0;
    if (bytes[0] != blinkVersionTag) {
        const std::optional<LevelDBTable::Varint> recordVersion = LevelDBTable::readVarint64(bytes, 0);
        if (!recordVersion || static_cast<std::size_t>(recordVersion->next) >= bytes.size()) return std::nullopt;
        at = static_cast<std::size_t>(recordVersion->next);
    }
    if (bytes[at] != blinkVersionTag) return std::nullopt;
    const std::optional<LevelDBTable::Varint> version =
        LevelDBTable::readVarint64(bytes, static_cast<std::int64_t>(at + 1));
    if (!version) return std::nullopt;
    at = static_cast<std::size_t>(version->next);
    if (version->value >= firstVersionWithTrailer) {
        if (bytes.size() - at < trailerSize || bytes[at] != trailerOffsetTag) return std::nullopt;
        at += trailerSize;
    }
    return Header{version->value, at};
}

} // namespace

std::optional<V8Value> decodeWrappedValue(std::span<const std::uint8_t> bytes) { return decode(bytes, 0); }

std::optional<V8Value> decode(std::span<const std::uint8_t> bytes, int depth) {
    if (depth > maximumDepth) return std::nullopt;
    const std::optional<Header> found = header(bytes);
    if (!found) return std::nullopt;
    if (found->version == wrappedValueVersion) {
        // Compressed with Snappy; a value moved out to a blob file (1) has nothing to read here.
        if (found->next >= bytes.size() || bytes[found->next] != snappyWrapped) return std::nullopt;
        const std::optional<Bytes> inner = Snappy::decompress(rest(bytes, found->next + 1));
        if (!inner) return std::nullopt;
        return decode(*inner, depth + 1);
    }
    return V8Deserializer::deserialize(rest(bytes, found->next));
}

bool beginsWithHeader(std::span<const std::uint8_t> bytes) { return header(bytes).has_value(); }

} // namespace torvel::IDBValueEnvelope
