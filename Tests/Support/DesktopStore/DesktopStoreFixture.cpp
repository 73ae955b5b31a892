/*
 * Builds a browser-style IndexedDB folder for tests by turning names, ids and records into LevelDB
 * puts and removals through one writer. A caller names a database, then an object store inside it,
 * and uses the two ids to address records; putCache does these steps itself. Ids come from
 * counters held in the fixture, not from reading the folder back. Blob files bypass the writer and
 * go straight to disk.
 */
#include "Support/DesktopStore/DesktopStoreFixture.h"

#include "Support/DesktopStore/IndexedDBKeyCoding.h"
#include "Support/DesktopStore/IndexedDBValueWriter.h"
#include "Support/DesktopStore/NodeV8Serializer.h"
#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace torvel::testing {

namespace {

constexpr std::string_view origin = "https_claude.ai_0@1";

std::string made(std::string folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

// The folder is made while the first member is initialised, so it exists before the writer is
// given a path inside it. The writer's path reads this->indexedDBDir because the parameter of the
// same name has been moved from by then.
DesktopStoreFixture::DesktopStoreFixture(std::string indexedDBDir, LevelDBFolderWriter::Options options)
    : indexedDBDir(made(std::move(indexedDBDir))),
      writer(this->indexedDBDir + "/" + SystemClaudechatStoreReader::levelDBFolderName(), options) {}

// EXPECT_TRUE records the failure without stopping, so a failed serialisation still returns an
// envelope, around empty bytes.
Bytes DesktopStoreFixture::storedValue(const std::string& javascript) {
    const std::optional<Bytes> v8 = NodeV8Serializer::serialize(javascript);
    EXPECT_TRUE(v8) << "node did not serialise " << javascript;
    return IndexedDBValueWriter::envelope(v8.value_or(Bytes()));
}

std::string DesktopStoreFixture::levelDBFolder() const {
    return indexedDBDir + "/" + SystemClaudechatStoreReader::levelDBFolderName();
}

std::string DesktopStoreFixture::blobFolder() const {
    return indexedDBDir + "/" + SystemClaudechatStoreReader::blobFolderName();
}

std::uint64_t DesktopStoreFixture::database(std::string_view name) {
    if (const auto found = databases.find(name); found != databases.end()) return found->second;
    // Entries are never erased, so the size plus one is always an unused id.
    const std::uint64_t id = databases.size() + 1;
    databases.emplace(std::string(name), id);
    writer.put(IndexedDBKeyCoding::databaseNameKey(origin, name), IndexedDBKeyCoding::littleEndianId(id));
    return id;
}

std::uint64_t DesktopStoreFixture::objectStore(std::uint64_t database, std::string_view name) {
    // A new database's count starts at zero, so its first store gets 1. Unlike database(),
    // repeating a name here gives a new id.
    const std::uint64_t id = ++storeCounts[database];
    writer.put(IndexedDBKeyCoding::objectStoreNameKey(database, id), IndexedDBKeyCoding::utf16BigEndian(name));
    return id;
}

void DesktopStoreFixture::putRecord(std::uint64_t database, std::uint64_t objectStore, std::string_view primaryKey,
                                    const Bytes& value) {
    writer.put(IndexedDBKeyCoding::recordKey(database, objectStore, primaryKey), value);
}

void DesktopStoreFixture::deleteRecord(std::uint64_t database, std::uint64_t objectStore, std::string_view primaryKey) {
    writer.remove(IndexedDBKeyCoding::recordKey(database, objectStore, primaryKey));
}

void DesktopStoreFixture::putCache(const Bytes& value) {
    const std::uint64_t db = database(cacheDatabase);
    // Kept after the first call, since asking again would put later values in a different store.
    if (!cacheStore) cacheStore = objectStore(db, cacheObjectStore);
    putRecord(db, *cacheStore, cacheKey, value);
}

std::string DesktopStoreFixture::writeBlob(std::string_view relativePath, const Bytes& contents,
                                           std::optional<TimePoint> modified) const {
    const std::string path = blobFolder() + "/" + std::string(relativePath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so no later flush can overwrite
    // the time set below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(contents.data()),
                                                static_cast<std::streamsize>(contents.size()));
    if (modified) {
        const SecondsAndNanoseconds parts = splitSinceEpoch(*modified);
        const struct timespec times[2] = {{parts.seconds, parts.nanoseconds}, {parts.seconds, parts.nanoseconds}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    return path;
}

std::string DesktopStoreFixture::blobFolderName(std::uint64_t database) {
    constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // Low digit first, each put in front: 26 gives "a", then "1a". Testing at the end lets 0 give
    // "0".
    do {
        out.insert(out.begin(), digits[database & 15]);
        database >>= 4;
    } while (database != 0);
    return out;
}

} // namespace torvel::testing
