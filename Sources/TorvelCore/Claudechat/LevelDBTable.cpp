#include "TorvelCore/Claudechat/LevelDBTable.h"

#include "TorvelCore/Claudechat/Snappy.h"
#include "TorvelCore/Support/FileContents.h"

#include <utility>

namespace torvel::LevelDBTable {

namespace {

constexpr std::size_t footerSize = 48;
constexpr std::uint64_t magicNumber = 0xdb4775248b80fb57ULL;
constexpr std::uint64_t blockTrailerSize = 5;

std::optional<std::uint64_t> readFixed(std::span<const std::uint8_t> bytes, std::int64_t at, std::size_t count) {
    if (at < 0 || static_cast<std::uint64_t>(at) + count > bytes.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < count; ++k) {
        value |= static_cast<std::uint64_t>(bytes[static_cast<std::size_t>(at) + k]) << (8 * k);
    }
    return value;
}

std::optional<std::uint64_t> readFixed64(std::span<const std::uint8_t> bytes, std::int64_t at) {
    return readFixed(bytes, at, 8);
}

std::optional<std::uint64_t> readFixed32(std::span<const std::uint8_t> bytes, std::int64_t at) {
    return readFixed(bytes, at, 4);
}

// A block's contents: stored as they are, or Snappy-compressed; the trailer's checksum is skipped.
// `decompressed` holds a decompressed block so the span can point into it.
std::optional<std::span<const std::uint8_t>> block(std::span<const std::uint8_t> file, std::uint64_t offset,
                                                  std::uint64_t size, Bytes& decompressed) {
    const std::uint64_t total = file.size();
    if (offset > total || size > total || offset + size + blockTrailerSize > total) return std::nullopt;
    const std::span<const std::uint8_t> contents = file.subspan(static_cast<std::size_t>(offset),
                                                                static_cast<std::size_t>(size));
    switch (file[static_cast<std::size_t>(offset + size)]) {
    case 0: return contents;
    case 1: {
        std::optional<Bytes> inflated = Snappy::decompress(contents);
        if (!inflated) return std::nullopt;
        decompressed = std::move(*inflated);
        return std::span<const std::uint8_t>(decompressed);
    }
    default: return std::nullopt;
    }
}

// The block's key and value pairs, each key rebuilt from the one before it; stops quietly at the
// first entry that does not fit. The restart array is never read.
template <typename Visit>
void blockEntries(std::span<const std::uint8_t> block, Visit&& visit) {
    if (block.size() < 4) return;
    const std::uint64_t restarts = *readFixed32(block, static_cast<std::int64_t>(block.size() - 4));
    const std::uint64_t restartArea = 4 * restarts + 4;
    if (block.size() <= restartArea) return;
    const std::span<const std::uint8_t> area = block.first(block.size() - static_cast<std::size_t>(restartArea));
    const std::uint64_t limit = area.size();
    Bytes key;
    std::int64_t at = 0;
    while (static_cast<std::uint64_t>(at) < limit) {
        const std::optional<Varint> shared = readVarint64(area, at);
        if (!shared) return;
        const std::optional<Varint> unshared = readVarint64(area, shared->next);
        if (!unshared) return;
        const std::optional<Varint> valueLength = readVarint64(area, unshared->next);
        if (!valueLength) return;
        if (shared->value > key.size() || unshared->value > limit || valueLength->value > limit) return;
        const std::uint64_t keyStart = static_cast<std::uint64_t>(valueLength->next);
        if (keyStart + unshared->value + valueLength->value > limit) return;
        key.resize(static_cast<std::size_t>(shared->value));
        key.insert(key.end(), area.begin() + static_cast<std::ptrdiff_t>(keyStart),
                   area.begin() + static_cast<std::ptrdiff_t>(keyStart + unshared->value));
        const std::uint64_t valueStart = keyStart + unshared->value;
        visit(std::span<const std::uint8_t>(key),
              area.subspan(static_cast<std::size_t>(valueStart), static_cast<std::size_t>(valueLength->value)));
        at = static_cast<std::int64_t>(valueStart + valueLength->value);
    }
}

} // namespace

std::optional<Varint> readVarint64(std::span<const std::uint8_t> bytes, std::int64_t start) {
    if (start < 0) return std::nullopt;
    std::uint64_t value = 0;
    std::size_t at = static_cast<std::size_t>(start);
    for (int k = 0; k < 10; ++k) {
        if (at >= bytes.size()) return std::nullopt;
        const std::uint8_t byte = bytes[at++];
        if (k == 9) {
            if (byte & 0x80) return std::nullopt;
            value |= static_cast<std::uint64_t>(byte & 1) << 63;
            return Varint{value, static_cast<std::int64_t>(at)};
        }
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * k);
        if ((byte & 0x80) == 0) return Varint{value, static_cast<std::int64_t>(at)};
    }
    return std::nullopt;
}

std::vector<LevelDBSequencedEntry> entries(std::span<const std::uint8_t> of) {
    std::vector<LevelDBSequencedEntry> out;
    if (of.size() < footerSize) return out;
    if (readFixed64(of, static_cast<std::int64_t>(of.size() - 8)) != magicNumber) return out;
    std::int64_t at = static_cast<std::int64_t>(of.size() - footerSize);
    std::uint64_t handle[4] = {};
    for (std::uint64_t& field : handle) {
        const std::optional<Varint> varint = readVarint64(of, at);
        if (!varint) return out;
        field = varint->value;
        at = varint->next;
    }
    Bytes indexStorage;
    const std::optional<std::span<const std::uint8_t>> index = block(of, handle[2], handle[3], indexStorage);
    if (!index) return out;
    Bytes dataStorage;
    blockEntries(*index, [&](std::span<const std::uint8_t>, std::span<const std::uint8_t> value) {
        const std::optional<Varint> offset = readVarint64(value, 0);
        if (!offset) return;
        const std::optional<Varint> size = readVarint64(value, offset->next);
        if (!size) return;
        const std::optional<std::span<const std::uint8_t>> data = block(of, offset->value, size->value, dataStorage);
        if (!data) return;
        blockEntries(*data, [&](std::span<const std::uint8_t> internalKey, std::span<const std::uint8_t> entryValue) {
            if (internalKey.size() < 8) return;
            const std::size_t userLength = internalKey.size() - 8;
            const std::uint8_t type = internalKey[userLength];
            if (type > 1) return;
            std::uint64_t sequence = 0;
            for (std::size_t k = 0; k < 7; ++k) {
                sequence |= static_cast<std::uint64_t>(internalKey[userLength + 1 + k]) << (8 * k);
            }
            LevelDBSequencedEntry entry{Bytes(internalKey.begin(), internalKey.begin() + static_cast<std::ptrdiff_t>(userLength)),
                                        sequence, LevelDBDelete{}};
            if (type == 1) entry.op = LevelDBPut{Bytes(entryValue.begin(), entryValue.end())};
            out.push_back(std::move(entry));
        });
    });
    return out;
}

std::optional<std::vector<LevelDBSequencedEntry>> read(const std::string& contentsOf) {
    const std::optional<Bytes> contents = FileContents::read(contentsOf);
    if (!contents) return std::nullopt;
    return entries(*contents);
}

} // namespace torvel::LevelDBTable
