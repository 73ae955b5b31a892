#pragma once

#include "TorvelCore/Claudechat/LevelDBSequencedEntry.h"
#include "TorvelCore/Support/Bytes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvel {

// The live key space of one LevelDB folder of Chromium's IndexedDB, and the few structures of
// its key coding that the desktop store reader needs. Built once per read, then only queried.
class IndexedDBSnapshot {
public:
    struct Record {
        std::optional<std::string> primaryKey;  // only for a text primary key
        Bytes value;                            // the value envelope as stored
        bool operator==(const Record&) const = default;
    };

    struct KeyPrefix {
        std::uint64_t db = 0;
        std::uint64_t store = 0;
        std::uint64_t index = 0;
        std::size_t rest = 0;  // the first byte after the prefix
    };

    // The entries of every table and log file, in the order the caller chose: per key the
    // highest sequence number wins, and of equal ones the later in the list.
    explicit IndexedDBSnapshot(const std::vector<LevelDBSequencedEntry>& entries);

    std::optional<std::uint64_t> databaseId(std::string_view named) const;
    std::optional<std::uint64_t> objectStoreId(std::uint64_t database, std::string_view named) const;
    // Sorted by the whole key's bytes.
    std::vector<Record> records(std::uint64_t database, std::uint64_t objectStore) const;
    // Whether an object store of any database holds a record with this text primary key.
    bool holdsRecord(std::string_view primaryKey) const;

    static std::optional<KeyPrefix> prefix(std::span<const std::uint8_t> key);

    // Every key whose last operation is a put, with its value; sorted by the key's bytes.
    std::map<Bytes, Bytes> live;

private:
    // A varint count of UTF-16 code units, then the big-endian text; the text and the index after it.
    static std::optional<std::pair<std::string, std::size_t>> stringWithLength(std::span<const std::uint8_t> bytes,
                                                                               std::size_t start);
    // The text primary key of a record key, when that is what follows its prefix to the end.
    static std::optional<std::string> textPrimaryKey(std::span<const std::uint8_t> key, std::size_t rest);
};

} // namespace torvel
