/*
 * Reduces a list of LevelDB operations to the keys that are still live and answers lookups on
 * them. The constructor picks one winning operation per key and stores the puts in `live`. Each
 * query then walks that map in key order, decodes the prefix of each key and passes over keys that
 * do not fit or are malformed. To get from names to records, a caller asks `databaseId`, gives the
 * result to `objectStoreId`, and gives both ids to `records`.
 */
#include "TorvelCore/Claudechat/IndexedDBSnapshot.h"

#include "TorvelCore/Claudechat/LevelDBTable.h"
#include "TorvelCore/Text/CanonicalEquivalence.h"
#include "TorvelCore/Text/TextDecoding.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr std::uint8_t databaseNameType = 201;
constexpr std::uint8_t objectStoreMetaDataType = 50;
constexpr std::uint8_t objectStoreNameField = 0;
constexpr std::uint64_t recordsIndex = 1;
constexpr std::uint8_t textKeyType = 1;

// The bytes 01 02 give 0x0201, which is 513, and no bytes give 0. At most 8 bytes may be passed,
// since a shift of 64 or more is undefined; callers see to that.
std::uint64_t littleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k) value |= static_cast<std::uint64_t>(bytes[k]) << (8 * k);
    return value;
}

bool sameText(std::string_view a, std::string_view b) { return Text::canonicallyEquivalent(a, b); }

// The pointer leads into the constructor's argument, so a winner must not outlive that call.
struct Winner {
    std::uint64_t sequence = 0;
    const LevelDBSequencedEntry* entry = nullptr;
};

// Spans have no ordering of their own, so the map needs this one.
struct ByteOrder {
    bool operator()(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
};

} // namespace

IndexedDBSnapshot::IndexedDBSnapshot(const std::vector<LevelDBSequencedEntry>& entries) {
    // The keys are views into `entries`, so only the keys that end up live are copied.
    std::map<std::span<const std::uint8_t>, Winner, ByteOrder> winners;
    for (const LevelDBSequencedEntry& entry : entries) {
        auto [slot, inserted] = winners.try_emplace(std::span<const std::uint8_t>(entry.key), Winner{entry.sequence, &entry});
        if (!inserted && entry.sequence >= slot->second.sequence) slot->second = Winner{entry.sequence, &entry};
    }
    // Deletes can be dropped only now that every operation has been compared. With a put at
    // sequence 5 and a delete at 9, dropping the delete earlier would bring the put back.
    for (const auto& [key, winner] : winners) {
        if (const LevelDBPut* put = winner.entry->put()) {
            live.emplace_hint(live.end(), Bytes(key.begin(), key.end()), put->value);
        }
    }
}

std::optional<IndexedDBSnapshot::KeyPrefix> IndexedDBSnapshot::prefix(std::span<const std::uint8_t> key) {
    if (key.empty()) return std::nullopt;
    // The first byte packs three widths, each stored less one: three bits for the database, three
    // for the store, two for the index. 0x25 is 001 001 01, so each id takes 2 bytes and `rest` is
    // 7.
    const std::size_t databaseBytes = (key[0] >> 5) + 1;
    const std::size_t storeBytes = ((key[0] >> 2) & 7) + 1;
    const std::size_t indexBytes = (key[0] & 3) + 1;
    const std::size_t rest = 1 + databaseBytes + storeBytes + indexBytes;
    if (key.size() < rest) return std::nullopt;
    return KeyPrefix{littleEndian(key.subspan(1, databaseBytes)),
                     littleEndian(key.subspan(1 + databaseBytes, storeBytes)),
                     littleEndian(key.subspan(1 + databaseBytes + storeBytes, indexBytes)), rest};
}

std::optional<std::pair<std::string, std::size_t>> IndexedDBSnapshot::stringWithLength(
    std::span<const std::uint8_t> bytes, std::size_t start) {
    const std::optional<LevelDBTable::Varint> count = LevelDBTable::readVarint64(bytes, static_cast<std::int64_t>(start));
    // Bounding the count by the input size first keeps the doubling below from overflowing.
    if (!count || count->value > bytes.size()) return std::nullopt;
    const std::size_t from = static_cast<std::size_t>(count->next);
    // The count is in code units of two bytes, so a count of 3 covers 6 bytes.
    const std::uint64_t length = 2 * count->value;
    if (length > bytes.size() - from) return std::nullopt;
    std::optional<std::string> text = TextDecoding::utf16BigEndian(bytes.subspan(from, static_cast<std::size_t>(length)));
    if (!text) return std::nullopt;
    return std::pair{std::move(*text), from + static_cast<std::size_t>(length)};
}

std::optional<std::string> IndexedDBSnapshot::textPrimaryKey(std::span<const std::uint8_t> key, std::size_t rest) {
    if (rest >= key.size() || key[rest] != textKeyType) return std::nullopt;
    std::optional<std::pair<std::string, std::size_t>> text = stringWithLength(key, rest + 1);
    // The text must end exactly where the key does; a key with bytes left over is not taken as a
    // text key.
    if (!text || text->second != key.size()) return std::nullopt;
    return std::move(text->first);
}

std::optional<std::uint64_t> IndexedDBSnapshot::databaseId(std::string_view named) const {
    for (const auto& [key, value] : live) {
        const std::optional<KeyPrefix> keyPrefix = prefix(key);
        // Database names are kept under the prefix 0, 0, 0, followed by the type byte, the origin
        // and the name.
        if (!keyPrefix || keyPrefix->db != 0 || keyPrefix->store != 0 || keyPrefix->index != 0) continue;
        if (keyPrefix->rest >= key.size() || key[keyPrefix->rest] != databaseNameType) continue;
        // The origin is decoded to find where the name starts and is not compared, so the first
        // matching name in key order decides.
        const auto origin = stringWithLength(key, keyPrefix->rest + 1);
        if (!origin) continue;
        const auto name = stringWithLength(key, origin->second);
        if (!name || name->second != key.size() || !sameText(name->first, named)) continue;
        // The id is a bare little-endian integer, and `littleEndian` takes no more than 8 bytes.
        if (value.empty() || value.size() > 8) continue;
        return littleEndian(value);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> IndexedDBSnapshot::objectStoreId(std::uint64_t database, std::string_view named) const {
    for (const auto& [key, value] : live) {
        const std::optional<KeyPrefix> keyPrefix = prefix(key);
        // A database's own metadata lies under its id with store 0 and index 0.
        if (!keyPrefix || keyPrefix->db != database || keyPrefix->store != 0 || keyPrefix->index != 0) continue;
        if (keyPrefix->rest >= key.size() || key[keyPrefix->rest] != objectStoreMetaDataType) continue;
        const std::optional<LevelDBTable::Varint> id =
            LevelDBTable::readVarint64(key, static_cast<std::int64_t>(keyPrefix->rest + 1));
        // After the type byte come the store's id and one field byte that must end the key; other
        // fields of the same store are passed over.
        if (!id || static_cast<std::size_t>(id->next) + 1 != key.size() || key.back() != objectStoreNameField) continue;
        if (value.size() % 2 != 0) continue;
        // Unlike the strings inside keys, this name has no count in front: the whole value is the
        // text.
        const std::optional<std::string> name = TextDecoding::utf16BigEndian(value);
        if (!name || !sameText(*name, named)) continue;
        return id->value;
    }
    return std::nullopt;
}

std::vector<IndexedDBSnapshot::Record> IndexedDBSnapshot::records(std::uint64_t database,
                                                                  std::uint64_t objectStore) const {
    std::vector<Record> out;
    for (const auto& [key, value] : live) {
        const std::optional<KeyPrefix> keyPrefix = prefix(key);
        if (!keyPrefix || keyPrefix->db != database || keyPrefix->store != objectStore || keyPrefix->index != recordsIndex) {
            continue;
        }
        // A record whose primary key is not text is still returned, just without `primaryKey`.
        out.push_back(Record{textPrimaryKey(key, keyPrefix->rest), value});
    }
    return out;
}

bool IndexedDBSnapshot::holdsRecord(std::string_view primaryKey) const {
    for (const auto& [key, value] : live) {
        const std::optional<KeyPrefix> keyPrefix = prefix(key);
        // Id 0 marks metadata for both databases and stores, so neither may be 0 in a real record.
        if (!keyPrefix || keyPrefix->db == 0 || keyPrefix->store == 0 || keyPrefix->index != recordsIndex) continue;
        const std::optional<std::string> text = textPrimaryKey(key, keyPrefix->rest);
        if (text && sameText(*text, primaryKey)) return true;
    }
    return false;
}

} // namespace torvel
