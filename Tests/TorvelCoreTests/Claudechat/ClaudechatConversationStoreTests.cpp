/*
 * Runs the conversation store reader over hand-made IndexedDB entries and checks which chat trees
 * it keeps, which it counts as aged and which as skipped. A test fills a Store with encoded keys
 * and values, turns its entries into an IndexedDBSnapshot and hands that to the read with a
 * database id, an optional blob folder and the cutoff. The table test covers values held in the
 * database itself; the last test puts blob references there and the real values in files whose
 * modification times it sets. The times all hang on one fixed cutoff, so the results do not depend
 * on the clock.
 */
#include "TorvelCore/Claudechat/ClaudechatConversationStore.h"

#include "TorvelCore/Support/InternetDateTime.h"

#include "Support/DesktopStore/IndexedDBKeyCoding.h"
#include "Support/DesktopStore/IndexedDBValueWriter.h"
#include "Support/DesktopStore/V8Literals.h"
#include "Support/DesktopStore/V8ValueWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace torvel;
using namespace torvel::testing::V8Literals;
namespace Keys = torvel::testing::IndexedDBKeyCoding;
using torvel::testing::TemporaryFolder;
using torvel::testing::V8ValueWriter::stored;

namespace {

constexpr std::uint64_t database = 5, trees = 1, meta = 2;
const TimePoint cutoff = *InternetDateTime::parse("2025-01-31T09:00:00Z", false);
// Records hold their times as milliseconds since 1970, while the reader takes the cutoff as a
// TimePoint; recent and old lie one minute to either side of it.
const double cutoffMilliseconds = secondsSince1970(cutoff) * 1000;
const double recent = cutoffMilliseconds + 60'000;
const double old = cutoffMilliseconds - 60'000;

// The smallest record the reader keeps: its id and a tree object. Fields in `more` go after these
// two, and a tree without a time of its own is still expected to be kept.
V8Value treeValue(std::string id, V8Value::Entries more = {}) {
    V8Value::Entries entries{{"conversationUuid", str(std::move(id))}, {"tree", obj({{"chat_messages", arr({})}})}};
    entries.insert(entries.end(), more.begin(), more.end());
    return obj(std::move(entries));
}

// Collects entries in the order they are added. The constructor names the two object stores first,
// the trees store as the very first entry, which countsNothingWithoutATreesStore relies on when it
// erases the front.
class Store {
public:
    Store() {
        add(Keys::objectStoreNameKey(database, trees), Keys::utf16BigEndian("trees"));
        add(Keys::objectStoreNameKey(database, meta), Keys::utf16BigEndian("meta"));
    }
    // The sequence is raised before use, so it starts at 1 and a later add for the same key has
    // the higher number and wins in the snapshot.
    void add(Bytes key, Bytes value) { entries.push_back({std::move(key), ++sequence, LevelDBPut{std::move(value)}}); }
    void tree(std::string_view key, Bytes value) { add(Keys::recordKey(database, trees, key), std::move(value)); }
    void tree(std::string_view key, const V8Value& value) { tree(key, stored(value)); }
    void metaRecord(std::string_view key, const V8Value& value) { add(Keys::recordKey(database, meta, key), stored(value)); }

    std::vector<LevelDBSequencedEntry> entries;
    std::uint64_t sequence = 0;
};

// Expects a text conversationUuid in each record: a kept record without one would be dereferenced
// as empty here instead of failing an expectation.
std::vector<std::string> ids(const ClaudechatConversationStoreRead& read) {
    std::vector<std::string> out;
    for (const V8Value& record : read.records) out.push_back(*record.member("conversationUuid")->stringValue());
    return out;
}

void writeBlob(const std::string& path, const Bytes& bytes, TimePoint modified) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement. The time has to be set
    // after that, since a later flush would move the modification time to now.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const SecondsAndNanoseconds parts = splitSinceEpoch(modified);
    const struct timespec times[2] = {{parts.seconds, parts.nanoseconds}, {parts.seconds, parts.nanoseconds}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

TEST(ClaudechatConversationStore, keepsRecentChatTreesThatTheirMetaRecordsAllow) {
    const Bytes blobReference = torvel::testing::IndexedDBValueWriter::blobReference();
    Bytes otherWrap = blobReference;
    // One changed byte makes this a value that is no longer read as a blob reference. The case
    // below expects it among the skipped, whereas a reference without its file counts as aged.
    otherWrap[3] = 0x02;
    struct Case {
        const char* name;
        std::function<void(Store&)> build;
        std::vector<std::string> kept;
        std::int64_t aged;
        std::int64_t skipped;
    };
    const std::vector<Case> cases = {
        {"a recent tree", [](Store& s) { s.tree("a", treeValue("a", {{"writtenAt", num(recent)}})); }, {"a"}, 0, 0},
        {"a key with a colon, and a number key",
         [](Store& s) {
             s.tree("a:b", treeValue("a:b"));
             // Index id 1 is where an object store keeps its records, so this key is in the right
             // place and fails just by its type: 0x03 marks a number, followed by the eight bytes
             // of the double 1.0, low byte first.
             Bytes numberKey = Keys::prefix(database, trees, 1);
             numberKey.insert(numberKey.end(), {0x03, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
             s.add(numberKey, stored(treeValue("n")));
         },
         {}, 0, 2},
        {"a tombstone, a false one and a text one",
         [](Store& s) {
             // The three trees are alike, so the meta records alone decide. The boolean true drops
             // "t" although its update time is recent; the text "true" is no tombstone, so "x"
             // stays.
             for (const char* id : {"t", "f", "x"}) s.tree(id, treeValue(id));
             s.metaRecord("t", obj({{"tombstone", boolean(true)}, {"conversationUpdatedAt", num(recent)}}));
             s.metaRecord("f", obj({{"tombstone", boolean(false)}}));
             s.metaRecord("x", obj({{"tombstone", str("true")}}));
         },
         {"f", "x"}, 0, 1},
        {"products of meta and tree records",
         [](Store& s) {
             // "m" and "p" get no meta record and stay. The product "code" drops a tree whether
             // the meta record names it, as for "c", or the tree itself, as for "q"; that makes
             // the two skipped.
             for (const char* id : {"h", "c", "m", "p"}) s.tree(id, treeValue(id));
             s.metaRecord("h", obj({{"product", str("hub")}}));
             s.metaRecord("c", obj({{"product", str("code")}}));
             s.tree("q", treeValue("q", {{"product", str("code")}}));
             s.tree("r", treeValue("r", {{"product", str("hub")}}));
         },
         {"h", "m", "p", "r"}, 0, 2},
        {"an old meta record ages a recent tree; one without a time does not",
         [](Store& s) {
             s.tree("o", treeValue("o", {{"writtenAt", num(recent)}}));
             s.tree("u", treeValue("u", {{"writtenAt", num(recent)}}));
             s.metaRecord("o", obj({{"conversationUpdatedAt", num(old)}}));
             // A time that is text counts as no time, so the recent writtenAt of the tree decides
             // and "u" stays.
             s.metaRecord("u", obj({{"conversationUpdatedAt", str("yesterday")}}));
         },
         {"u"}, 1, 0},
        {"the update time over the written time, and the cutoff itself",
         [](Store& s) {
             // "w" was written a minute after the cutoff but updated a minute before it, and the
             // update time decides. "e" lies exactly on the cutoff and stays, so the limit is
             // inclusive. "d" shows that a date value is read as a time like a number.
             s.tree("w", treeValue("w", {{"conversationUpdatedAt", num(old)}, {"writtenAt", num(recent)}}));
             s.tree("e", treeValue("e", {{"conversationUpdatedAt", num(cutoffMilliseconds)}}));
             s.tree("d", treeValue("d", {{"writtenAt", V8Value::date(old)}}));
         },
         {"e"}, 2, 0},
        {"a tree of another conversation, and values that are no record",
         [&](Store& s) {
             // The key says "a" and the record says "b": a tree counts only under its own id.
             s.tree("a", treeValue("b"));
             s.tree("b", stored(str("not an object")));
             s.tree("c", otherWrap);
             s.tree("d", bytesOf("garbage"));
         },
         {}, 0, 4},
    };
    for (const Case& c : cases) {
        Store store;
        c.build(store);
        const IndexedDBSnapshot snapshot(store.entries);
        const ClaudechatConversationStoreRead read = ClaudechatConversationStore::read(snapshot, database, std::nullopt, cutoff);
        EXPECT_EQ(ids(read), c.kept) << c.name;
        EXPECT_EQ(read.aged, c.aged) << c.name;
        EXPECT_EQ(read.skipped, c.skipped) << c.name;
        // Each tree record ends in exactly one of the three groups. In the products case that is 4
        // kept + 0 aged + 2 skipped = 6 trees.
        EXPECT_EQ(read.treeCount, static_cast<std::int64_t>(read.records.size()) + read.aged + read.skipped) << c.name;
    }
}

TEST(ClaudechatConversationStore, countsNothingWithoutATreesStore) {
    Store store;
    store.entries.erase(store.entries.begin());  // the "trees" name
    store.metaRecord("a", obj({{"tombstone", boolean(false)}}));
    store.tree("a", treeValue("a"));
    // The tree record is still there under store id 1, but without the name entry no id leads to
    // it, so even treeCount stays at its default.
    EXPECT_EQ(ClaudechatConversationStore::read(IndexedDBSnapshot(store.entries), database, std::nullopt, cutoff),
              ClaudechatConversationStoreRead{});
}

// Each tree here is just a reference, so the reader has to find the value among the files by the
// conversationUuid inside them. A file's modification time decides whether it is considered, and
// the record's writtenAt decides between several for one conversation.
TEST(ClaudechatConversationStore, takesAValueMovedToABlobFileFromTheNewestRecentFile) {
    const TemporaryFolder folder("torvel-conversation-blobs");
    const std::string blobs = folder.file("5");
    const TimePoint fresh = cutoff + std::chrono::seconds(30);
    const TimePoint stale = cutoff - std::chrono::seconds(30);
    const auto blob = [](std::string id, double written, bool withTree = true) {
        V8Value::Entries entries{{"conversationUuid", str(std::move(id))}, {"writtenAt", num(written)}};
        if (withTree) entries.push_back({"tree", obj({{"chat_messages", arr({})}})});
        return stored(obj(std::move(entries)));
    };
    writeBlob(blobs + "/00/0a", blob("a", recent), fresh);
    // Both files have the same modification time, so only the record's own writtenAt, 5 ms later,
    // can pick this one.
    writeBlob(blobs + "/00/0b", blob("a", recent + 5), fresh);        // the later write
    // The latest writtenAt among the fresh files for "a", yet without a tree it must not win over
    // the file before it.
    writeBlob(blobs + "/01/0c", blob("a", recent + 9, false), fresh);  // no tree
    writeBlob(blobs + "/01/0d", blob("a", recent + 99), stale);        // never opened
    writeBlob(blobs + "/02/0e", blob("b", recent), cutoff);            // modified at the cutoff
    writeBlob(blobs + "/02/0f", blob("c", old), fresh);                // the record itself is old
    writeBlob(blobs + "/02/10", bytesOf("%PDF-1.7 an attachment"), fresh);

    Store store;
    for (const char* id : {"a", "b", "c", "d"}) store.tree(id, torvel::testing::IndexedDBValueWriter::blobReference());
    const ClaudechatConversationStoreRead read =
        ClaudechatConversationStore::read(IndexedDBSnapshot(store.entries), database, blobs, cutoff);
    EXPECT_EQ(ids(read), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(read.records.size(), 2u);
    // The value recent + 5 proves the choice: + 0 would be the earlier file, + 9 the one without a
    // tree and + 99 the stale one.
    EXPECT_EQ(read.records[0].member("writtenAt")->numberValue(), recent + 5);
    // "c" is older than the cutoff, "d" has no recent blob file: both aged, not skipped.
    EXPECT_EQ(read.aged, 2);
    EXPECT_EQ(read.skipped, 0);

    // With no blob folder none of the four references can be followed, and such a tree counts as
    // aged rather than skipped.
    const ClaudechatConversationStoreRead none =
        ClaudechatConversationStore::read(IndexedDBSnapshot(store.entries), database, std::nullopt, cutoff);
    EXPECT_EQ(none.aged, 4);
}
