/*
 * Builds snapshots from LevelDB entries in memory and checks how they are looked up as IndexedDB
 * data. The constructor reduces the entries to one live value per key; databaseId and
 * objectStoreId then turn names into ids, and records and holdsRecord work on the keys those ids
 * prefix. Keys come from the test support's encoder, and most failing cases change a good key by
 * one byte or one id.
 */
#include "TorvelCore/Claudechat/IndexedDBSnapshot.h"

#include "Support/DesktopStore/IndexedDBKeyCoding.h"

#include <gtest/gtest.h>

using namespace torvel;
namespace Keys = torvel::testing::IndexedDBKeyCoding;

namespace {

// The default sequence suits tests whose keys all differ; where one key occurs twice, the
// sequences have to be given.
LevelDBSequencedEntry put(Bytes key, Bytes value, std::uint64_t sequence = 1) {
    return {std::move(key), sequence, LevelDBPut{std::move(value)}};
}

LevelDBSequencedEntry del(Bytes key, std::uint64_t sequence) { return {std::move(key), sequence, LevelDBDelete{}}; }

// The first part is taken by value, so a shared key such as `name` can be extended without
// changing it for the next case.
Bytes joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(IndexedDBSnapshot, keepsPerKeyTheOperationWithTheHighestSequenceOrTheLaterOfEqualOnes) {
    const Bytes k = bytesOf("k");
    struct Case {
        const char* name;
        std::vector<LevelDBSequencedEntry> entries;
        std::optional<Bytes> live;
    };
    // The sequence decides and not the position, so the put of 5 wins in both orders. Position
    // counts just between equal sequences. The top sequence, read as signed, would be -1 and lose
    // to 1.
    const Case cases[] = {
        {"a put of 5 over a delete of 4", {put(k, bytesOf("v"), 5), del(k, 4)}, bytesOf("v")},
        {"a delete of 4 under a put of 5", {del(k, 4), put(k, bytesOf("v"), 5)}, bytesOf("v")},
        {"equal sequences: the later delete", {put(k, bytesOf("v"), 5), del(k, 5)}, std::nullopt},
        {"equal sequences: the later put", {del(k, 5), put(k, bytesOf("w"), 5)}, bytesOf("w")},
        {"only a delete", {del(k, 9)}, std::nullopt},
        {"the top sequence wins as unsigned", {put(k, bytesOf("top"), ~std::uint64_t(0)), put(k, bytesOf("low"), 1)},
         bytesOf("top")},
    };
    for (const Case& c : cases) {
        const IndexedDBSnapshot snapshot(c.entries);
        // A deleted key is expected to be missing from the map altogether, not to be there with an
        // empty value.
        const auto found = snapshot.live.find(k);
        EXPECT_EQ(found == snapshot.live.end() ? std::nullopt : std::optional(found->second), c.live) << c.name;
    }
}

TEST(IndexedDBSnapshot, findsDatabasesAndObjectStoresByTheirNameKeysOnly) {
    const Bytes name = Keys::databaseNameKey("https_claude.ai_0@1", "claude-conversation-store");
    const Bytes storeName = Keys::objectStoreNameKey(3, 2);
    struct Case {
        const char* name;
        std::vector<LevelDBSequencedEntry> entries;
        std::optional<std::uint64_t> database;
        std::optional<std::uint64_t> store;
    };
    // A database id is stored low byte first in as many bytes as it needs: {0x01, 0x01} is 1 + 256
    // = 257. An empty one or one of nine bytes, more than 64 bits hold, is no id, and the search
    // goes on to the next key of that name. For stores the last key byte tells the field, and the
    // name must be whole, valid UTF-16: 0xD800 followed by 't' is half a surrogate pair.
    const Case cases[] = {
        {"both named", {put(name, {3}), put(storeName, Keys::utf16BigEndian("trees"))}, 3, 2},
        {"a two-byte database id", {put(Keys::databaseNameKey("o", "claude-conversation-store"), {0x01, 0x01})}, 257,
         std::nullopt},
        {"an empty id", {put(name, {})}, std::nullopt, std::nullopt},
        {"a nine-byte id", {put(name, Bytes(9, 1))}, std::nullopt, std::nullopt},
        {"an empty id beside a good key", {put(name, {}), put(Keys::databaseNameKey("other", "claude-conversation-store"), {4})},
         4, std::nullopt},
        {"bytes after the name", {put(joined(name, {0}), {3})}, std::nullopt, std::nullopt},
        {"another name", {put(Keys::databaseNameKey("o", "claude-conversation-stor"), {3})}, std::nullopt, std::nullopt},
        {"a store key naming another field", {put(name, {3}), put(joined(Bytes(storeName.begin(), storeName.end() - 1), {1}),
                                                               Keys::utf16BigEndian("trees"))},
         3, std::nullopt},
        {"a store key with a byte after the field", {put(name, {3}), put(joined(storeName, {0}), Keys::utf16BigEndian("trees"))}, 3,
         std::nullopt},
        {"a store name of odd length", {put(name, {3}), put(storeName, joined(Keys::utf16BigEndian("trees"), {0}))}, 3,
         std::nullopt},
        {"a store name with an unpaired surrogate", {put(name, {3}), put(storeName, {0xD8, 0x00, 0x00, 't'})}, 3, std::nullopt},
        {"a store of another database", {put(name, {3}), put(Keys::objectStoreNameKey(4, 2), Keys::utf16BigEndian("trees"))}, 3,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const IndexedDBSnapshot snapshot(c.entries);
        EXPECT_EQ(snapshot.databaseId("claude-conversation-store"), c.database) << c.name;
        // Asks for database 3 whatever the line above found, which is why the case whose store
        // name belongs to database 4 gives none.
        EXPECT_EQ(snapshot.objectStoreId(3, "trees"), c.store) << c.name;
    }
    // Canonically equivalent names are the same name.
    const IndexedDBSnapshot accented({put(Keys::databaseNameKey("o", "caf\u00E9"), {6})});
    // The stored name has é as one character, the one asked for as an e with a combining accent. A
    // plain byte comparison would not find it.
    EXPECT_EQ(accented.databaseId("cafe\u0301"), 6u);
}

TEST(IndexedDBSnapshot, listsAStoresRecordsInKeyByteOrderWithTheirTextKeys) {
    // A number key in the same store: type 0x03, then the double 1.0.
    const Bytes numberKey = joined(Keys::prefix(3, 2, 1), {0x03, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    const IndexedDBSnapshot snapshot({
        put(Keys::recordKey(3, 2, "aa"), bytesOf("two letters")),
        put(Keys::recordKey(3, 2, "b"), bytesOf("one letter")),
        put(numberKey, bytesOf("a number key")),
        put(Keys::prefix(3, 2, 1), bytesOf("nothing after the prefix")),
        put(joined(Keys::recordKey(3, 2, "c"), {0}), bytesOf("a byte after the text")),
        put(Keys::recordKey(3, 5, "other store"), bytesOf("x")),
        put(Keys::recordKey(3, 2, "gone"), bytesOf("x"), 1),
        del(Keys::recordKey(3, 2, "gone"), 2),
    });
    // The order follows the encoded bytes, not the alphabet. After the shared prefix comes the
    // type, text before number, and then the text's length, so "b" with length 1 precedes "aa"
    // with length 2. A key that is not exactly one text keeps its place and value but has no text
    // key. "gone" is missing, since its delete has the higher sequence.
    const std::vector<IndexedDBSnapshot::Record> expected{
        {std::nullopt, bytesOf("nothing after the prefix")},
        {"b", bytesOf("one letter")},
        {std::nullopt, bytesOf("a byte after the text")},
        {"aa", bytesOf("two letters")},
        {std::nullopt, bytesOf("a number key")},
    };
    EXPECT_EQ(snapshot.records(3, 2), expected);
    EXPECT_TRUE(snapshot.records(3, 9).empty());
}

TEST(IndexedDBSnapshot, looksForATextPrimaryKeyInTheStoresOfEveryDatabase) {
    struct Case {
        const char* name;
        Bytes key;
        bool held;
    };
    // Ids of 0 belong to IndexedDB's own metadata and index id 1 holds a store's records, so the
    // same text under database 0, store 0 or index 2 does not count. The key also has to match to
    // its end.
    const Case cases[] = {
        {"a store record", Keys::recordKey(7, 1, "react-query-cache"), true},
        {"database 0", Keys::recordKey(0, 1, "react-query-cache"), false},
        {"object store 0", Keys::recordKey(7, 0, "react-query-cache"), false},
        {"an index entry", joined(Keys::prefix(7, 1, 2), joined({1}, Keys::stringWithLength("react-query-cache"))), false},
        {"another key", Keys::recordKey(7, 1, "react-query"), false},
        {"trailing bytes", joined(Keys::recordKey(7, 1, "react-query-cache"), {0}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndexedDBSnapshot({put(c.key, bytesOf("v"))}).holdsRecord("react-query-cache"), c.held) << c.name;
    }
}

TEST(IndexedDBSnapshot, decodesKeyPrefixesOfEveryWidth) {
    const auto prefix = [](Bytes key) { return IndexedDBSnapshot::prefix(key); };
    // The three ids need 8, 2 and 4 bytes, and one leading byte holds these widths: 1 + 8 + 2 + 4
    // = 15, which is the offset in `rest` where the added 0x42 begins. Unequal bytes in each id
    // would reveal a wrong byte order.
    const auto wide = prefix(joined(Keys::prefix(0x0102030405060708, 0x090A, 0x0B0C0D0E), {0x42}));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->db, 0x0102030405060708u);
    EXPECT_EQ(wide->store, 0x090Au);
    EXPECT_EQ(wide->index, 0x0B0C0D0Eu);
    EXPECT_EQ(wide->rest, 15u);
    EXPECT_FALSE(prefix({}));
    EXPECT_FALSE(prefix({0x00, 0x01, 0x02}));  // three ids of one byte need four bytes
}
