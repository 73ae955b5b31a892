// The log and table readers against folders written by the LevelDB library, whose own iterator
// says what the folder holds.
#include "TorvelCore/Claudechat/IndexedDBSnapshot.h"
#include "TorvelCore/Claudechat/LevelDBLog.h"
#include "TorvelCore/Claudechat/LevelDBTable.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/DesktopStore/LevelDBFolderWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <leveldb/env.h>
#include <leveldb/options.h>
#include <leveldb/table_builder.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace torvel;
using torvel::testing::LevelDBFolderWriter;
using torvel::testing::TemporaryFolder;

namespace {

// Adding 1000 keeps the numbers at four digits for the n used here, so byte order is also number
// order: key(7) is "key-1007".
Bytes key(int n) { return bytesOf("key-" + std::to_string(1000 + n)); }

// The content follows from n alone. Runs of five equal letters give Snappy something to shorten,
// and value(n + 1) starts seven letters further on than value(n), so an overwritten value cannot
// pass for the old one.
Bytes value(int n, std::size_t size) {
    Bytes out(size);
    for (std::size_t k = 0; k < size; ++k) out[k] = static_cast<std::uint8_t>('a' + (n * 7 + k / 5) % 26);
    return out;
}

std::vector<std::string> filesWithExtension(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == extension) out.push_back(entry.path().string());
    }
    // A directory iterator gives no fixed order; sorting makes the result the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<LevelDBSequencedEntry> tableEntries(const std::string& folder) {
    std::vector<LevelDBSequencedEntry> out;
    for (const std::string& path : filesWithExtension(folder, ".ldb")) {
        // A table that cannot be read adds nothing here. It shows up later, when the snapshot
        // lacks keys that the library finds.
        const std::vector<LevelDBSequencedEntry> entries = LevelDBTable::read(path).value_or(std::vector<LevelDBSequencedEntry>{});
        out.insert(out.end(), entries.begin(), entries.end());
    }
    return out;
}

std::vector<LevelDBSequencedEntry> logEntries(const std::string& folder) {
    std::vector<LevelDBSequencedEntry> out;
    for (const std::string& path : filesWithExtension(folder, ".log")) {
        const std::vector<LevelDBSequencedEntry> entries = LevelDBLog::readSequenced(path).value_or(std::vector<LevelDBSequencedEntry>{});
        out.insert(out.end(), entries.begin(), entries.end());
    }
    return out;
}

Bytes fileBytes(const std::string& path) { return FileContents::read(path).value_or(Bytes()); }

// The records of a log file: where each header starts and its payload's length.
struct LogRecord {
    // Offset of the 7-byte header: a checksum of four bytes, the length in two, low byte first,
    // and the type in the last. The payload starts at `at + 7`.
    std::size_t at = 0;
    std::size_t length = 0;
};

// Walks the log on its own, without the reader under test, so that the tests can edit a chosen
// record. It expects an undamaged log.
std::vector<LogRecord> logRecords(const Bytes& log) {
    std::vector<LogRecord> out;
    std::size_t p = 0;
    while (p + 7 <= log.size()) {
        // A header never crosses a 32768-byte block. With fewer than seven bytes left the rest is
        // padding: at p = 32763 five are left, and the next header is at 32768.
        if (32768 - p % 32768 < 7) {
            p += 32768 - p % 32768;
            continue;
        }
        const std::size_t length = log[p + 4] | log[p + 5] << 8;
        // Type 0 is zero fill and no record, so the log ends here.
        if (log[p + 6] == 0) break;
        out.push_back({p, length});
        p += 7 + length;
    }
    return out;
}

std::vector<Bytes> keysOf(const std::vector<LevelDBSequencedEntry>& entries) {
    std::vector<Bytes> out;
    for (const LevelDBSequencedEntry& entry : entries) out.push_back(entry.key);
    return out;
}

} // namespace

TEST(LevelDBReaders, findEveryLiveKeyOfFoldersTheLibraryWrote) {
    struct Case {
        const char* name;
        LevelDBFolderWriter::Options options;
    };
    // The options are Snappy or not, block size, restart interval and write buffer. The six values
    // of 40,000 bytes, 240,000 in all, overflow the 96 KiB buffer, so the library writes tables
    // while the puts still run; the 4 MiB buffers hold everything until the reopen.
    const Case cases[] = {
        {"Snappy, small blocks, restarts every 2", {true, 256, 2, 4 * 1024 * 1024}},
        {"plain blocks, restarts every 3", {false, 512, 3, 4 * 1024 * 1024}},
        {"Snappy, restarts every 4, a small write buffer", {true, 1024, 4, 96 * 1024}},
    };
    for (const Case& c : cases) {
        const TemporaryFolder folder("torvel-leveldb");
        const std::string db = folder.file("db");
        {
            // Lives in a scope of its own, so the database is closed before its files are read and
            // copied.
            LevelDBFolderWriter writer(db, c.options);
            ASSERT_TRUE(writer.isOpen()) << c.name;
            for (int n = 0; n < 300; ++n) writer.put(key(n), value(n, n % 50 == 7 ? 40'000 : 20 + n % 90));
            for (int n = 0; n < 300; n += 9) writer.remove(key(n));
            // After the reopen the keys above sit in a table; what follows goes to the log, so
            // some keys are in both, the log's operation the later one.
            writer.reopen();
            // Brings back keys that the first round removed, such as key(0), and replaces others.
            // The values of 36,000 bytes are larger than a log block, so they are logged in
            // fragments.
            for (int n = 0; n < 300; n += 4) writer.put(key(n), value(n + 1, n % 40 == 0 ? 36'000 : 33));
            for (int n = 1; n < 300; n += 10) writer.remove(key(n));
            for (int n = 300; n < 330; ++n) writer.put(key(n), value(n, 64));
        }
        const std::vector<LevelDBSequencedEntry> tables = tableEntries(db);
        const std::vector<LevelDBSequencedEntry> logs = logEntries(db);
        ASSERT_FALSE(tables.empty()) << c.name;
        ASSERT_FALSE(logs.empty()) << c.name;
        // Sequence numbers sort out keys that are in both, so the tables and logs can simply be
        // joined.
        std::vector<LevelDBSequencedEntry> all = tables;
        all.insert(all.end(), logs.begin(), logs.end());
        const IndexedDBSnapshot snapshot(all);

        // The library's own reading of a copy (opening recovers the log into a table).
        const std::string copy = folder.file("copy");
        // Opening changes a folder's files, so the library gets a copy and the folder our readers
        // used stays as it was.
        std::filesystem::copy(db, copy);
        const auto expected = LevelDBFolderWriter::contents(copy);
        ASSERT_TRUE(expected) << c.name;
        // Flattened to pairs in key order, as the library's iterator gives them, so one comparison
        // covers missing, extra and wrong entries.
        const std::vector<std::pair<Bytes, Bytes>> live(snapshot.live.begin(), snapshot.live.end());
        EXPECT_EQ(live, *expected) << c.name;
    }
}

TEST(LevelDBReaders, aCutLogGivesAPrefixOfItsOperations) {
    const TemporaryFolder folder("torvel-leveldb-log");
    const std::string db = folder.file("db");
    {
        LevelDBFolderWriter writer(db);
        for (int n = 0; n < 60; ++n) {
            // Removes at n = 5, 16, 27, 38 and 49, so the log has deletes among its puts. The
            // 70,000 bytes at n = 20 exceed two blocks, which forces a first, a middle and a last
            // fragment.
            if (n % 11 == 5) {
                writer.remove(key(n - 1));
            } else {
                writer.put(key(n), value(n, n == 20 ? 70'000 : 10 + n * 13));
            }
        }
    }
    const std::vector<std::string> logs = filesWithExtension(db, ".log");
    // With one log nothing has been moved to a table, so all 60 operations are in this file.
    ASSERT_EQ(logs.size(), 1u);
    const Bytes log = fileBytes(logs.front());
    const std::vector<LevelDBSequencedEntry> full = LevelDBLog::entries(log);
    ASSERT_EQ(full.size(), 60u);
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 0; cut <= log.size(); cut += 53) cuts.push_back(cut);
    for (std::size_t boundary = 32768; boundary < log.size(); boundary += 32768) {
        // Cuts byte by byte around each block boundary, for the first one from 32759 to 32777.
        // That covers a header of seven bytes on either side, which the steps of 53 would mostly
        // miss.
        for (std::size_t cut = boundary - 9; cut <= boundary + 9; ++cut) cuts.push_back(cut);
    }
    cuts.push_back(log.size() - 1);
    // Steps of 53 need not land on the end, and the last check needs the whole log read once.
    cuts.push_back(log.size());
    std::size_t longest = 0;
    for (const std::size_t cut : cuts) {
        const std::vector<LevelDBSequencedEntry> read = LevelDBLog::entries(std::span(log).first(cut));
        // Has to stop the test before the comparison below, which would run past the end of `full`
        // if the cut log gave more entries.
        ASSERT_LE(read.size(), full.size()) << cut;
        EXPECT_TRUE(std::equal(read.begin(), read.end(), full.begin())) << "cut at " << cut;
        longest = std::max(longest, read.size());
    }
    // A reader that returned nothing would pass each prefix check; this one it would fail.
    EXPECT_EQ(longest, full.size());
}

// Writes three batches, "a", then "b" to "d" together, then "e", with the sequences 1, 2 to 4 and
// 5. Each case damages one spot in a copy of the log. The edits leave the checksums as they were,
// so the cases need a reader that does not turn a record down for its checksum.
TEST(LevelDBReaders, stopQuietlyAtTheFirstDefectOfALogAndKeepWhatCameBefore) {
    const TemporaryFolder folder("torvel-leveldb-edits");
    const std::string db = folder.file("db");
    {
        LevelDBFolderWriter writer(db);
        writer.put(bytesOf("a"), bytesOf("1"));
        writer.putAll({{bytesOf("b"), bytesOf("2")}, {bytesOf("c"), bytesOf("3")}, {bytesOf("d"), bytesOf("4")}});
        writer.put(bytesOf("e"), bytesOf("5"));
    }
    const Bytes log = fileBytes(filesWithExtension(db, ".log").front());
    const std::vector<LogRecord> records = logRecords(log);
    // One record for each batch; the edits below address them by this index.
    ASSERT_EQ(records.size(), 3u);
    const std::size_t second = records[1].at + 7;  // the three-record batch's payload
    const std::size_t third = records[2].at + 7;

    // The last record's key length written as a varint of `width` bytes.
    const auto withWideKeyLength = [&](int width) {
        // A payload has eight bytes of sequence, four of count, then the tag at 12, the key length
        // at 13 and the key at 14. This copies everything before the key length.
        Bytes edited(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(third + 13));
        // Pads the length 1 without changing its value: for five bytes this gives 81 80 80 80 and
        // the 00 added below. The 0x80 bit says that another byte follows.
        for (int k = 0; k < width - 1; ++k) edited.push_back(k == 0 ? 0x81 : 0x80);
        edited.push_back(0x00);
        edited.insert(edited.end(), log.begin() + static_cast<std::ptrdiff_t>(third + 14),
                      log.begin() + static_cast<std::ptrdiff_t>(third + records[2].length));
        // The payload grows by width - 1 bytes, so the header's length has to grow too, or the
        // reader would cut off the end of the value.
        const std::size_t length = records[2].length + static_cast<std::size_t>(width) - 1;
        edited[records[2].at + 4] = static_cast<std::uint8_t>(length & 0xFF);
        edited[records[2].at + 5] = static_cast<std::uint8_t>(length >> 8);
        return edited;
    };
    const auto withByte = [&](std::size_t at, std::uint8_t byte) {
        Bytes edited = log;
        edited[at] = byte;
        return edited;
    };
    const auto withSequence = [&](std::uint64_t sequence) {
        Bytes edited = log;
        // The batch's sequence is the first eight bytes of its payload, low byte first.
        for (int k = 0; k < 8; ++k) edited[second + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(sequence >> (8 * k));
        return edited;
    };
    Bytes zeroTail = log;
    zeroTail.insert(zeroTail.end(), 500, 0);
    Bytes countZero = log;
    // The count follows the sequence as four bytes. With 0 there, the records behind it belong to
    // no batch count.
    std::fill_n(countZero.begin() + static_cast<std::ptrdiff_t>(second + 8), 4, 0);

    const std::vector<Bytes> all{bytesOf("a"), bytesOf("b"), bytesOf("c"), bytesOf("d"), bytesOf("e")};
    struct Case {
        const char* name;
        Bytes log;
        std::vector<Bytes> keys;
    };
    // Fragment types are 1 for a full record, 2 for a first, 3 for a middle and 4 for a last one.
    // Most defects end the reading, so "e" is lost with the damaged batch. A count of zero is no
    // defect: that batch gives nothing and "e" is still read. A key length may take five bytes but
    // not six, and in that last case just "e" goes.
    const Case cases[] = {
        {"as written", log, all},
        {"a zero-filled tail", zeroTail, all},
        {"a first fragment followed by a full record", withByte(records[1].at + 6, 2), {bytesOf("a")}},
        {"a middle fragment with none open", withByte(records[0].at + 6, 3), {}},
        {"a last fragment with none open", withByte(records[0].at + 6, 4), {}},
        {"an unknown record type", withByte(records[1].at + 6, 9), {bytesOf("a")}},
        {"a batch that counts no record", countZero, {bytesOf("a"), bytesOf("e")}},
        {"a batch with a record of tag 2", withByte(second + 12, 2), {bytesOf("a")}},
        {"a key length in five bytes", withWideKeyLength(5), all},
        {"a key length in six bytes", withWideKeyLength(6), {bytesOf("a"), bytesOf("b"), bytesOf("c"), bytesOf("d")}},
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(LevelDBLog::entries(c.log)), c.keys) << c.name;

    const auto sequences = [](const Bytes& edited) {
        std::vector<std::uint64_t> out;
        for (const LevelDBSequencedEntry& entry : LevelDBLog::entries(edited)) out.push_back(entry.sequence);
        return out;
    };
    // A batch stores one sequence and its records count up from it, so 100 gives 100, 101 and 102.
    // The batches around it keep their own 1 and 5.
    EXPECT_EQ(sequences(withSequence(100)), (std::vector<std::uint64_t>{1, 100, 101, 102, 5}));
    const std::uint64_t top = ~std::uint64_t(0);
    // Starts so that the third record gets exactly the largest 64-bit number, without wrapping to
    // 0.
    EXPECT_EQ(sequences(withSequence(top - 2)), (std::vector<std::uint64_t>{1, top - 2, top - 1, top, 5}));
}

TEST(LevelDBReaders, skipTheTrailerOfABlockWithSixBytesOrFewerLeft) {
    const TemporaryFolder folder("torvel-leveldb-trailer");
    const std::string db = folder.file("db");
    {
        LevelDBFolderWriter writer(db);
        // Header 7, batch header 12, tag, key length, key, a three-byte value length: the record
        // ends three bytes before the block does, and the library pads the rest.
        writer.put(bytesOf("k"), value(1, 32768 - 3 - 7 - 12 - 1 - 1 - 1 - 3));
        writer.put(bytesOf("m"), bytesOf("next block"));
    }
    const Bytes log = fileBytes(filesWithExtension(db, ".log").front());
    // Proves that the second record did land in the next block, without which the test would not
    // touch the padding.
    ASSERT_GT(log.size(), 32768u);
    EXPECT_EQ(keysOf(LevelDBLog::entries(log)), (std::vector<Bytes>{bytesOf("k"), bytesOf("m")}));
}

namespace {

// A table file written by the library's table builder from internal keys of our making (user
// key, type byte, 7-byte sequence), plain blocks of about `blockSize` bytes.
std::string writeTable(const std::string& path, const std::vector<std::pair<Bytes, Bytes>>& internalEntries,
                       std::size_t blockSize = 4096) {
    leveldb::WritableFile* file = nullptr;
    EXPECT_TRUE(leveldb::Env::Default()->NewWritableFile(path, &file).ok());
    leveldb::Options options;
    // Plain blocks keep their bytes as added, so dataBlockTypeBytes can walk the index block
    // without unpacking it.
    options.compression = leveldb::kNoCompression;
    options.block_size = blockSize;
    {
        // The builder writes through `file`, so it is finished and destroyed in this scope before
        // the file is closed.
        leveldb::TableBuilder builder(options, file);
        for (const auto& [k, v] : internalEntries) {
            // The library wants keys in rising byte order, so callers have to sort their rows
            // first.
            builder.Add(leveldb::Slice(reinterpret_cast<const char*>(k.data()), k.size()),
                        leveldb::Slice(reinterpret_cast<const char*>(v.data()), v.size()));
        }
        EXPECT_TRUE(builder.Finish().ok());
    }
    file->Close();
    // The caller owns the file that NewWritableFile hands out.
    delete file;
    return path;
}

// Appends the 8-byte suffix of a table key: the type, then the low seven bytes of the sequence,
// lowest first. internalKey("", 1, 3) is 01 03 and six zeros.
Bytes internalKey(std::string_view user, std::uint8_t type, std::uint64_t sequence) {
    Bytes out = bytesOf(user);
    out.push_back(type);
    for (int k = 0; k < 7; ++k) out.push_back(static_cast<std::uint8_t>(sequence >> (8 * k)));
    return out;
}

// Moves `at` past the number it reads. It does not check for the end of the bytes, so it is meant
// for tables the library has just written.
std::uint64_t varintAt(const Bytes& bytes, std::size_t& at) {
    std::uint64_t out = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = bytes[at++];
        out |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return out;
    }
}

// Where each data block of a plain table ends (its trailer's type byte), read from the footer and
// the index block, whose entries the library writes without shared key bytes.
std::vector<std::size_t> dataBlockTypeBytes(const Bytes& table) {
    // The footer is the last 48 bytes. It starts with the offset and size of the metaindex block,
    // which are read just to get past them to those of the index block.
    std::size_t at = table.size() - 48;
    varintAt(table, at);
    varintAt(table, at);
    const std::size_t indexOffset = varintAt(table, at), indexSize = varintAt(table, at);
    // A block ends with its restart offsets, four bytes each, and their count in another four. Two
    // bytes of the count are enough for tables this small.
    const std::size_t restarts = table[indexOffset + indexSize - 4] | table[indexOffset + indexSize - 3] << 8;
    const std::size_t limit = indexOffset + indexSize - 4 * restarts - 4;
    std::vector<std::size_t> out;
    for (at = indexOffset; at < limit;) {
        // The count of shared key bytes, passed over because it is 0 in these entries.
        varintAt(table, at);
        const std::size_t unshared = varintAt(table, at);
        const std::size_t length = varintAt(table, at);
        at += unshared;
        // A cursor of its own for the handle, so that `at` still marks the start of the value and
        // can be moved on by its full length.
        std::size_t handle = at;
        const std::size_t offset = varintAt(table, handle), size = varintAt(table, handle);
        // The trailer follows the block's content directly, so offset + size is the position of
        // its first byte, the compression type.
        out.push_back(offset + size);
        at += length;
    }
    return out;
}

} // namespace

TEST(LevelDBReaders, readTableEntriesWithTheirKindsAndSequencesAndSkipWhatTheyCannotRead) {
    const TemporaryFolder folder("torvel-leveldb-table");
    std::vector<std::pair<Bytes, Bytes>> rows;
    // A table key has seven bytes for the sequence, so the largest is 2^56 - 1.
    const std::uint64_t largest = (std::uint64_t(1) << 56) - 1;
    // Five bytes, fewer than the 8-byte suffix each table key must end with.
    rows.push_back({bytesOf("short"), bytesOf("no room for a suffix")});
    rows.push_back({internalKey("", 1, 3), bytesOf("empty user key")});
    for (int n = 0; n < 40; ++n) {
        // Type 0 is a delete and 1 a put, while row 5 gets 7, which is neither. Row 0 is a delete
        // with the largest sequence, the one looked up below.
        rows.push_back({internalKey("row-" + std::to_string(100 + n), n == 5 ? 7 : n % 3 == 0 ? 0 : 1, largest - static_cast<std::uint64_t>(n)),
                        bytesOf(std::string(120, static_cast<char>('a' + n % 26)))});
    }
    // Needed by the table builder. It also puts the empty user key first, since its bytes begin
    // with the type 0x01 and the others with a letter.
    std::sort(rows.begin(), rows.end());
    // Rows of well over 120 bytes fill a 512-byte block after about four, so the table has several
    // data blocks.
    const Bytes table = fileBytes(writeTable(folder.file("000005.ldb"), rows, 512));
    const std::vector<LevelDBSequencedEntry> read = LevelDBTable::entries(table);
    // The short key and the unknown type are skipped; the 8-byte key gives an empty user key.
    ASSERT_EQ(read.size(), rows.size() - 2);
    EXPECT_EQ(read.front(), (LevelDBSequencedEntry{{}, 3, LevelDBPut{bytesOf("empty user key")}}));
    const auto row = std::find_if(read.begin(), read.end(), [](const LevelDBSequencedEntry& e) { return e.key == bytesOf("row-100"); });
    ASSERT_NE(row, read.end());
    // The row was written with 120 bytes of value; a delete gives none of them.
    EXPECT_EQ(*row, (LevelDBSequencedEntry{bytesOf("row-100"), largest, LevelDBDelete{}}));

    const std::vector<std::size_t> blocks = dataBlockTypeBytes(table);
    ASSERT_GE(blocks.size(), 3u);
    Bytes unknownCompression = table;
    // Marks the second data block with a type that is neither plain (0) nor Snappy (1). Just that
    // block's rows may go missing: fewer entries than before, but not none.
    unknownCompression[blocks[1]] = 2;
    const std::size_t inSecondBlock = LevelDBTable::entries(unknownCompression).size();
    EXPECT_LT(inSecondBlock, read.size());
    EXPECT_GT(inSecondBlock, 0u);

    Bytes badMagic = table;
    // The magic number closes the footer, so one flipped bit in the last byte is enough for the
    // table to count as no table.
    badMagic.back() ^= 1;
    // One byte less than a footer, though with the right magic at its end.
    const Bytes tooShort(table.end() - 47, table.end());
    EXPECT_TRUE(LevelDBTable::entries(badMagic).empty());
    EXPECT_TRUE(LevelDBTable::entries(tooShort).empty());
    // A file that cannot be read gives nullopt, unlike the empty list for content that is no
    // table.
    EXPECT_EQ(LevelDBTable::read(folder.file("missing.ldb")), std::nullopt);
    EXPECT_EQ(LevelDBLog::readSequenced(folder.file("missing.log")), std::nullopt);
}

TEST(LevelDBReaders, readVarintsOfUpToTenBytes) {
    struct Case {
        Bytes bytes;
        std::int64_t start;
        std::optional<std::uint64_t> value;
        std::int64_t next;
    };
    // Seven bits a byte, low ones first: AC 02 is 44 + 2 * 128 = 300. The tenth byte has room for
    // bit 63 only, so of 0x7F just the lowest bit counts and the result is 2^63. An eleventh byte,
    // a missing end and a start outside the bytes give nothing; `next` is not compared there.
    const Case cases[] = {
        {{0x05}, 0, 5, 1},
        {{0x00, 0xAC, 0x02}, 1, 300, 3},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0, ~std::uint64_t(0), 10},
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F}, 0, std::uint64_t(1) << 63, 10},
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, 0, std::nullopt, 0},
        {{0x80}, 0, std::nullopt, 0},
        {{0x05}, 1, std::nullopt, 0},
        {{0x05}, -1, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto read = LevelDBTable::readVarint64(c.bytes, c.start);
        EXPECT_EQ(read ? std::optional(read->value) : std::nullopt, c.value);
        if (read) {
            EXPECT_EQ(read->next, c.next);
        }
    }
}
