#pragma once

#include "Support/DesktopStore/LevelDBFolderWriter.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::testing {

// An IndexedDB folder shaped like the desktop app's: its LevelDB folder written by libleveldb,
// databases and object stores named by IndexedDB's key coding, records whose values are envelopes
// around what Node's `v8.serialize` makes of JavaScript expressions, and blob files.
class DesktopStoreFixture {
public:
    // The database and object store the saved query cache is kept in, under "react-query-cache".
    static constexpr std::string_view cacheDatabase = "keyval-store";
    static constexpr std::string_view cacheObjectStore = "keyval";
    static constexpr std::string_view cacheKey = "react-query-cache";

    // Writes into `indexedDBDir` (made when missing).
    explicit DesktopStoreFixture(std::string indexedDBDir, LevelDBFolderWriter::Options options = {});

    // The stored form of a JavaScript expression's value: Node's serialisation in an envelope.
    // Fails the test when Node is missing (callers skip first with `NodeV8Serializer::available()`).
    static Bytes storedValue(const std::string& javascript);

    std::string levelDBFolder() const;
    std::string blobFolder() const;
    LevelDBFolderWriter& leveldb() { return writer; }

    // Names a database and gives its id (1, 2, ... in naming order); the same id again for a name
    // already named.
    std::uint64_t database(std::string_view name);
    // Names an object store of a database and gives its id (1, 2, ... within the database).
    std::uint64_t objectStore(std::uint64_t database, std::string_view name);
    void putRecord(std::uint64_t database, std::uint64_t objectStore, std::string_view primaryKey, const Bytes& value);
    void deleteRecord(std::uint64_t database, std::uint64_t objectStore, std::string_view primaryKey);
    // The cache record, in the cache database.
    void putCache(const Bytes& value);

    // A file of the blob folder at `relativePath`, with its modification time when given.
    std::string writeBlob(std::string_view relativePath, const Bytes& contents,
                          std::optional<TimePoint> modified = std::nullopt) const;
    // The blob folder's sub-folder of a database (its id in lower-case hexadecimal).
    static std::string blobFolderName(std::uint64_t database);

    // Closes the LevelDB folder; what was put stays in its log.
    void close() { writer.close(); }

private:
    std::string indexedDBDir;
    LevelDBFolderWriter writer;
    std::map<std::string, std::uint64_t, std::less<>> databases;
    std::map<std::uint64_t, std::uint64_t> storeCounts;
    std::optional<std::uint64_t> cacheStore;
};

} // namespace torvel::testing
