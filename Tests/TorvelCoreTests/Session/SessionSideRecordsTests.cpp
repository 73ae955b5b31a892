/*
 * Checks the small records that hang off a session: subagent states, chat messages, tool history
 * entries and questions read from a hook payload. The first three are built directly and compared,
 * which shows which times they read from the clock and that an id is part of what makes two items
 * different. The question is read in two steps, from raw JSON to a HookEvent and from there to a
 * QuestionPayload.
 */
#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Session/SubagentState.h"
#include "TorvelCore/Session/ToolHistoryEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

// The order of the readings matters as well as their number: start time, last activity, last
// event. Reading once and sharing the value would make all three equal and fail.
TEST(SubagentState, startsWorkingWithEachTimeFromItsOwnClockReading) {
    const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);
    int readings = 0;
    // The counter goes up after its value is used, so the first reading gives base itself and the
    // third gives base plus two seconds.
    const TorvelClock ticking([&] { return addingSeconds(base, readings++); });

    SubagentState state("a1", "Explore", ticking);
    EXPECT_EQ(state.agentId, "a1");
    EXPECT_EQ(state.agentType, "Explore");
    EXPECT_EQ(state.status, AgentActivity::working);
    EXPECT_EQ(state.currentTool, std::nullopt);
    EXPECT_EQ(state.toolDescription, std::nullopt);
    EXPECT_EQ(readings, 3);
    EXPECT_EQ(state.startTime, base);
    EXPECT_EQ(state.lastActivity, addingSeconds(base, 1));
    EXPECT_EQ(state.lastEventAt, addingSeconds(base, 2));

    const TorvelClock fixed([&] { return base; });
    SubagentState steady("a2", "Plan", fixed);
    EXPECT_EQ(steady.startTime, base);
    EXPECT_EQ(steady.lastActivity, base);
    EXPECT_EQ(steady.lastEventAt, base);

    const TimePoint later = addingSeconds(base, 90);
    // Comparing against a changed copy proves that recordEvent moves these two times and leaves
    // the start time, status and the other compared fields alone.
    SubagentState expected = steady;
    expected.lastActivity = later;
    expected.lastEventAt = later;
    steady.recordEvent(later);
    EXPECT_EQ(steady, expected);
}

// The id is given at construction and copied along with the message, so a copy equals its original
// while a second message with the same text does not. Text and isUser count in the comparison as
// well.
TEST(ChatMessage, isAnItemOfItsOwnEvenWithTheSameText) {
    const ChatMessage first(true, "hello");
    const ChatMessage second(true, "hello");
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);

    const ChatMessage copy = first;
    EXPECT_EQ(copy, first);
    ChatMessage changed = first;
    changed.text = "hello!";
    EXPECT_NE(changed, first);
    // Goes back to the original first, so that isUser is the only difference in the last check.
    changed = first;
    changed.isUser = false;
    EXPECT_NE(changed, first);
}

// Two calls of the same tool with the same text at the same moment must stay two entries, and only
// the id can tell them apart.
TEST(SessionSideRecords, toolHistoryEntriesAreDistinctItems) {
    const TimePoint at = timePointFromSecondsSince1970(1'700'000'000);
    const ToolHistoryEntry first("Bash", std::string("ls"), at, true);
    const ToolHistoryEntry second("Bash", std::string("ls"), at, true);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.agentType, std::nullopt);
    EXPECT_EQ(first.tool, "Bash");
    EXPECT_EQ(first.description, "ls");
    EXPECT_EQ(first.timestamp, at);
    EXPECT_TRUE(first.success);

    const ToolHistoryEntry attributed("Read", std::nullopt, at, false, std::string("Explore"));
    EXPECT_EQ(attributed.agentType, "Explore");
    EXPECT_EQ(attributed.description, std::nullopt);
    EXPECT_FALSE(attributed.success);
}

TEST(QuestionPayload, readsTheQuestionAtTheTopOfThePayload) {
    using Options = std::optional<std::vector<std::string>>;
    // An expected question of nullopt means that no payload at all may come back, not a payload
    // with an empty question.
    struct Case {
        const char* name;
        const char* payload;
        std::optional<std::string> question;
        Options options;
    };
    // Options are taken whole or not at all: the number in ["a",2,"b"] discards the list instead
    // of leaving "a" and "b". An empty list stays an empty list, which differs from having no
    // options. A bad option list does not cost the question, but a question that is missing or no
    // string costs the whole payload.
    const Case cases[] = {
        {"question and options", R"({"hook_event_name":"X","question":"Proceed?","options":["Yes","No"]})",
         "Proceed?", Options{{"Yes", "No"}}},
        {"the question is kept as sent", R"({"hook_event_name":"X","question":" "})", " ", std::nullopt},
        {"an empty options list", R"({"hook_event_name":"X","question":"Q","options":[]})", "Q",
         Options{std::vector<std::string>{}}},
        {"a number among the options", R"({"hook_event_name":"X","question":"Q","options":["a",2,"b"]})", "Q",
         std::nullopt},
        {"options that are no list", R"({"hook_event_name":"X","question":"Q","options":"a,b"})", "Q",
         std::nullopt},
        {"a numeric question", R"({"hook_event_name":"X","question":3,"options":["a"]})", std::nullopt,
         std::nullopt},
        {"no question", R"({"hook_event_name":"X","options":["a"]})", std::nullopt, std::nullopt},
        {"a question in the tool input only",
         R"({"hook_event_name":"PreToolUse","tool_input":{"question":"Q","options":["a"]}})", std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HookEvent> event = HookEvent::make(c.payload);
        ASSERT_TRUE(event.has_value());
        const std::optional<QuestionPayload> payload = QuestionPayload::from(*event);
        // This has to be an assert, since the comparison below dereferences the expected question
        // and may do so only when both sides have a value.
        ASSERT_EQ(payload.has_value(), c.question.has_value());
        if (!payload) continue;
        EXPECT_EQ(*payload, QuestionPayload(*c.question, c.options, std::nullopt, std::nullopt, false));
    }
}
