/*
 * Writes and reads LevelDB folders through the library, turning Bytes into slices and back. The
 * constructor opens the folder at once, and the writing methods work on the handle it leaves in
 * db. When opening failed or close was called, db is empty and writes do nothing, so a test should
 * check isOpen first.
 */
#include "Support/DesktopStore/LevelDBFolderWriter.h"

#include <leveldb/db.h>
#include <leveldb/iterator.h>
#include <leveldb/options.h>
#include <leveldb/write_batch.h>

namespace torvel::testing {

namespace {

// The slice only borrows the bytes, which must outlive it.
leveldb::Slice slice(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Copies the data, because an iterator's slices last only until it moves.
Bytes bytes(const leveldb::Slice& slice) { return Bytes(slice.data(), slice.data() + slice.size()); }

} // namespace

LevelDBFolderWriter::LevelDBFolderWriter(std::string folder) : LevelDBFolderWriter(std::move(folder), Options()) {}

LevelDBFolderWriter::LevelDBFolderWriter(std::string folder, Options options)
    : folder(std::move(folder)), options(options) {
    open();
}

// Defined here because the header only forward-declares leveldb::DB, and unique_ptr needs the
// complete type to delete it.
LevelDBFolderWriter::~LevelDBFolderWriter() = default;

void LevelDBFolderWriter::open() {
    leveldb::Options settings;
    settings.create_if_missing = true;
    settings.compression = options.snappy ? leveldb::kSnappyCompression : leveldb::kNoCompression;
    settings.block_size = options.blockSize;
    settings.block_restart_interval = options.restartInterval;
    settings.write_buffer_size = options.writeBufferSize;
    leveldb::DB* opened = nullptr;
    if (leveldb::DB::Open(settings, folder, &opened).ok()) db.reset(opened);
}

void LevelDBFolderWriter::put(const Bytes& key, const Bytes& value) {
    if (db) db->Put(leveldb::WriteOptions(), slice(key), slice(value));
}

void LevelDBFolderWriter::putAll(const std::vector<std::pair<Bytes, Bytes>>& pairs) {
    leveldb::WriteBatch batch;
    for (const auto& [key, value] : pairs) batch.Put(slice(key), slice(value));
    if (db) db->Write(leveldb::WriteOptions(), &batch);
}

void LevelDBFolderWriter::remove(const Bytes& key) {
    if (db) db->Delete(leveldb::WriteOptions(), slice(key));
}

void LevelDBFolderWriter::reopen() {
    // The old handle must go first: LevelDB locks its folder, and a second open would fail while
    // the lock is held.
    db.reset();
    open();
}

void LevelDBFolderWriter::compact() {
    // Null bounds stand for the whole key range.
    if (db) db->CompactRange(nullptr, nullptr);
}

void LevelDBFolderWriter::close() { db.reset(); }

std::optional<std::vector<std::pair<Bytes, Bytes>>> LevelDBFolderWriter::contents(const std::string& folder) {
    leveldb::DB* opened = nullptr;
    // Default options do not create a missing database, so that case gives nullopt too, as does a
    // folder a writer still holds open.
    if (!leveldb::DB::Open(leveldb::Options(), folder, &opened).ok()) return std::nullopt;
    const std::unique_ptr<leveldb::DB> db(opened);
    std::vector<std::pair<Bytes, Bytes>> out;
    // Declared after db so that it is destroyed first, as LevelDB requires of iterators.
    const std::unique_ptr<leveldb::Iterator> it(db->NewIterator(leveldb::ReadOptions()));
    for (it->SeekToFirst(); it->Valid(); it->Next()) out.emplace_back(bytes(it->key()), bytes(it->value()));
    return out;
}

} // namespace torvel::testing
