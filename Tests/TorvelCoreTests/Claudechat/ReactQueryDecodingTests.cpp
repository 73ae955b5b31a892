/*
 * Checks how ReactQueryNavigator's decoders turn cached query values into transcripts and chat
 * list rows. Small builders assemble V8Value objects that a decoder accepts, and a test then
 * changes one part at a time to show what is read, what is passed over and what makes the decoder
 * return nothing. Timestamps come first because the activity dates in the later tests rest on
 * them; tree queries, hub queries, store records and list rows follow. The tests share no state,
 * so they may run in any order.
 */
#include "TorvelCore/Claudechat/ReactQueryDecoding.h"

#include "TorvelCore/Support/InternetDateTime.h"

#include "Support/DesktopStore/V8Literals.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing::V8Literals;
using ReactQueryNavigator::Transcript;

namespace {

// Dereferences the parse result unchecked, so the text must be a valid time. Callers here pass
// whole seconds and add a fraction as chrono milliseconds, which keeps the expected value
// independent of the fraction handling under test.
TimePoint at(std::string_view text) { return *InternetDateTime::parse(text, false); }

// The extra entries are appended after the sender, and nothing removes a duplicate key. A case
// that needs a message without a sender therefore builds its object directly.
V8Value message(std::string sender, V8Value::Entries more = {}) {
    V8Value::Entries entries{{"sender", str(std::move(sender))}};
    entries.insert(entries.end(), more.begin(), more.end());
    return obj(std::move(entries));
}

// Entries in `data` land beside the conversation's uuid and name, not inside a message, so an
// `updated_at` given here dates the conversation. The fetch time is in milliseconds since 1970:
// 1,738,314,300,000 is 2025-01-31T09:05:00Z.
V8Value treeQuery(V8Value::Elements messages, V8Value::Entries data = {}) {
    V8Value::Entries fields{{"uuid", str("c1")}, {"name", str("Parser")}, {"chat_messages", arr(std::move(messages))}};
    fields.insert(fields.end(), data.begin(), data.end());
    return obj({{"queryKey", arr({str("chat_conversation"), str("c1")})},
                {"state", obj({{"data", obj(std::move(fields))}, {"dataUpdatedAt", num(1'738'314'300'000)}})}});
}

// With the defaults this is a hub query the decoder accepts. The last three parameters exist so
// that a test can spoil one condition and leave the others intact.
V8Value hubQuery(V8Value::Elements messages, V8Value version = integer(2), std::size_t keyLength = 3,
                 bool withTreeSize = true) {
    V8Value::Elements key{str("hub_transcript"), str("org"), obj({{"uuid", str("h1")}})};
    // A length of 2 cuts off the trailing object that holds the uuid, leaving just the two
    // strings.
    key.resize(keyLength);
    V8Value::Entries data{{"v", version}, {"messages", arr(std::move(messages))}};
    // The size need not equal the number of messages: the cases below decode with none, one or two
    // messages beside this 4.
    if (withTreeSize) data.push_back({"treeSize", integer(4)});
    return obj({{"queryKey", arr(std::move(key))}, {"state", obj({{"data", obj(std::move(data))}})}});
}

} // namespace

// Digits past the third are cut, not rounded: .123999 gives 123 ms, where rounding would give 124.
// A shorter fraction is padded, so .5 means 500 ms and not 5.
TEST(ReactQueryDecoding, readsTimestampsWithAnyFractionToTheMillisecond) {
    const TimePoint whole = at("2025-01-31T09:05:00Z");
    const auto plus = [&](int milliseconds) { return whole + std::chrono::milliseconds(milliseconds); };
    struct Case {
        const char* text;
        std::optional<TimePoint> time;
    };
    // The offset case, 10:05 at +01:00, is the same instant as 09:05Z. A dot without digits and a
    // space in place of the T both make the text unreadable, which is reported as nullopt and not
    // as some default time.
    const Case cases[] = {
        {"2025-01-31T09:05:00Z", whole},
        {"2025-01-31T09:05:00.5Z", plus(500)},
        {"2025-01-31T09:05:00.123456Z", plus(123)},
        {"2025-01-31T09:05:00.123999+00:00", plus(123)},
        {"2025-01-31T10:05:00.25+01:00", plus(250)},
        {"2025-01-31T09:05:00.Z", std::nullopt},
        {"2025-01-31 09:05:00Z", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReactQueryNavigator::parseTimestamp(c.text), c.time) << c.text;
    // Text with no digits after a dot, or with no dot, comes back unchanged, so it is the later
    // parse that refuses "12:00:00.Z" style input. Otherwise the fraction becomes exactly three
    // digits and the zone suffix is kept.
    EXPECT_EQ(ReactQueryNavigator::normalizeFraction("12:00:00.Z"), "12:00:00.Z");
    EXPECT_EQ(ReactQueryNavigator::normalizeFraction("12:00:00.5Z"), "12:00:00.500Z");
    EXPECT_EQ(ReactQueryNavigator::normalizeFraction("12:00:00.123456Z"), "12:00:00.123Z");
    EXPECT_EQ(ReactQueryNavigator::normalizeFraction("no dot"), "no dot");
}

// A reply is incomplete just when the sender is the assistant and its stop reason is missing or
// null. Other senders, and an empty message list, count as complete, since no reply is being
// written there.
TEST(ReactQueryDecoding, readsTheLastChatMessageOfATreeQuery) {
    struct Case {
        const char* name;
        V8Value::Elements messages;
        MessageRole role;
        bool complete;
        bool question;
    };
    // The presence of a stop reason matters, not its truth, so `false` still completes the reply.
    // The question flag needs the assistant as sender: "why?" from the user and "?" without a
    // sender both give false. The trailing line break in "Shall I?\n" does not hide the question
    // mark.
    const Case cases[] = {
        {"no messages", {}, MessageRole::other, true, false},
        {"the user's", {message("assistant", {{"stop_reason", str("end_turn")}}), message("human", {{"text", str("why?")}})},
         MessageRole::human, true, false},
        {"an assistant reply without a stop reason", {message("assistant", {{"text", str("Done?")}})}, MessageRole::assistant,
         false, true},
        {"a null stop reason", {message("assistant", {{"stop_reason", null()}})}, MessageRole::assistant, false, false},
        {"a false stop reason counts", {message("assistant", {{"stop_reason", boolean(false)}})}, MessageRole::assistant, true,
         false},
        {"a question before a line break", {message("assistant", {{"stop_reason", str("end_turn")}, {"text", str("Shall I?\n")}})},
         MessageRole::assistant, true, true},
        {"another sender", {message("system")}, MessageRole::other, true, false},
        {"no sender", {obj({{"text", str("?")}})}, MessageRole::other, true, false},
    };
    for (const Case& c : cases) {
        const std::optional<Transcript> transcript = ReactQueryNavigator::decodeTree(treeQuery(c.messages));
        ASSERT_TRUE(transcript) << c.name;
        EXPECT_EQ(transcript->role, c.role) << c.name;
        EXPECT_EQ(transcript->complete, c.complete) << c.name;
        EXPECT_EQ(transcript->endsWithQuestion, c.question) << c.name;
        EXPECT_EQ(transcript->kind, Transcript::Kind::tree);
        EXPECT_EQ(transcript->title, "Parser");
        // The fetch time stays a plain number in milliseconds. It is a whole number far below
        // 2^53, so a double holds it exactly and comparing for equality is sound.
        EXPECT_EQ(transcript->dataUpdatedAt, 1'738'314'300'000.0);
    }
}

// Three dates compete and the largest wins: fetched at 09:05:00, conversation updated at 09:06:00,
// message updated at 09:07:00.5. The message's own `created_at` of 09:00:00 loses to its
// `updated_at`.
TEST(ReactQueryDecoding, datesATreeByTheLatestOfItsFetchItsDataAndItsLastMessage) {
    const TimePoint fetched = timePointFromSecondsSince1970(1'738'314'300);  // 09:05:00
    const V8Value later = message("human", {{"created_at", str("2025-01-31T09:00:00Z")}, {"updated_at", str("2025-01-31T09:07:00.5Z")}});
    const auto tree = ReactQueryNavigator::decodeTree(treeQuery({later}, {{"updated_at", str("2025-01-31T09:06:00Z")}}));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->lastActivityAt, at("2025-01-31T09:07:00Z") + std::chrono::milliseconds(500));
    // This field comes from the message alone. It equals the overall activity here because the
    // message is the latest of the three; in the next case it is empty while the fetch time still
    // supplies the overall one.
    EXPECT_EQ(tree->messageActivityAt, tree->lastActivityAt);
    // An unreadable date is ignored and does not fail the decoding, which leaves the fetch time as
    // the one usable date.
    const auto fetchOnly = ReactQueryNavigator::decodeTree(treeQuery({message("human")}, {{"updated_at", str("no date")}}));
    ASSERT_TRUE(fetchOnly);
    EXPECT_EQ(fetchOnly->lastActivityAt, fetched);
    EXPECT_EQ(fetchOnly->messageActivityAt, std::nullopt);
    // An empty uuid is still an id for a tree query.
    const V8Value emptyId = obj({{"state", obj({{"data", obj({{"uuid", str("")}, {"chat_messages", arr({})}})}})}});
    ASSERT_TRUE(ReactQueryNavigator::decodeTree(emptyId));
    // With no date at all the activity is the distant past and not an empty value, so such a tree
    // sorts behind any dated one.
    EXPECT_EQ(ReactQueryNavigator::decodeTree(emptyId)->lastActivityAt, distantPast());
    // An empty message list is accepted above, but a missing one is not a tree.
    EXPECT_FALSE(ReactQueryNavigator::decodeTree(obj({{"state", obj({{"data", obj({{"uuid", str("x")}})}})}})));
}

// The roles and question marks differ between the messages so that the two expected values reveal
// which message, and which of its texts, was used.
TEST(ReactQueryDecoding, choosesAHubMessageByIndexAndReadsItsLastTextBlock) {
    const V8Value seven = message("assistant", {{"index", integer(7)}, {"text", str("from seven?")}});
    // This index is a double and the one above an integer; they must compare as the same number
    // for the tie to arise.
    const V8Value laterSeven = message("human", {{"index", num(7)}, {"text", str("later seven")}});
    const V8Value three = message("assistant", {{"index", integer(3)}, {"text", str("three?")}});
    const V8Value noIndexA = message("human");
    const V8Value noIndexB = message("assistant", {{"text", str("last?")}});
    // Both the message's own text and its first block end in a question mark, so the expected
    // false can come just from the empty second block. The tool block after it holds no text and
    // is stepped over.
    const V8Value blocks = message("assistant", {{"text", str("own?")},
                                                 {"content", arr({obj({{"type", str("text")}, {"text", str("first?")}}),
                                                                  obj({{"type", str("text")}, {"text", str("")}}),
                                                                  obj({{"type", str("tool_use")}})})}});
    const V8Value noTextBlock = message("assistant", {{"text", str("own?")}, {"content", arr({obj({{"type", str("image")}})})}});
    struct Case {
        const char* name;
        V8Value::Elements messages;
        MessageRole role;
        bool question;
    };
    // Position decides between equal indexes and when no index is given; otherwise the larger
    // index wins, as with 7 listed before 3.
    const Case cases[] = {
        {"the largest index over a later smaller one", {seven, three}, MessageRole::assistant, true},
        {"the later of two equal indexes", {seven, laterSeven}, MessageRole::human, false},
        {"the last message when none has an index", {noIndexA, noIndexB}, MessageRole::assistant, true},
        {"the last text block, even when empty", {blocks}, MessageRole::assistant, false},
        {"its own text without a text block", {noTextBlock}, MessageRole::assistant, true},
        {"no message", {}, MessageRole::other, false},
    };
    for (const Case& c : cases) {
        const auto hub = ReactQueryNavigator::decodeHub(hubQuery(c.messages));
        ASSERT_TRUE(hub) << c.name;
        EXPECT_EQ(hub->role, c.role) << c.name;
        EXPECT_EQ(hub->endsWithQuestion, c.question) << c.name;
        // None of these messages carries a stop reason, yet the transcript is complete, unlike an
        // assistant reply in a tree query.
        EXPECT_TRUE(hub->complete) << c.name;
        EXPECT_EQ(hub->id, "h1");
        EXPECT_EQ(hub->kind, Transcript::Kind::hub);
    }
    // Versions 1 and 2 are accepted, also as a double, while 3 and the string "2" are refused. The
    // last two lines keep version 2 and fail on the short key and the absent `treeSize`.
    EXPECT_TRUE(ReactQueryNavigator::decodeHub(hubQuery({}, num(2.0))));
    EXPECT_TRUE(ReactQueryNavigator::decodeHub(hubQuery({}, integer(1))));
    EXPECT_FALSE(ReactQueryNavigator::decodeHub(hubQuery({}, integer(3))));
    EXPECT_FALSE(ReactQueryNavigator::decodeHub(hubQuery({}, str("2"))));
    EXPECT_FALSE(ReactQueryNavigator::decodeHub(hubQuery({}, integer(2), 2)));
    EXPECT_FALSE(ReactQueryNavigator::decodeHub(hubQuery({}, integer(2), 3, false)));
}

TEST(ReactQueryDecoding, readsStoreRecordsOfEachProduct) {
    // The leaf id names the first message and not the last, so taking the last one by mistake
    // would yield the user's role.
    const V8Value chatTree = obj({{"uuid", str("s1")},
                                  {"name", str("Stored")},
                                  {"current_leaf_message_uuid", str("m1")},
                                  {"chat_messages", arr({message("assistant", {{"uuid", str("m1")}, {"text", str("leaf?")}}),
                                                         message("human", {{"uuid", str("m2")}})})}});
    // Passing nullopt leaves the product entry out altogether. The default id equals the uuid
    // inside `chatTree`; another id creates a mismatch.
    const auto record = [](V8Value tree, std::optional<std::string> product, std::string id = "s1") {
        V8Value::Entries entries{{"conversationUuid", str(std::move(id))}, {"tree", std::move(tree)}, {"fetchedAt", num(2000)}};
        if (product) entries.push_back({"product", str(*product)});
        return obj(std::move(entries));
    };
    // A record without a product is decoded as a chat.
    const auto chat = ReactQueryNavigator::decodeStoreRecord(record(chatTree, std::nullopt));
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->kind, Transcript::Kind::store);
    EXPECT_EQ(chat->title, "Stored");
    EXPECT_EQ(chat->role, MessageRole::assistant);  // the leaf, not the last message
    EXPECT_TRUE(chat->endsWithQuestion);
    EXPECT_EQ(chat->dataUpdatedAt, 2000.0);
    EXPECT_FALSE(chat->putAway);

    // This tree has no uuid to compare with the record's id and is still accepted. Being temporary
    // is enough to put it away.
    const V8Value archived = obj({{"chat_messages", arr({})}, {"is_temporary", boolean(true)}});
    EXPECT_TRUE(ReactQueryNavigator::decodeStoreRecord(record(archived, "chat"))->putAway);
    const V8Value hubTree = obj({{"v", integer(1)}, {"messages", arr({message("human")})}, {"treeSize", integer(1)}});
    const auto hub = ReactQueryNavigator::decodeStoreRecord(record(hubTree, "hub"));
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->role, MessageRole::human);
    // A hub tree carries no name here, and the title is then empty.
    EXPECT_EQ(hub->title, "");

    // Refused in turn: an unknown product, an id that differs from the tree's uuid, an empty id, a
    // chat tree labelled as hub, a hub tree without `treeSize`, and a record without a tree.
    EXPECT_FALSE(ReactQueryNavigator::decodeStoreRecord(record(chatTree, "code")));
    EXPECT_FALSE(ReactQueryNavigator::decodeStoreRecord(record(chatTree, std::nullopt, "other")));
    EXPECT_FALSE(ReactQueryNavigator::decodeStoreRecord(record(chatTree, std::nullopt, "")));
    EXPECT_FALSE(ReactQueryNavigator::decodeStoreRecord(record(chatTree, "hub")));
    EXPECT_FALSE(ReactQueryNavigator::decodeStoreRecord(record(obj({{"v", integer(1)}, {"messages", arr({})}}), "hub")));
    EXPECT_FALSE(ReactQueryNavigator::decodeStoreRecord(obj({{"conversationUuid", str("s1")}})));
}

TEST(ReactQueryDecoding, readsChatListRowsFromPagesAndTheDataList) {
    const auto item = [](std::string uuid, V8Value::Entries more) {
        V8Value::Entries entries{{"uuid", str(std::move(uuid))}};
        entries.insert(entries.end(), more.begin(), more.end());
        return obj(std::move(entries));
    };
    // Rows come from two places, the lists inside `pages` and the plain `data` list. The entry
    // with an empty uuid, the string among the rows and the string among the pages are dropped
    // without losing their neighbours, which leaves a, b and c in that order.
    const V8Value query = obj(
        {{"queryKey", arr({str("chat_conversation_list")})},
         {"state", obj({{"data", obj({{"pages", arr({obj({{"data", arr({item("a", {{"name", str("A")},
                                                                                   {"live_status", str("running")},
                                                                                   {"needs_input", boolean(true)},
                                                                                   {"needs_input_kind", str("question")},
                                                                                   {"workspace_session_id", str("local_w1")},
                                                                                   {"session_id", str("w1")}}),
                                                                              item("", {}), str("not a row")})}}),
                                                     str("not a page")})},
                                      {"data", arr({item("b", {{"live_status", str("Running")},
                                                               {"needs_input", boolean(true)},
                                                               {"needs_input_kind", str("tool")},
                                                               {"session_id", str("local_")},
                                                               {"is_archived", boolean(true)},
                                                               {"updated_at", str("2025-01-31T09:05:00.5Z")}}),
                                                    item("c", {{"needs_input", boolean(false)}, {"needs_input_kind", str("question")}})})}})},
                        {"dataUpdatedAt", integer(42)}})}});
    const std::vector<ReactQueryNavigator::ListRow> rows = ReactQueryNavigator::listRows(query);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, "a");
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_TRUE(rows[0].isRunning);
    // The kind is read just when input is needed: "question" gives a question, "tool" a permission
    // prompt, and row c, with `needs_input` false, gives nothing despite its kind.
    EXPECT_EQ(rows[0].awaitingInput, PromptKind::question);
    // "local_w1" loses its prefix and then equals "w1", so the two fields yield one id. In row b
    // the bare prefix leaves an empty id, which is not kept.
    EXPECT_EQ(rows[0].linkedSessionIds, std::vector<std::string>{"w1"});
    EXPECT_EQ(rows[0].snapshotAt, 42.0);
    EXPECT_EQ(rows[1].id, "b");
    // The status is matched with its case, so "Running" does not count as running.
    EXPECT_FALSE(rows[1].isRunning);
    EXPECT_TRUE(rows[1].isArchived);
    EXPECT_EQ(rows[1].awaitingInput, PromptKind::permission);
    EXPECT_TRUE(rows[1].linkedSessionIds.empty());
    EXPECT_EQ(rows[1].updatedAt, at("2025-01-31T09:05:00Z") + std::chrono::milliseconds(500));
    EXPECT_EQ(rows[2].awaitingInput, std::nullopt);
    EXPECT_TRUE(ReactQueryNavigator::listRows(obj({{"state", arr({})}})).empty());
    const auto noTime = ReactQueryNavigator::listRows(obj({{"state", obj({{"data", obj({{"data", arr({item("x", {})})}})}})}}));
    ASSERT_EQ(noTime.size(), 1u);
    // Negative infinity orders a list without a fetch time before any list with a finite one, with
    // no special case in the comparison.
    EXPECT_EQ(noTime[0].snapshotAt, -std::numeric_limits<double>::infinity());
}
