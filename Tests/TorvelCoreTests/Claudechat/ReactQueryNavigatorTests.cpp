/*
 * Checks how a scan joins the three sources of a conversation: cached queries, conversation store
 * records and chat list rows. Transcripts with the same id are reduced to the one fetched last,
 * list rows are then merged into them by id, and rows without a transcript become conversations of
 * their own. The builders give the sources different roles, titles and times, so that the result
 * shows which source won. The scan's counters are checked too, because they tell entries that were
 * rejected or put away from entries that were absent.
 */
#include "TorvelCore/Claudechat/ReactQueryNavigator.h"

#include "TorvelCore/Support/InternetDateTime.h"

#include "Support/DesktopStore/V8Literals.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing::V8Literals;

namespace {

// The result is dereferenced unchecked, so pass just text that parses.
TimePoint at(std::string_view text) { return *InternetDateTime::parse(text, false); }

V8Value cache(V8Value::Elements queries) {
    return obj({{"buster", str("v1:user")}, {"clientState", obj({{"queries", arr(std::move(queries))}})}});
}

// A conversation tree query whose last message is the assistant's finished reply at `time`.
V8Value tree(std::string id, std::optional<double> fetched, std::string name = "", std::string time = "2025-01-31T09:00:00Z") {
    // The stop reason makes the reply complete. The assistant as sender marks the tree as the
    // source, since store records below use the user.
    V8Value::Entries state{{"data", obj({{"uuid", str(id)},
                                         {"name", str(name)},
                                         {"chat_messages", arr({obj({{"sender", str("assistant")},
                                                                     {"stop_reason", str("end_turn")},
                                                                     {"updated_at", str(time)}})})}})}};
    // Without a value the entry is left out, not set to zero, so a test can tell an unknown fetch
    // time from an early one.
    if (fetched) state.push_back({"dataUpdatedAt", num(*fetched)});
    return obj({{"queryKey", arr({str("chat_conversation"), str(id)})}, {"state", obj(std::move(state))}});
}

// A conversation store record whose chosen message is the user's at `time`.
V8Value storeRecord(std::string id, std::optional<double> fetched, std::string name = "", std::string time = "2025-01-31T09:10:00Z") {
    // Neither a product nor a uuid in the tree is given, so the record is read as a chat under its
    // `conversationUuid`.
    V8Value::Entries entries{{"conversationUuid", str(id)},
                             {"tree", obj({{"name", str(name)},
                                           {"chat_messages", arr({obj({{"sender", str("human")}, {"updated_at", str(time)}})})}})}};
    if (fetched) entries.push_back({"fetchedAt", num(*fetched)});
    return obj(std::move(entries));
}

V8Value row(std::string id, V8Value::Entries more = {}) {
    V8Value::Entries entries{{"uuid", str(std::move(id))}, {"name", str("row name")}};
    entries.insert(entries.end(), more.begin(), more.end());
    return obj(std::move(entries));
}

// The rows sit in a single page. The fetch time decides between lists that hold the same id.
V8Value listQuery(V8Value::Elements rows, double fetched = 1) {
    return obj({{"queryKey", arr({str("chat_conversation_list")})},
                {"state", obj({{"data", obj({{"pages", arr({obj({{"data", arr(std::move(rows))}})})}})},
                               {"dataUpdatedAt", num(fetched)}})}});
}

// The pointer refers into `scan.conversations`, so the scan must be a named object that outlives
// it; null means that no conversation has the id.
const DecodedConversation* find(const ReactQueryScan& scan, std::string_view id) {
    for (const DecodedConversation& conversation : scan.conversations) {
        if (conversation.id == id) return &conversation;
    }
    return nullptr;
}

} // namespace

TEST(ReactQueryNavigator, readsTheStoreRecordsAloneWithoutACache) {
    // The string is no record: it is counted as rejected and does not stop the two around it from
    // being read.
    const ReactQueryScan scan = ReactQueryNavigator::scan(std::nullopt, {storeRecord("s1", 1), storeRecord("s2", 1), str("junk")});
    EXPECT_EQ(scan.queries, 0);
    EXPECT_EQ(scan.storeTranscripts, 2);
    EXPECT_EQ(scan.storeRejected, 1);
    ASSERT_EQ(scan.conversations.size(), 2u);
    EXPECT_EQ(scan.conversations[0].id, "s1");
    EXPECT_EQ(scan.conversations[0].lastMessageRole, MessageRole::human);
    // A missing cache and a value of the wrong shape both give an empty list and no error.
    EXPECT_TRUE(ReactQueryNavigator::conversations(std::nullopt).empty());
    EXPECT_TRUE(ReactQueryNavigator::conversations(str("not a cache")).empty());
}

// The store replaces the tree just when its fetch time is strictly later. At 1000 against 1000 the
// tree stays, and at 1000 against 2000 the store wins.
TEST(ReactQueryNavigator, keepsTheTranscriptFetchedLastAndOfEqualOnesTheEarlierKind) {
    struct Case {
        const char* name;
        std::optional<double> treeFetched;
        std::optional<double> storeFetched;
        MessageRole role;
    };
    // A missing fetch time counts as earlier than a known one, so a store record fetched at 5
    // beats an undated tree. When both are missing they tie, and the tree stays.
    const Case cases[] = {
        {"the store fetched later", 1000, 2000, MessageRole::human},
        {"both at once: the tree", 1000, 1000, MessageRole::assistant},
        {"the tree fetched later", 3000, 2000, MessageRole::assistant},
        {"a store record without a fetch time", 1000, std::nullopt, MessageRole::assistant},
        {"neither with a fetch time", std::nullopt, std::nullopt, MessageRole::assistant},
        {"a tree without a fetch time", std::nullopt, 5, MessageRole::human},
    };
    for (const Case& c : cases) {
        const ReactQueryScan scan =
            ReactQueryNavigator::scan(cache({tree("c1", c.treeFetched, "Tree title")}), {storeRecord("c1", c.storeFetched, "Store title")});
        ASSERT_EQ(scan.conversations.size(), 1u) << c.name;
        EXPECT_EQ(scan.conversations[0].lastMessageRole, c.role) << c.name;
        // The first title met stays, whichever transcript is kept.
        EXPECT_EQ(scan.conversations[0].title, "Tree title") << c.name;
        EXPECT_EQ(scan.treeTranscripts, 1);
        EXPECT_EQ(scan.storeTranscripts, 1);
    }
    // An empty title does not count as met, so the store's title fills the gap.
    const ReactQueryScan untitled = ReactQueryNavigator::scan(cache({tree("c1", 1)}), {storeRecord("c1", 2, "Store title")});
    EXPECT_EQ(untitled.conversations[0].title, "Store title");
}

TEST(ReactQueryNavigator, mergesChatListRowsIntoTheirConversations) {
    // The four trees and six rows overlap on four ids. The trees have empty names, so a title can
    // come just from a row, and their fetch time of 1 ms after 1970 cannot outdo any date given
    // here.
    const ReactQueryScan scan = ReactQueryNavigator::scan(
        cache({tree("kept", 1, "", "2025-01-31T09:00:00Z"), tree("temporary", 1), tree("running", 1, "", "2025-01-31T09:00:00Z"),
               tree("idle", 1, "", "2025-01-31T09:00:00Z"),
               listQuery({row("kept", {{"session_id", str("local_s1")}, {"needs_input", boolean(true)}}),
                          row("temporary", {{"is_temporary", boolean(true)}}),
                          row("running", {{"live_status", str("running")}, {"live_status_started_at", str("2025-01-31T09:30:00Z")}}),
                          row("idle", {{"live_status_started_at", str("2025-01-31T09:30:00Z")}}),
                          row("rowOnly", {{"updated_at", str("2025-01-31T08:00:00Z")}, {"last_settled_at", str("2025-01-31T08:30:00Z")}}),
                          row("archivedRow", {{"is_archived", boolean(true)}})})}),
        {});
    EXPECT_EQ(scan.archivedSkipped, 1);
    EXPECT_EQ(scan.rowOnly, 1);
    // Rows are counted before the put-away ones are dropped, so all six appear in the count.
    EXPECT_EQ(scan.listRows, 6);
    EXPECT_TRUE(scan.chatListRead);
    // The row's temporary flag removes the conversation even though a transcript for it was read.
    EXPECT_FALSE(find(scan, "temporary"));
    EXPECT_FALSE(find(scan, "archivedRow"));

    const DecodedConversation* kept = find(scan, "kept");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->title, "row name");
    EXPECT_EQ(kept->linkedSessionIds, std::vector<std::string>{"s1"});
    // Input is needed but the row names no kind, which is taken as a permission prompt.
    EXPECT_EQ(kept->awaitingInput, PromptKind::permission);
    EXPECT_EQ(kept->lastMessageRole, MessageRole::assistant);
    // The merge with the row leaves the transcript's own activity at the message time.
    EXPECT_EQ(kept->transcriptActivityAt, at("2025-01-31T09:00:00Z"));

    ASSERT_TRUE(find(scan, "running") && find(scan, "idle"));
    // The live start of 09:30 moves the activity past the message's 09:00 because the row is
    // running. The idle row has the same start time but no running status, so its activity stays
    // at 09:00.
    EXPECT_EQ(find(scan, "running")->lastActivityAt, at("2025-01-31T09:30:00Z"));
    EXPECT_TRUE(find(scan, "running")->isRunning);
    EXPECT_EQ(find(scan, "idle")->lastActivityAt, at("2025-01-31T09:00:00Z"));

    // With no transcript the role is unknown and the message counts as complete, so the
    // conversation does not look like a reply in progress. The later of 08:00 and 08:30 becomes
    // its activity.
    const DecodedConversation* rowOnly = find(scan, "rowOnly");
    ASSERT_TRUE(rowOnly);
    EXPECT_EQ(rowOnly->lastMessageRole, MessageRole::other);
    EXPECT_TRUE(rowOnly->lastMessageComplete);
    EXPECT_FALSE(rowOnly->endsWithQuestion);
    EXPECT_EQ(rowOnly->transcriptActivityAt, std::nullopt);
    EXPECT_EQ(rowOnly->lastActivityAt, at("2025-01-31T08:30:00Z"));
    EXPECT_EQ(rowOnly->settledAt, at("2025-01-31T08:30:00Z"));
    // Transcript-backed conversations come first, then the row-only ones.
    EXPECT_EQ(scan.conversations.back().id, "rowOnly");
}

// A later list replaces the row just when its fetch time is strictly larger, so on a tie at 2 the
// first row stays.
TEST(ReactQueryNavigator, takesTheRowOfTheListFetchedLastAndOfEqualOnesTheFirst) {
    const auto named = [](std::string name) { return obj({{"uuid", str("c")}, {"name", str(std::move(name))}}); };
    struct Case {
        const char* name;
        double first;
        double second;
        std::string title;
    };
    const Case cases[] = {
        {"the second fetched later", 1, 2, "second"},
        {"the first fetched later", 2, 1, "first"},
        {"both at once", 2, 2, "first"},
    };
    for (const Case& c : cases) {
        const ReactQueryScan scan = ReactQueryNavigator::scan(
            cache({listQuery({named("first")}, c.first), listQuery({named("second")}, c.second)}), {});
        ASSERT_EQ(scan.conversations.size(), 1u) << c.name;
        EXPECT_EQ(scan.conversations[0].title, c.title) << c.name;
        // Two lists hold the id, but rows are counted after merging, which gives 1.
        EXPECT_EQ(scan.listRows, 1);
    }
}

TEST(ReactQueryNavigator, countsQueriesOfEveryKind) {
    const V8Value dataListOnly = obj({{"queryKey", arr({str("chat_conversation_list")})},
                                      {"state", obj({{"data", obj({{"data", arr({row("d")})}})}})}});
    // The list of pages is present but empty, which separates "read, with no chats" from "not
    // read".
    const V8Value emptyPages = obj({{"queryKey", arr({str("chat_conversation_list")})},
                                    {"state", obj({{"data", obj({{"pages", arr({})}})}})}});
    // The key alone marks this as a hub query; with no state it cannot be decoded and is counted
    // as rejected.
    const V8Value badHub = obj({{"queryKey", arr({str("hub_transcript")})}});
    const V8Value other = obj({{"queryKey", arr({str("organizations")})}, {"state", obj({{"data", arr({})}})}});
    const ReactQueryScan dataOnly = ReactQueryNavigator::scan(cache({dataListOnly, badHub, other, str("junk")}), {});
    // The count covers all four elements, also the unrelated query and the string.
    EXPECT_EQ(dataOnly.queries, 4);
    EXPECT_EQ(dataOnly.hubRejected, 1);
    // Pages are what marks the chat list as read. The plain data list still supplies row d, so
    // there is one row-only conversation while the flag stays false.
    EXPECT_FALSE(dataOnly.chatListRead);
    EXPECT_EQ(dataOnly.rowOnly, 1);
    EXPECT_TRUE(ReactQueryNavigator::scan(cache({emptyPages}), {}).chatListRead);
}
