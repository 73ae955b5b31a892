/*
 * Checks that the result of a shell-kill tool call strikes tasks off a card's background ledger.
 * Each case goes through the real path: a hook payload is parsed from text by HookEvent::make,
 * wrapped as a StatusInput and applied by the engine to a snapshot, whose ledger is then read
 * back. One table test varies the tool name, the response and the ids it mentions, and a second
 * test looks at the status the card is left in.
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

const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

BackgroundTask task(std::string toolUseId, std::optional<std::string> backgroundId) {
    return BackgroundTask(std::move(toolUseId), std::move(backgroundId), "background task", t0, false, false, false);
}

// The tool-use ids left in the ledger after one tool result.
std::vector<std::string> ledgerAfterKill(std::vector<BackgroundTask> ledger, const std::string& tool,
                                         const JSON& response) {
    // The clock stands still at the instant the tasks carry, so no time passes that could age a
    // task out of the ledger.
    const TorvelClock clock([] { return t0; });
    const StatusEngine engine(clock, StatusConstants::standard());
    SessionSnapshot snapshot(t0, clock);
    snapshot.backgroundTasks = std::move(ledger);
    JSON payload{{"hook_event_name", "PostToolUse"}, {"session_id", "s1"}, {"tool_name", tool},
                 {"tool_use_id", "toolu_kill"}};
    // A null response leaves the key out of the payload altogether, so the case without a response
    // differs from the one with an empty text.
    if (!response.is_null()) payload["tool_response"] = response;
    const std::optional<HookEvent> event = HookEvent::make(payload.dump());
    if (!event) {
        ADD_FAILURE() << "payload did not parse";
        return {};
    }
    engine.apply(StatusInput::hook(*event), snapshot);
    std::vector<std::string> left;
    for (const BackgroundTask& kept : snapshot.backgroundTasks) left.push_back(kept.toolUseId);
    return left;
}

} // namespace

TEST(ShellKill, killResultRemovesEveryLedgerTaskItNames) {
    const std::vector<BackgroundTask> ledger{task("toolu_1", "bash_1"), task("toolu_2", "bash_2"),
                                             task("toolu_3", std::nullopt)};
    struct Case {
        std::string name;
        std::string tool;
        JSON response;
        std::vector<std::string> left;
    };
    // Either id of a task is enough, matched as plain text inside the response: "killed bash_12"
    // contains bash_1, so toolu_1 goes, while bash_2 does not occur in it and toolu_2 stays. The
    // tool name is looser, since letter case and an underscore do not matter, but Bash and plain
    // kill do not pass.
    const std::vector<Case> cases{
        {"background id", "KillShell", {{"message", "Successfully killed shell: bash_2"}},
         {"toolu_1", "toolu_3"}},
        {"other spellings", "KILLBASH", "killed bash_2", {"toolu_1", "toolu_3"}},
        {"snake case", "kill_shell", {{"ids", {"bash_1", "toolu_3"}}}, {"toolu_2"}},
        {"tool-use id", "killshell", "stopped toolu_3", {"toolu_1", "toolu_2"}},
        {"a substring counts", "KillShell", "killed bash_12", {"toolu_2", "toolu_3"}},
        {"ids are compared case-sensitively", "KillShell", "killed BASH_2", {"toolu_1", "toolu_2", "toolu_3"}},
        {"not a kill tool", "Bash", "killed bash_2", {"toolu_1", "toolu_2", "toolu_3"}},
        {"another kill-like name", "kill", "killed bash_2", {"toolu_1", "toolu_2", "toolu_3"}},
        {"no response", "KillShell", nullptr, {"toolu_1", "toolu_2", "toolu_3"}},
        {"empty response", "KillShell", "", {"toolu_1", "toolu_2", "toolu_3"}},
        {"names nothing held", "KillShell", "killed bash_9", {"toolu_1", "toolu_2", "toolu_3"}},
        {"too deep to read", "KillShell", {{"a", {{"b", {{"c", {{"d", "killed bash_2"}}}}}}}},
         {"toolu_1", "toolu_2", "toolu_3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ledgerAfterKill(ledger, c.tool, c.response), c.left);
    }
    EXPECT_EQ(ledgerAfterKill({}, "KillShell", "killed bash_2"), std::vector<std::string>{});
    // A restored entry without ids is not named by every kill.
    EXPECT_EQ(ledgerAfterKill({task("", ""), task("toolu_1", "bash_1")}, "KillShell", "killed bash_1"),
              std::vector<std::string>{""});
}

TEST(ShellKill, killOnABackgroundCardLeavesItWorking) {
    // The kill's own event has already moved the card to working, so the settle rule has nothing
    // to flare.
    const TorvelClock clock([] { return t0; });
    const StatusEngine engine(clock, StatusConstants::standard());
    SessionSnapshot snapshot(t0, clock);
    snapshot.status = AgentActivity::workingBackground;
    // The kill names the ledger's one entry, so the last background work ends with this event; the
    // card must still not go to rest.
    snapshot.backgroundTasks = {task("toolu_1", "bash_1")};
    const std::optional<HookEvent> event = HookEvent::make(
        R"({"hook_event_name":"PostToolUse","session_id":"s1","tool_name":"KillShell","tool_response":"killed bash_1"})");
    // Stops the test here if parsing failed, because the next line dereferences the event.
    ASSERT_TRUE(event);
    engine.apply(StatusInput::hook(*event), snapshot);
    EXPECT_TRUE(snapshot.backgroundTasks.empty());
    EXPECT_EQ(snapshot.status, AgentActivity::working);
    EXPECT_EQ(snapshot.flareEvidence, std::nullopt);
}
