/*
 * Checks how the picker's selection and the forgotten accounts are kept as versioned JSON
 * documents in user defaults, and how account keys become opaque ids. The tests write raw text
 * under a key and load it, or save a value and look at both the stored text and what loads back.
 * Loading is all or nothing: one bad member discards the whole document. The two documents fail
 * differently, though, since a bad selection still counts as a choice made, while a bad forgotten
 * document equals having none.
 */
#include "TorvelCore/UsagePicker/UsageSelectionStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace torvel {
namespace {

// A valid id is 64 lowercase hexadecimal characters. The third one starts with a digit and so
// sorts before the other two, which the sorted output further down relies on.
const std::string idA(64, 'a');
const std::string idB(64, 'b');
const std::string idC = std::string(63, '0') + "9";

// Gives each test its own defaults file in a fresh folder. The folder has to be declared before
// the store: members are initialised in order, and the store's path is built from it.
struct SelectionDefaults : ::testing::Test {
    testing::TemporaryFolder folder{"torvel-usage-selection"};
    UsageSelectionStore store{UserDefaults::atFilePath(folder.path() + "/defaults.json")};

    void storeText(std::string_view key, std::string_view json) const { store.defaults->set(bytesOf(json), key); }
    // Returns an empty string when nothing is stored as data under the key.
    std::string storedText(std::string_view key) const {
        const std::optional<Bytes> data = store.defaults->dataForKey(key);
        return data ? std::string(asStringView(*data)) : std::string();
    }
};

TEST(UsageSelectionStoreID, digestsTheLabelProviderAndKeyEachAfterItsLength) {
    // Digests of the length-prefixed buffers (52 bytes for claude/"abc"), computed apart from this code.
    EXPECT_EQ(UsageSelectionStore::opaqueID(MeterProvider::claude, "abc"),
              "72483da0ccf84e89874c2a36ace1211352262a16397cd142516e2ac22118a689");
    EXPECT_EQ(UsageSelectionStore::opaqueID(MeterProvider::codex, "abc"),
              "b6f7d8dca286a4b263bf8ee3aa3e1c006f6a1ca074d7cef2ce65a799619f3b79");
    // An empty key is not refused; it has a full digest of its own.
    EXPECT_EQ(UsageSelectionStore::opaqueID(MeterProvider::claude, ""),
              "696183461e873e7c253c3220fa1b9be9258b48d438eb67620088e59477cdb264");
    // The key's bytes are taken as they are: no normalisation.
    EXPECT_EQ(UsageSelectionStore::opaqueID(MeterProvider::claude, "\xc3\xa9"),
              "419c20b586df4838683ed80c7b6a341dd8f5cf30d8deb9d9a3e4bcb20522c71b");
    // Both strings display as the same accented letter, one as a plain letter plus a combining
    // accent, the other as a single code point. Their bytes differ, so they must stay two
    // accounts.
    EXPECT_NE(UsageSelectionStore::opaqueID(MeterProvider::claude, "e\xcc\x81"),
              UsageSelectionStore::opaqueID(MeterProvider::claude, "\xc3\xa9"));
}

TEST_F(SelectionDefaults, noDocumentIsAChoiceNotMadeYet) {
    // A default selection is not initialised, which keeps a first start apart from a user who has
    // chosen to show nothing.
    EXPECT_EQ(store.load(), UsageSelection{});
}

TEST_F(SelectionDefaults, aDocumentNotWhollyValidIsAMadeChoiceShowingNothing) {
    // The expected result is initialised but has no ids and no main id, so damaged data is not
    // mistaken for a first start.
    const UsageSelection empty = UsageSelection::make(true, {}, std::nullopt);
    const std::string upper = std::string(63, 'a') + "A";
    const std::vector<std::pair<const char*, std::string>> documents{
        {"version 2", R"({"version":2,"selection":{"initialized":true,"orderedIDs":[")" + idA + R"("]}})"},
        {"no version", R"({"selection":{"initialized":true,"orderedIDs":[")" + idA + R"("]}})"},
        {"no selection", R"({"version":1})"},
        {"no initialized", R"({"version":1,"selection":{"orderedIDs":[")" + idA + R"("]}})"},
        {"ids not an array", R"({"version":1,"selection":{"initialized":true,"orderedIDs":")" + idA + R"("}})"},
        {"an uppercase id", R"({"version":1,"selection":{"initialized":true,"orderedIDs":[")" + idA + R"(",")" + upper +
                                R"("]}})"},
        {"a 63-character id", R"({"version":1,"selection":{"initialized":true,"orderedIDs":[")" + idA.substr(1) +
                                  R"("]}})"},
        {"a bad main id", R"({"version":1,"selection":{"initialized":true,"orderedIDs":[")" + idA +
                              R"("],"mainID":"main"}})"},
        {"not JSON", "{"},
    };
    // Several rows hold a perfectly good id next to the fault, such as the valid one before the
    // uppercase one. It must not survive, because nothing is salvaged from a faulty document.
    for (const auto& [name, json] : documents) {
        storeText(UsageSelectionStore::selectionKey, json);
        EXPECT_EQ(store.load(), empty) << name;
    }
    store.defaults->set(R"({"version":1,"selection":{"initialized":true,"orderedIDs":[]}})", UsageSelectionStore::selectionKey);
    EXPECT_EQ(store.load(), empty) << "text instead of data";
}

TEST_F(SelectionDefaults, aValidDocumentLoadsThroughTheSelectionsOwnRules) {
    // The stored flag is false and the first id occurs twice. Loading yields an initialised
    // selection with the ids a, b: the repeat goes and the first position is kept. The order of
    // the JSON members does not matter.
    storeText(UsageSelectionStore::selectionKey,
              R"({"selection":{"initialized":false,"orderedIDs":[")" + idA + R"(",")" + idB + R"(",")" + idA +
                  R"("]},"version":1})");
    EXPECT_EQ(store.load(), UsageSelection::make(true, {idA, idB}, std::nullopt));

    // The main id need not be among the ordered ids; here it is kept although that list is empty.
    storeText(UsageSelectionStore::selectionKey,
              R"({"version":1,"selection":{"initialized":true,"orderedIDs":[],"mainID":")" + idC + R"("}})");
    EXPECT_EQ(store.load(), UsageSelection::make(true, {}, idC));
}

TEST_F(SelectionDefaults, savesTheDocumentWithMainOnlyWhenSetAndReadsItBack) {
    const UsageSelection withoutMain = UsageSelection::make(true, {idA, idB}, std::nullopt);
    // Save reports an error when it fails and something false on success, hence the inverted
    // assertion.
    ASSERT_FALSE(store.save(withoutMain));
    EXPECT_EQ(storedText(UsageSelectionStore::selectionKey),
              R"({"version":1,"selection":{"initialized":true,"orderedIDs":[")" + idA + R"(",")" + idB + R"("]}})");
    EXPECT_EQ(store.load(), withoutMain);

    const UsageSelection withMain = UsageSelection::make(true, {idB}, idA);
    ASSERT_FALSE(store.save(withMain));
    EXPECT_EQ(store.load(), withMain);

    // An emptied selection stays a made choice.
    ASSERT_FALSE(store.save(UsageSelection::make(true, {}, std::nullopt)));
    EXPECT_EQ(storedText(UsageSelectionStore::selectionKey),
              R"({"version":1,"selection":{"initialized":true,"orderedIDs":[]}})");
}

TEST_F(SelectionDefaults, aSelectionThatCannotBeEncodedLeavesTheStoredOneAlone) {
    const UsageSelection stored = UsageSelection::make(true, {idA}, std::nullopt);
    ASSERT_FALSE(store.save(stored));
    // A lone 0xFF byte is not valid UTF-8, so JSON encoding fails. The failure has to come before
    // anything is written, or the earlier selection would be lost.
    EXPECT_TRUE(store.save(UsageSelection::make(true, {"\xff"}, std::nullopt)));
    EXPECT_EQ(store.load(), stored);
}

TEST_F(SelectionDefaults, forgottenAccountsRoundTripWithSortedKeysAndAnEmptySetRemovesTheKey) {
    ForgottenAccounts forgotten;
    // The later account is listed first to show that the output is sorted by id. The fraction .25
    // is exact in binary, so the time survives the round trip without rounding.
    forgotten.entries = {{idB, timePointFromSecondsSince1970(1'700'000'000.25)}, {idA, timePointFromSecondsSince1970(5)}};
    forgotten.watch = {idC, idA};
    forgotten.pendingReturns = {{idA, timePointFromSecondsSince1970(9)}};
    ASSERT_FALSE(store.saveForgotten(forgotten));
    // Times are written as seconds with a decimal part even when whole (5.0), and the watched ids
    // come out sorted, the one starting with 0 first. The pending returns do not appear in the
    // text at all.
    EXPECT_EQ(storedText(UsageSelectionStore::forgottenKey),
              R"({"forgotten":{")" + idA + R"(":5.0,")" + idB + R"(":1700000000.25},"version":1,"watch":[")" + idC +
                  R"(",")" + idA + R"("]})");
    // Pending returns are not stored, so they must be emptied before the loaded value can equal
    // this one.
    forgotten.pendingReturns.clear();
    EXPECT_EQ(store.loadForgotten(), forgotten);

    // Saving an empty value deletes the entry instead of writing an empty document, and loading
    // then finds no key and gives the same empty value.
    ASSERT_FALSE(store.saveForgotten(ForgottenAccounts{}));
    EXPECT_FALSE(store.defaults->objectForKey(UsageSelectionStore::forgottenKey));
    EXPECT_EQ(store.loadForgotten(), ForgottenAccounts{});
}

TEST_F(SelectionDefaults, aForgottenDocumentNotWhollyValidLoadsAsNone) {
    // The time 1e999 is beyond the range of a double and is refused as not finite. As with the
    // selection, a valid id beside the bad entry is not kept.
    const std::vector<std::pair<const char*, std::string>> documents{
        {"version 2", R"({"version":2,"forgotten":{")" + idA + R"(":5}})"},
        {"no forgotten", R"({"version":1,"watch":[]})"},
        {"a bad member name", R"({"version":1,"forgotten":{")" + idA + R"(":5,"someone@example.com":6}})"},
        {"a time that is text", R"({"version":1,"forgotten":{")" + idA + R"(":"5"}})"},
        {"an infinite time", R"({"version":1,"forgotten":{")" + idA + R"(":1e999}})"},
        {"a bad watched id", R"({"version":1,"forgotten":{},"watch":[")" + idA + R"(","X"]})"},
        {"not JSON", "[1"},
    };
    for (const auto& [name, json] : documents) {
        storeText(UsageSelectionStore::forgottenKey, json);
        EXPECT_EQ(store.loadForgotten(), ForgottenAccounts{}) << name;
    }

    // The watch list is optional, unlike the forgotten member, whose absence voids the document in
    // the table above.
    storeText(UsageSelectionStore::forgottenKey, R"({"version":1,"forgotten":{")" + idA + R"(":5}})");
    ForgottenAccounts withoutWatch;
    withoutWatch.entries = {{idA, timePointFromSecondsSince1970(5)}};
    EXPECT_EQ(store.loadForgotten(), withoutWatch) << "no watch";
}

} // namespace
} // namespace torvel
