/*
 * Checks how a background task id is found in the output of a tool call. The first tests call the
 * engine's two text readers directly: strings, which collects the texts inside a JSON value, and
 * taskId, which finds an id in prose. The last test runs whole payloads through HookEvent::make
 * and StatusEngine::apply on a new snapshot, then looks at the background tasks left there. That
 * path shows how the readers combine: a structured field is tried first, and prose counts only for
 * shell tools.
 */
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// The clock and the snapshot both start from this one instant, so no result depends on the time at
// which the test runs.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// What the ledger learns from one tool result on a fresh card: the readers of the response are
// seen through the background id they find and whether it came from a structured field.
std::vector<BackgroundTask> ledgerAfterResult(JSON payload) {
    const TorvelClock clock([] { return t0; });
    const StatusEngine engine(clock, StatusConstants::standard());
    SessionSnapshot snapshot(t0, clock);
    // The payload is a by-value copy, so these writes leave the caller's case table alone. They
    // give each case the same event, session and tool use, which leaves the tool name and the
    // response as the only differences.
    payload["hook_event_name"] = "PostToolUse";
    payload["session_id"] = "s1";
    payload["tool_use_id"] = "toolu_1";
    const std::optional<HookEvent> event = HookEvent::make(payload.dump());
    // An empty ledger is also the right answer for many cases, so a payload that fails to parse
    // has to be reported here or it would pass as "no id". ADD_FAILURE is used because the ASSERT
    // macros return void and cannot appear in a function that returns a value.
    if (!event) {
        ADD_FAILURE() << "payload did not parse";
        return {};
    }
    engine.apply(StatusInput::hook(*event), snapshot);
    return snapshot.backgroundTasks;
}

std::optional<std::string> learnedId(const std::vector<BackgroundTask>& ledger) {
    // An empty ledger, one with several tasks and a single task without an id all give nullopt, so
    // a caller that cares about the difference must also look at the ledger's size.
    if (ledger.size() != 1) return std::nullopt;
    return ledger.front().backgroundTaskId;
}

} // namespace

TEST(ToolResponse, stringsReadsTextsDownToThreeLevelsBelowTheContainer) {
    // Counting from the container, "top" is at level 1, the empty string at 2, "third" and
    // "second" at 3, "fourth" at 4 and "too deep" at 5. Levels 1 to 3 are read. The empty string
    // is kept, while numbers, booleans and null are skipped.
    const JSON value = JSON::parse(R"({
        "a": "top",
        "b": {"c": {"d": "third", "e": {"f": "fourth"}}},
        "g": [1, true, null, "", ["second", [["too deep"]]]]
    })");
    // Object keys are visited in sorted order.
    EXPECT_EQ(StatusEngine::strings(&value, 0), (std::vector<std::string>{"top", "third", "", "second"}));
    // The second argument is the level already reached. Starting at 3 puts the object's members at
    // level 4, past the limit, while a bare text passed at level 3 is still read, as the padded
    // one below shows.
    EXPECT_EQ(StatusEngine::strings(&value, 3), std::vector<std::string>{});
    EXPECT_EQ(StatusEngine::strings(nullptr, 0), std::vector<std::string>{});

    const JSON text = "  padded  ";
    EXPECT_EQ(StatusEngine::strings(&text, 3), std::vector<std::string>{"  padded  "});
    EXPECT_EQ(StatusEngine::strings(&text, 4), std::vector<std::string>{});
    const JSON number = 42;
    EXPECT_EQ(StatusEngine::strings(&number, 0), std::vector<std::string>{});
}

TEST(ToolResponse, taskIdReadsTheBackgroundLaunchPhrases) {
    struct Case {
        std::string text;
        std::optional<std::string> id;
    };
    // An id may hold letters, digits, "_" and "-", so the full stop in "bash_1-x." ends it. The
    // parenthesised phrase also needs ")" directly after the id. A hex escape swallows every hex
    // digit that follows it, so the raw bytes here work only because the next character is "r",
    // "x", "g" or the end of the text.
    const std::vector<Case> cases{
        {"Command running in background with ID: bash_1-x.", "bash_1-x"},
        {"running in background with ID:abc", "abc"},
        {"RUNNING IN BACKGROUND WITH id:\n\t Z9", "Z9"},
        {"running in the background with ID: abc", std::nullopt},
        {"running in background with ID: ", std::nullopt},
        {"running in background with ID: .abc", std::nullopt},
        {"Command was moved to the background (ID: q_7)", "q_7"},
        {"Moved To The Background (id:Q7)", "Q7"},
        {"moved to the background (ID: q_7", std::nullopt},
        {"moved to the background (ID: q_7 )", std::nullopt},
        // The first pattern wins even when the second comes earlier in the text.
        {"moved to the background (ID: second) then running in background with ID: first", "first"},
        // A failed first sighting does not stop the search.
        {"running in background with ID: ! and running in background with ID: later", "later"},
        {"ids: été running in background with ID: ok", "ok"},
        // Bytes that are not UTF-8 next to the phrase neither hide it nor join it.
        {"\xC3running in background with ID:\xA0x1", std::nullopt},
        {"\xC3running in background with ID: x1\xFF", "x1"},
        {"running in back\xC3\xA9ground with ID: x1", std::nullopt},
        {"running in background with ID:\u00A0x1", "x1"},
        {"running in background with ID:", std::nullopt},
        {"running in", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StatusEngine::taskId(c.text), c.id);
    }
}

TEST(ToolResponse, taskIdStaysSafeOnHugeOutput) {
    // A million characters go into each part of the phrase that can repeat, the white space and
    // the id. The last call has no closing parenthesis, so the match must read everything and
    // still fail without exhausting the stack or time.
    const std::string spaces(1'000'000, ' ');
    const std::string id(1'000'000, 'a');
    EXPECT_EQ(StatusEngine::taskId("running in background with ID:" + spaces + "x1"), "x1");
    EXPECT_EQ(StatusEngine::taskId("running in background with ID: " + id), id);
    EXPECT_EQ(StatusEngine::taskId("moved to the background (ID:" + spaces + id), std::nullopt);
}

TEST(ToolResponse, backgroundIdComesFromTheStructuredFieldThenShellProse) {
    struct Case {
        std::string name;
        JSON payload;
        std::optional<std::string> id;
        // Compared only when an id is expected, so the cases that expect none leave it out.
        bool fromProse = false;
    };
    const std::string prose = "Command running in background with ID: prose_1";
    // Shell names match in any case, as "BASH" shows, and run_command and execute_command count as
    // shells too. The cases three and four levels down follow the depth limit of strings.
    const std::vector<Case> cases{
        {"structured field, trimmed", {{"tool_name", "Read"}, {"tool_response", {{"backgroundTaskId", " task_9 "}}}},
         "task_9", false},
        {"structured field beats prose",
         {{"tool_name", "Bash"}, {"tool_response", {{"backgroundTaskId", "task_9"}, {"stdout", prose}}}}, "task_9",
         false},
        {"structured field in a later container",
         {{"tool_name", "Bash"}, {"tool_response", prose}, {"output", {{"backgroundTaskId", "task_9"}}}}, "task_9",
         false},
        {"blank field: a shell falls back to prose",
         {{"tool_name", "BASH"}, {"tool_response", {{"backgroundTaskId", "  "}, {"stdout", prose}}}}, "prose_1", true},
        {"blank field: another tool gets nothing",
         {{"tool_name", "Read"}, {"tool_response", {{"backgroundTaskId", "  "}, {"stdout", prose}}}}, std::nullopt},
        {"non-text field is no id", {{"tool_name", "Read"}, {"tool_response", {{"backgroundTaskId", 7}}}},
         std::nullopt},
        {"plain text response", {{"tool_name", "run_command"}, {"tool_response", prose}}, "prose_1", true},
        {"prose under toolResponse", {{"tool_name", "execute_command"}, {"toolResponse", {{"out", prose}}}}, "prose_1",
         true},
        {"prose under response", {{"tool_name", "Bash"}, {"response", {prose}}}, "prose_1", true},
        {"prose without a tool name", {{"tool_response", prose}}, std::nullopt},
        {"prose of a non-shell tool", {{"tool_name", "Task"}, {"tool_response", prose}}, std::nullopt},
        {"prose three levels down",
         {{"tool_name", "Bash"}, {"tool_response", {{"a", {{"b", {{"c", prose}}}}}}}}, "prose_1", true},
        {"prose four levels down",
         {{"tool_name", "Bash"}, {"tool_response", {{"a", {{"b", {{"c", {{"d", prose}}}}}}}}}}, std::nullopt},
        {"numbers and booleans are not text", {{"tool_name", "Bash"}, {"tool_response", {{"n", 12}, {"b", true}}}},
         std::nullopt},
        // The containers' texts are joined in key order with a newline, which the phrase's
        // white space spans: the id only follows the phrase when "output" is read after.
        {"containers joined in key order",
         {{"tool_name", "Bash"}, {"tool_response", {{"stdout", "running in background with ID:"}}}, {"output", "j_1"}},
         "j_1", true},
        {"containers in the other order",
         {{"tool_name", "Bash"}, {"tool_response", {{"stdout", "j_1"}}}, {"output", "running in background with ID:"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BackgroundTask> ledger = ledgerAfterResult(c.payload);
        EXPECT_EQ(learnedId(ledger), c.id);
        if (c.id) {
            // A failed EXPECT above does not stop the loop, and front() on an empty vector is
            // undefined, so the size must be asserted before the task is read.
            ASSERT_EQ(ledger.size(), 1u);
            EXPECT_EQ(ledger.front().mintedFromPromotionProse, c.fromProse);
        } else {
            // learnedId also returns nullopt for a task recorded without an id, so the ledger
            // itself must be seen to be empty.
            EXPECT_TRUE(ledger.empty());
        }
    }
}
