#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace leveldb {
class DB;
}

namespace torvel::testing {

// A LevelDB folder written by the LevelDB library itself, as the browser writes the desktop app's
// store: what the readers are checked against.
class LevelDBFolderWriter {
public:
    struct Options {
        bool snappy = true;
        std::size_t blockSize = 4096;
        int restartInterval = 16;
        std::size_t writeBufferSize = 4 * 1024 * 1024;  // a log larger than this becomes a table
    };

    explicit LevelDBFolderWriter(std::string folder);
    LevelDBFolderWriter(std::string folder, Options options);
    ~LevelDBFolderWriter();
    LevelDBFolderWriter(const LevelDBFolderWriter&) = delete;
    LevelDBFolderWriter& operator=(const LevelDBFolderWriter&) = delete;

    bool isOpen() const { return db != nullptr; }
    void put(const Bytes& key, const Bytes& value);
    // The puts as one write batch: one log record of consecutive sequence numbers.
    void putAll(const std::vector<std::pair<Bytes, Bytes>>& pairs);
    void remove(const Bytes& key);
    // Closes and opens the folder again: the log written so far becomes a table, and what follows
    // goes to a new log.
    void reopen();
    // Moves everything into tables.
    void compact();
    void close();

    // What the library itself reads from a folder, key by key in its order; none when it cannot
    // open it. Opening recovers the folder's log into a table: read a copy.
    static std::optional<std::vector<std::pair<Bytes, Bytes>>> contents(const std::string& folder);

private:
    void open();

    std::string folder;
    Options options;
    std::unique_ptr<leveldb::DB> db;
};

} // namespace torvel::testing
