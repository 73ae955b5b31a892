// The whole read of the desktop app's store, on IndexedDB folders written by the LevelDB library.
#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"

#include "TorvelCore/Claudechat/ClaudechatConversationStore.h"
#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/ISO8601.h"

#include "Support/DesktopStore/DesktopStoreFixture.h"
#include "Support/DesktopStore/IndexedDBKeyCoding.h"
#include "Support/DesktopStore/IndexedDBValueWriter.h"
#include "Support/DesktopStore/NodeV8Serializer.h"
#include "Support/DesktopStore/V8Literals.h"
#include "Support/DesktopStore/V8ValueWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace torvel;
using namespace torvel::testing::V8Literals;
using torvel::testing::DesktopStoreFixture;
using torvel::testing::TemporaryFolder;
using torvel::testing::V8ValueWriter::stored;
namespace Keys = torvel::testing::IndexedDBKeyCoding;

namespace {

// The reader takes the time as an argument, so with this fixed moment the results do not depend on
// when the tests run. The window is in seconds: 1800 shows up as 30 minutes in the summary.
const TimePoint now = *InternetDateTime::parse("2025-01-31T10:00:00Z", false);
constexpr double window = 1800;

// A negative argument gives a time after now: stamp(-5) is 10:00:05, which the window test uses
// for rows dated ahead.
std::string stamp(double secondsBeforeNow) {
    return ISO8601::format(addingSeconds(now, -secondsBeforeNow));
}

// Entries in `more` go behind the fixed ones. V8Value::member gives the first of a repeated key,
// so a second "updated_at" passed here would not replace the one made from secondsBeforeNow.
V8Value listRow(std::string id, double secondsBeforeNow, V8Value::Entries more = {}) {
    V8Value::Entries entries{{"uuid", str(std::move(id))}, {"name", str("chat")}, {"updated_at", str(stamp(secondsBeforeNow))}};
    entries.insert(entries.end(), more.begin(), more.end());
    return obj(std::move(entries));
}

// The rows end up at state.data.pages[0].data, as the single page of the query.
V8Value chatList(V8Value::Elements rows) {
    return obj({{"queryKey", arr({str("chat_conversation_list")})},
                {"state", obj({{"data", obj({{"pages", arr({obj({{"data", arr(std::move(rows))}})})}})}, {"dataUpdatedAt", num(1)}})}});
}

// The buster and the client state together make a value count as a cache. The marker serves only
// the tests, to tell which of several copies the reader chose. With the buster "v1:anon" the same
// value is a signed-out cache.
V8Value cacheValue(std::string marker, V8Value::Elements queries = {}, std::string buster = "v1:user") {
    return obj({{"buster", str(std::move(buster))},
                {"marker", str(std::move(marker))},
                {"clientState", obj({{"queries", arr(std::move(queries))}})}});
}

// nullopt covers both a cache that was not decoded and one without a text marker. The pointers
// lead into the report, so the text is copied out.
std::optional<std::string> marker(const ClaudechatReadReport& report) {
    const V8Value* cache = report.cacheReading.decodedCache();
    const V8Value* found = cache ? cache->member("marker") : nullptr;
    return found && found->stringValue() ? std::optional(*found->stringValue()) : std::nullopt;
}

// Keeps the report's order, which the window test relies on. Missing conversations and an empty
// list both come out empty here, so tests that care about the difference also look at
// report.conversations.
std::vector<std::string> ids(const ClaudechatReadReport& report) {
    std::vector<std::string> out;
    for (const DecodedConversation& conversation : report.conversations.value_or(std::vector<DecodedConversation>{})) {
        out.push_back(conversation.id);
    }
    return out;
}

// A parent that does not exist counts as empty, since directory_iterator would throw on it. Only
// the top level is listed, which is enough to see a working folder left behind.
std::vector<std::string> leftovers(const std::string& parent) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(parent)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(parent)) out.push_back(entry.path().filename().string());
    return out;
}

// A log record of our own making: one write batch of puts from `sequence` on, in a file of its own.
void writeLog(const std::string& path, std::uint64_t sequence, const std::vector<std::pair<Bytes, Bytes>>& puts) {
    // The batch begins with 12 bytes: the sequence in eight and the number of puts in four, both
    // least significant byte first. The first put takes `sequence` itself and each further one the
    // next number.
    Bytes batch;
    for (int k = 0; k < 8; ++k) batch.push_back(static_cast<std::uint8_t>(sequence >> (8 * k)));
    for (int k = 0; k < 4; ++k) batch.push_back(static_cast<std::uint8_t>(puts.size() >> (8 * k)));
    for (const auto& [key, value] : puts) {
        batch.push_back(1);
        // After the tag 1 that marks a put come the key and then the value, each as a varint
        // length followed by its bytes.
        for (const Bytes* part : {&key, &value}) {
            const Bytes length = Keys::varint(part->size());
            batch.insert(batch.end(), length.begin(), length.end());
            batch.insert(batch.end(), part->begin(), part->end());
        }
    }
    // A log record has a 7-byte header: four checksum bytes, left at zero here, two for the length
    // and one for the type, where 1 is a record held whole. Nothing is split into fragments, so
    // header and batch must fit one 32 KiB block of LevelDB's log, which leaves at most 32,761
    // bytes for the batch.
    Bytes record(7 + batch.size());
    record[4] = static_cast<std::uint8_t>(batch.size() & 0xFF);
    record[5] = static_cast<std::uint8_t>(batch.size() >> 8);
    record[6] = 1;
    std::copy(batch.begin(), batch.end(), record.begin() + 7);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
}

// GoogleTest makes a new fixture object for each test, so no test sees the folders of another. The
// reader makes its working copies under `cache`, and tests look there afterwards for leftovers.
class Reading : public ::testing::Test {
protected:
    // Each call builds a new reader, so a second read in the same test takes nothing over from an
    // earlier object.
    ClaudechatReadReport read(bool includeChats = true) const {
        return SystemClaudechatStoreReader(store.path(), cache.path()).readRecentReport(now, window, includeChats);
    }

    TemporaryFolder store{"torvel-claudechat-store"};
    TemporaryFolder cache{"torvel-claudechat-cache"};
};

} // namespace

// Nothing has been written into the store folder. That gives an unreadable cache, not an absent
// one: absent is what a store that exists but holds no cache gives. Without chats the summary is
// left out as well.
TEST_F(Reading, aMissingStoreGivesTheFallbackReportAndLeavesNoWorkingFolder) {
    const ClaudechatReadReport withChats = read();
    EXPECT_EQ(withChats.conversations, std::nullopt);
    EXPECT_EQ(withChats.cacheReading, ReactQueryCacheReading::unreadable());
    ASSERT_TRUE(withChats.summary);
    // Members not named in the initializer keep their defaults, so the comparison also fails if
    // the fallback sets a further one.
    EXPECT_EQ(*withChats.summary, (ClaudechatReadSummary{.store = ClaudechatReadSummary::Store::absent, .windowMinutes = 30}));
    EXPECT_EQ(withChats.summary->logLine(), "claudechat read: store=absent window=30m");
    EXPECT_EQ(withChats.askingConversations, std::nullopt);
    EXPECT_EQ(read(false), (ClaudechatReadReport{std::nullopt, std::nullopt, ReactQueryCacheReading::unreadable(), std::nullopt}));
    EXPECT_TRUE(leftovers(cache.path()).empty());
}

TEST_F(Reading, choosesTheCacheCopyAsTheRankingOfItsSourcesSays) {
    struct Case {
        const char* name;
        std::function<void(DesktopStoreFixture&)> build;
        std::optional<std::string> marker;
    };
    const std::vector<Case> cases = {
        {"the later of two puts in the log",
         [](DesktopStoreFixture& s) {
             s.putCache(stored(cacheValue("first")));
             s.putCache(stored(cacheValue("second")));
         },
         "second"},
        {"a put in the log over a table's",
         [](DesktopStoreFixture& s) {
             s.putCache(stored(cacheValue("table")));
             // Opening a LevelDB database again writes the log it finds out to a table, so the
             // first put now lies in a table and the next one in a fresh log. That next put has a
             // key of its own: the choice is made across keys, not between versions of one key.
             s.leveldb().reopen();
             s.leveldb().put(bytesOf("other key"), stored(cacheValue("log")));
         },
         "log"},
        {"a put in the log over a table's of a higher sequence",
         [](DesktopStoreFixture& s) {
             // The fillers push the table's put to sequence 51 or higher, while the hand-made log
             // starts at 1. The library would not give a newer write a lower number, so the record
             // has to be written by hand, after the database is closed.
             for (int n = 0; n < 50; ++n) s.leveldb().put(bytesOf("filler " + std::to_string(n)), bytesOf("x"));
             s.putCache(stored(cacheValue("table")));
             s.leveldb().reopen();
             s.close();
             writeLog(s.levelDBFolder() + "/000999.log", 1, {{bytesOf("old"), stored(cacheValue("log"))}});
         },
         "log"},
        {"the higher sequence of two tables",
         [](DesktopStoreFixture& s) {
             // Key order runs against age here, as "b" is the older put. A choice by the last key
             // instead of the highest sequence would give "older".
             s.leveldb().put(bytesOf("b"), stored(cacheValue("older")));
             s.leveldb().reopen();
             s.leveldb().put(bytesOf("a"), stored(cacheValue("newer")));
             s.leveldb().reopen();
         },
         "newer"},
        {"a blob file over the log, however old",
         [](DesktopStoreFixture& s) {
             s.putCache(stored(cacheValue("log")));
             // The file is dated 1980, long before the log was written, and still has to win: the
             // kind of source is compared first, and age decides only within a kind.
             s.writeBlob("1/00/01", stored(cacheValue("blob")), timePointFromSecondsSince1970(315'532'800));
         },
         "blob"},
        {"the later of two blob files",
         [](DesktopStoreFixture& s) {
             // The latest file is neither first nor last, whether by name or by order of writing,
             // so neither order picks it by chance.
             s.writeBlob("1/00/01", stored(cacheValue("earlier")), now - std::chrono::hours(2));
             s.writeBlob("1/00/02", stored(cacheValue("later")), now - std::chrono::hours(1));
             s.writeBlob("top", stored(cacheValue("earliest")), now - std::chrono::hours(3));
         },
         "later"},
        {"a value with a client state but no buster, or the reverse, is no cache",
         [](DesktopStoreFixture& s) {
             s.putCache(stored(cacheValue("real")));
             // Both decoys are put after the real cache and would win on sequence if one of the
             // two keys were enough.
             s.leveldb().put(bytesOf("x"), stored(obj({{"clientState", obj({})}, {"marker", str("no buster")}})));
             s.leveldb().put(bytesOf("y"), stored(obj({{"marker", str("no state")}, {"buster", str("b")}})));
         },
         "real"},
        {"the order of the two keys does not matter",
         [](DesktopStoreFixture& s) {
             s.putCache(stored(obj({{"clientState", obj({})}, {"marker", str("reversed")}, {"buster", str("b")}})));
         },
         "reversed"},
        {"the conversation store's values and blob files are never the cache",
         [](DesktopStoreFixture& s) {
             s.putCache(stored(cacheValue("cache")));
             const std::uint64_t conversations = s.database(ClaudechatConversationStore::databaseName);
             // Both decoys would outrank the real cache if they counted, the record as the later
             // put and the file as a blob. The blob file lies in the folder named after the
             // conversation store's database id.
             s.putRecord(conversations, 1, "x", stored(cacheValue("from the store")));
             s.writeBlob(DesktopStoreFixture::blobFolderName(conversations) + "/00/01", stored(cacheValue("store blob")), now);
         },
         "cache"},
        {"every blob file is a candidate without a conversation store",
         [](DesktopStoreFixture& s) {
             s.putCache(stored(cacheValue("cache")));
             // Without a conversation store there is no database whose folder has to be left out,
             // so this file beats the log like any other blob.
             s.writeBlob("2/00/01", stored(cacheValue("blob of database two")), now);
         },
         "blob of database two"},
    };
    for (const Case& c : cases) {
        const TemporaryFolder folder("torvel-claudechat-ranking");
        {
            // The fixture goes out of scope before the read, so that the database is closed and
            // its files are complete. A folder per case keeps the files of one case out of the
            // ranking of the next.
            DesktopStoreFixture fixture(folder.path());
            c.build(fixture);
        }
        // Chats are not asked for, as only the choice of the cache is under test.
        const ClaudechatReadReport report =
            SystemClaudechatStoreReader(folder.path(), cache.path()).readRecentReport(now, window, false);
        EXPECT_EQ(marker(report), c.marker) << c.name;
    }
    EXPECT_TRUE(leftovers(cache.path()).empty());
}

TEST_F(Reading, classifiesTheCacheAndReadsChatsOnlyWhenAskedAndTheCacheAllows) {
    struct Case {
        const char* name;
        std::function<void(DesktopStoreFixture&)> build;
        bool decoded;
        std::optional<ReactQueryCacheReading> reading;  // when not decoded
        ClaudechatReadSummary::Store store;
        ClaudechatReadSummary::Shape shape;
        std::vector<std::string> conversations;
        bool signedOut = false;
    };
    // The message is 60 seconds old and so inside the window. The record has no "writtenAt",
    // unlike those in the window test, and "meta" is created but gets no record.
    const auto conversationStore = [](DesktopStoreFixture& s) {
        const std::uint64_t db = s.database(ClaudechatConversationStore::databaseName);
        const std::uint64_t trees = s.objectStore(db, "trees");
        s.objectStore(db, "meta");
        s.putRecord(db, trees, "stored",
                    stored(obj({{"conversationUuid", str("stored")},
                                {"tree", obj({{"chat_messages", arr({obj({{"sender", str("human")}, {"updated_at", str(stamp(60))}})})}})}})));
    };
    using Store = ClaudechatReadSummary::Store;
    using Shape = ClaudechatReadSummary::Shape;
    const std::vector<Case> cases = {
        {"an empty store", [](DesktopStoreFixture&) {}, false, ReactQueryCacheReading::absent(), Store::undecodable, Shape::unknown, {}},
        {"a cache record that no longer decodes", [&](DesktopStoreFixture& s) {
             // The bytes open with a version 21 header but lack the trailer that version calls
             // for. The conversation store is added to show that even its readable chat is not
             // reported while the cache is unreadable.
             s.putCache(bytesOf("\xFF\x15 broken"));
             conversationStore(s);
         },
         false, ReactQueryCacheReading::unreadable(), Store::undecodable, Shape::unknown, {}},
        {"a signed-out cache", [](DesktopStoreFixture& s) {
             // The three numbers are not real queries but are counted all the same, which is where
             // queries=3 in the log line below comes from.
             s.putCache(stored(cacheValue("anon", {num(1), num(2), num(3)}, "v1:anon")));
         },
         false, ReactQueryCacheReading::signedOut(), Store::decoded, Shape::unknown, {}, true},
        {"the conversation store alone", conversationStore, false, ReactQueryCacheReading::absent(), Store::decoded,
         Shape::conversationStore, {"stored"}},
        {"a cache with the chat list", [](DesktopStoreFixture& s) {
             s.putCache(stored(cacheValue("list", {chatList({listRow("r1", 10)})})));
         },
         true, std::nullopt, Store::decoded, Shape::unknown, {"r1"}},
    };
    for (const Case& c : cases) {
        const TemporaryFolder folder("torvel-claudechat-classes");
        {
            DesktopStoreFixture fixture(folder.path());
            c.build(fixture);
        }
        const SystemClaudechatStoreReader reader(folder.path(), cache.path());
        const ClaudechatReadReport withChats = reader.readRecentReport(now, window, true);
        // Reading the same store without chats must classify the cache in the same way and differ
        // only in leaving out the summary and the conversations.
        const ClaudechatReadReport withoutChats = reader.readRecentReport(now, window, false);
        if (c.decoded) {
            EXPECT_TRUE(withChats.cacheReading.decodedCache()) << c.name;
        } else {
            EXPECT_EQ(withChats.cacheReading, *c.reading) << c.name;
        }
        EXPECT_EQ(withoutChats.cacheReading, withChats.cacheReading) << c.name;
        EXPECT_EQ(withoutChats.summary, std::nullopt) << c.name;
        EXPECT_EQ(withoutChats.conversations, std::nullopt) << c.name;
        ASSERT_TRUE(withChats.summary) << c.name;
        EXPECT_EQ(withChats.summary->store, c.store) << c.name;
        EXPECT_EQ(withChats.summary->shape, c.shape) << c.name;
        EXPECT_EQ(withChats.summary->signedOut, c.signedOut) << c.name;
        EXPECT_EQ(ids(withChats), c.conversations) << c.name;
        // ids() gives an empty list for nullopt too, so this line separates the two: conversations
        // are present, even if empty, exactly when the store was decoded and the cache is not
        // signed out.
        EXPECT_EQ(withChats.conversations.has_value(), c.store == Store::decoded && !c.signedOut) << c.name;
        EXPECT_EQ(withChats.cacheIsSignedOut(), c.signedOut) << c.name;
        if (c.signedOut) {
            EXPECT_EQ(withChats.summary->logLine(),
                      "claudechat read: store=decoded shape=unknown queries=3 transcripts(tree=0 hub=0 hubRejected=0 store=0) "
                      "conversationStore(meta=0 trees=0 aged=0 skipped=0) listRows=0 rowOnly=0 qualifying=0 fresh=0 running=0 "
                      "archivedSkipped=0 window=30m signedOut=1");
        }
    }
}

TEST_F(Reading, keepsTheConversationsOfTheWindowNewestFirstAndCountsThem) {
    {
        DesktopStoreFixture fixture(store.path());
        // The rows probe both ends of the window: 1799 seconds ago is in and 1800 is out, 5
        // seconds ahead is let in and 6 is not. tieA and tieB share one time, to pin the order of
        // equals.
        fixture.putCache(stored(cacheValue(
            "cache",
            {chatList({listRow("inside", 1799), listRow("edge", 1800), listRow("ahead5", -5, {{"live_status", str("running")}}),
                       listRow("ahead6", -6), listRow("tieA", 100), listRow("tieB", 100, {{"live_status", str("running")}}),
                       listRow("asksOutside", 4000, {{"needs_input", boolean(true)}, {"needs_input_kind", str("question")}}),
                       listRow("asksInside", 50, {{"needs_input", boolean(true)}})})})));
        const std::uint64_t db = fixture.database(ClaudechatConversationStore::databaseName);
        const std::uint64_t trees = fixture.objectStore(db, "trees");
        fixture.objectStore(db, "meta");
        const auto tree = [](std::string id, double writtenSecondsBeforeNow, V8Value treeObject) {
            // "writtenAt" is in milliseconds since 1970, hence the factor 1000, while list rows
            // carry their time as ISO 8601 text.
            return stored(obj({{"conversationUuid", str(id)}, {"tree", std::move(treeObject)},
                               {"writtenAt", num((secondsSince1970(now) - writtenSecondsBeforeNow) * 1000)}}));
        };
        const V8Value chat = obj({{"chat_messages", arr({})}});
        // The cutoff that drops trees as aged is a little wider than the window: 1804 seconds
        // passes and 1806 does not. A tree that passes this way still lies outside the 1800
        // seconds, so it counts as qualifying but is not among the reported conversations.
        fixture.putRecord(db, trees, "keptByCutoff", tree("keptByCutoff", 1804, chat));
        fixture.putRecord(db, trees, "agedByCutoff", tree("agedByCutoff", 1806, chat));
        // A tree without "chat_messages" cannot be read, whereas one with an empty list of
        // messages, as in `chat`, can.
        fixture.putRecord(db, trees, "undecodedByNavigator", tree("undecodedByNavigator", 10, obj({})));
        fixture.putRecord(db, trees, "a:b", tree("a:b", 10, chat));
    }
    const ClaudechatReadReport report = read();
    EXPECT_EQ(ids(report), (std::vector<std::string>{"ahead5", "asksInside", "tieA", "tieB", "inside"}));
    ASSERT_TRUE(report.summary);
    const ClaudechatReadSummary& summary = *report.summary;
    EXPECT_EQ(summary.shape, ClaudechatReadSummary::Shape::conversationStore);
    EXPECT_EQ(summary.listRows, 8);
    EXPECT_EQ(summary.rowOnly, 8);
    // The four trees split into one aged, one transcript and two skipped.
    EXPECT_EQ(summary.storeTrees, 4);
    EXPECT_EQ(summary.storeAged, 1);
    EXPECT_EQ(summary.storeTranscripts, 1);
    // The store's own skip (a key with a colon) and the record the navigator could not read.
    EXPECT_EQ(summary.storeSkipped, 2);
    // Eight list rows and the one usable tree make 9. The five inside the window are fresh, and of
    // those ahead5 and tieB are running.
    EXPECT_EQ(summary.qualifying, 9);
    EXPECT_EQ(summary.fresh, 5);
    EXPECT_EQ(summary.running, 2);
    ASSERT_TRUE(report.askingConversations);
    // The map is not limited to the window: asksOutside is 4000 seconds old and still in it. A row
    // that needs input without naming a kind counts as a permission prompt.
    EXPECT_EQ(*report.askingConversations,
              (std::map<std::string, PromptKind>{{"asksOutside", PromptKind::question}, {"asksInside", PromptKind::permission}}));
}

TEST_F(Reading, reportsNoAskingMapWithoutTheChatListAndAnEmptyOneWhenNobodyWaits) {
    {
        DesktopStoreFixture fixture(store.path());
        fixture.putCache(stored(cacheValue("cache", {chatList({listRow("r", 10)})})));
    }
    // An empty map says that the list was read and no chat is waiting, while nullopt says that
    // there was no list to tell from. Callers must keep the two apart.
    EXPECT_EQ(read().askingConversations, (std::map<std::string, PromptKind>{}));
    const TemporaryFolder other("torvel-claudechat-nolist");
    {
        DesktopStoreFixture fixture(other.path());
        fixture.putCache(stored(cacheValue("cache")));
    }
    const ClaudechatReadReport report = SystemClaudechatStoreReader(other.path(), cache.path()).readRecentReport(now, window, true);
    EXPECT_EQ(report.askingConversations, std::nullopt);
    // The cache decodes, so the conversations are an empty list and not nullopt, even with nothing
    // to list.
    EXPECT_EQ(report.conversations, std::vector<DecodedConversation>{});
}

TEST_F(Reading, probesOnlyTheLogFilesOfTheLiveFolder) {
    EXPECT_EQ(SystemClaudechatStoreReader::newestLogMtime(store.path()), std::nullopt);
    const std::string leveldb = store.file(SystemClaudechatStoreReader::levelDBFolderName());
    const auto touch = [&](std::string name, std::int64_t seconds, long nanoseconds) {
        const std::string path = store.write(SystemClaudechatStoreReader::levelDBFolderName() + "/" + name, "x");
        // The first entry is the access time and the second the modification time, which is the
        // one probed.
        const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    // This table is newer than the logs written below, so it would win if tables were counted.
    touch("000010.ldb", 1'800'000'000, 0);
    EXPECT_EQ(SystemClaudechatStoreReader::newestLogMtime(store.path()), std::nullopt);
    touch("000003.log", 1'700'000'000, 250'000'000);
    touch("000005.log", 1'700'000'100, 999'999);
    // "LOG" is LevelDB's own text log, not a write-ahead log, and is newer than both .log files.
    // Of those two, 000005.log is later by its seconds although its fraction is smaller, and its
    // nanoseconds must come back unrounded.
    touch("LOG", 1'750'000'000, 0);
    EXPECT_EQ(SystemClaudechatStoreReader::newestLogMtime(store.path()), saturatingTimePoint(1'700'000'100, 999'999));
}

TEST_F(Reading, neverBlocksOnNorCopiesWhatIsNoRegularFile) {
    {
        DesktopStoreFixture fixture(store.path());
        fixture.putCache(stored(cacheValue("cache")));
    }
    const std::string leveldb = store.file(SystemClaudechatStoreReader::levelDBFolderName());
    // Opening a FIFO for reading waits until someone opens it for writing, and /dev/zero never
    // ends. A reader that copied either would hang or fill the disk, so both get names that
    // otherwise belong to store files.
    ASSERT_EQ(::mkfifo((leveldb + "/000777.log").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (leveldb + "/000778.ldb").c_str()), 0);
    std::filesystem::create_directories(store.file(SystemClaudechatStoreReader::blobFolderName()));
    ASSERT_EQ(::mkfifo(store.file(SystemClaudechatStoreReader::blobFolderName() + "/fifo").c_str(), 0600), 0);
    // The blob folder gets the same two traps, since a blob file there would be tried ahead of the
    // cache in the log.
    ASSERT_EQ(::symlink("/dev/zero", store.file(SystemClaudechatStoreReader::blobFolderName() + "/zero").c_str()), 0);
    EXPECT_EQ(marker(read()), "cache");
    EXPECT_TRUE(leftovers(cache.path()).empty());
}

TEST_F(Reading, removesTheWorkingFolderWhenTheCopyFailsHalfway) {
    {
        DesktopStoreFixture fixture(store.path());
        fixture.putCache(stored(cacheValue("cache")));
    }
    // A file larger than this process may write makes the copy fail after the smaller ones.
    store.write(SystemClaudechatStoreReader::levelDBFolderName() + "/000000.ldb", std::string(400'000, 'x'));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the reader has to handle.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, because an unprivileged process can raise it again up to the
    // hard limit but cannot win back a lowered hard limit. The file has 400,000 bytes and 200,000
    // are allowed, so its copy breaks off in the middle.
    limited.rlim_cur = 200'000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ClaudechatReadReport report = read();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    // Limit and signal handling are put back before the first check on the report: a failed ASSERT
    // leaves the test at once, and later tests would then run under the limit.
    ASSERT_TRUE(report.summary);
    EXPECT_EQ(report.summary->store, ClaudechatReadSummary::Store::absent);
    EXPECT_TRUE(leftovers(cache.path()).empty());
    // With the limit gone the same store reads normally, although 000000.ldb holds nothing but 'x'
    // and is no table.
    EXPECT_EQ(marker(read()), "cache");
}

TEST_F(Reading, neverWritesTheDesktopAppsFolders) {
    {
        DesktopStoreFixture fixture(store.path());
        fixture.putCache(stored(cacheValue("cache")));
        fixture.writeBlob("1/00/01", stored(cacheValue("blob")), now);
    }
    // Directory iteration has no fixed order, hence the sort. The path in each entry shows files
    // added or removed; size, mode and the nanoseconds of the modification time show changes to
    // those that stay. Access times are left out, as mere reading may change them.
    const auto snapshot = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(store.path())) {
            struct stat status {};
            ::lstat(entry.path().c_str(), &status);
            files.emplace_back(entry.path().string(), std::to_string(status.st_size) + "/" + std::to_string(status.st_mtim.tv_nsec) +
                                                          "/" + std::to_string(status.st_mode));
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = snapshot();
    // The blob's marker proves that the blob folder was really read between the two snapshots.
    EXPECT_EQ(marker(read()), "blob");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Reading, readsAStoreOfValuesThatV8Serialised) {
    if (!torvel::testing::NodeV8Serializer::available()) GTEST_SKIP() << "node is not installed";
    const std::string when = stamp(120);
    {
        DesktopStoreFixture fixture(store.path(), {true, 1024, 3, 64 * 1024});
        // Filler enough to push the first copy of the cache into a table.
        for (int n = 0; n < 40; ++n) fixture.leveldb().put(bytesOf("filler " + std::to_string(n)), Bytes(4000, 'f'));
        fixture.putCache(DesktopStoreFixture::storedValue("({buster: 'v1:user', clientState: {queries: []}})"));
        // This later copy has to win, as the first one has no queries and would give no chats.
        // U+202E in the name lies outside Latin-1, so V8 writes the name as a two-byte string.
        fixture.putCache(DesktopStoreFixture::storedValue(
            "({buster: 'v1:user', clientState: {queries: [{queryKey: ['chat_conversation_list'], state: {dataUpdatedAt: 1738317500000, "
            "data: {pages: [{data: [{uuid: 'c1', name: 'Fix\\nparser \\u202eplease', updated_at: '" +
            when + "', live_status: 'running'}]}]}}}]}})"));
    }
    const ClaudechatReadReport report = read();
    ASSERT_TRUE(report.conversations);
    ASSERT_EQ(report.conversations->size(), 1u);
    // The title keeps its line break and its direction override, so the report hands on names as
    // they were stored.
    EXPECT_EQ(report.conversations->front().title, "Fix\nparser \u202Eplease");
    EXPECT_TRUE(report.conversations->front().isRunning);
    EXPECT_EQ(report.summary->running, 1);
}
