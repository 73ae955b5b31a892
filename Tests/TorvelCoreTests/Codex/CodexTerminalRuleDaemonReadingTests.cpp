/*
 * Checks how a hook event gains a daemon reading from a predicate that is asked about the pid in
 * its payload. The table test records each pid handed over, so it sees both whether the predicate
 * was asked and whether the event was stamped. The other tests look at the returned event when it
 * is rebuilt from the new payload, and when that payload cannot be written.
 */
#include "TorvelCore/Codex/CodexTerminalRule.h"

#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using torvel::HookEvent;
using torvel::JSON;
using torvel::testing::hookEvent;
namespace Rule = torvel::CodexTerminalRule;

namespace {

const JSON localTerminal = {{"_source", "codex"}, {"_codex_hook_host", "terminal"}, {"session_id", "t1"}};

// The base is taken by value, so the shared constant stays unchanged; a key in extra replaces the
// same key in the base.
JSON with(JSON base, const JSON& extra) {
    base.update(extra);
    return base;
}

} // namespace

TEST(CodexTerminalRuleDaemonReading, addsTheAppsReadingOnlyToLocalTerminalHooksWithoutOne) {
    struct Case {
        std::string name;
        JSON payload;
        // Rows that expect no question still answer true, so a rule that asked anyway would also
        // stamp the event and fail both checks.
        bool predicateAnswer;
        std::optional<std::int32_t> askedPid;  // the pid the predicate must be asked about, if at all
        bool stamped;
    };
    // A usable pid is a whole number from 1 to 2147483647: 77.0 is asked about as 77, while 0, -5,
    // 42.5, 2147483648 and "4242" are not asked about. A reading already in the payload prevents
    // the question, even the text "yes".
    const std::vector<Case> cases = {
        {"daemon host", with(localTerminal, {{"_ppid", 4242}}), true, 4242, true},
        {"not the daemon", with(localTerminal, {{"_ppid", 4242}}), false, 4242, false},
        {"largest pid", with(localTerminal, {{"_ppid", 2147483647}}), true, 2147483647, true},
        {"whole number written as a float", with(localTerminal, {{"_ppid", 77.0}}), true, 77, true},
        {"bridge said false", with(localTerminal, {{"_ppid", 4242}, {"_codex_hook_daemon", false}}), true,
         std::nullopt, false},
        {"bridge said true", with(localTerminal, {{"_ppid", 4242}, {"_codex_hook_daemon", true}}), true,
         std::nullopt, false},
        {"reading of another type", with(localTerminal, {{"_ppid", 4242}, {"_codex_hook_daemon", "yes"}}), true,
         std::nullopt, false},
        {"no ppid", localTerminal, true, std::nullopt, false},
        {"ppid zero", with(localTerminal, {{"_ppid", 0}}), true, std::nullopt, false},
        {"negative ppid", with(localTerminal, {{"_ppid", -5}}), true, std::nullopt, false},
        {"ppid beyond 32 bits", with(localTerminal, {{"_ppid", 2147483648LL}}), true, std::nullopt, false},
        {"ppid as text", with(localTerminal, {{"_ppid", "4242"}}), true, std::nullopt, false},
        {"fractional ppid", with(localTerminal, {{"_ppid", 42.5}}), true, std::nullopt, false},
        {"remote host", with(localTerminal, {{"_ppid", 4242}, {"_remote_host_id", "box"}}), true, std::nullopt, false},
        {"desktop app", {{"_source", "codex"}, {"_codex_hook_host", "app"}, {"_ppid", 4242}}, true, std::nullopt,
         false},
        {"another agent", {{"_source", "claude"}, {"_ppid", 4242}}, true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HookEvent event = hookEvent("PreToolUse", c.payload);
        // A vector rather than a single value, so that a second question for the same event would
        // show.
        std::vector<std::int32_t> asked;
        const HookEvent result = Rule::withHostDaemonReading(event, [&](std::int32_t pid) {
            asked.push_back(pid);
            return c.predicateAnswer;
        });
        EXPECT_EQ(asked, c.askedPid ? std::vector<std::int32_t>{*c.askedPid} : std::vector<std::int32_t>{});
        if (c.stamped) {
            // A stamp adds exactly one key. A predicate answer of false leaves the payload alone
            // instead of storing false.
            EXPECT_EQ(result.rawJSON, with(event.rawJSON, {{"_codex_hook_daemon", true}}));
        } else {
            EXPECT_EQ(result.rawJSON, event.rawJSON);
        }
    }
}

TEST(CodexTerminalRuleDaemonReading, theRewrittenEventIsParsedAgainFromItsPayload) {
    const HookEvent event = hookEvent("PermissionRequest", with(localTerminal, {{"_ppid", 9}, {"tool_name", "Bash"}}));
    const HookEvent result = Rule::withHostDaemonReading(event, [](std::int32_t) { return true; });
    EXPECT_EQ(result.eventName, "PermissionRequest");
    EXPECT_EQ(result.sessionId, std::optional<std::string>("t1"));
    EXPECT_EQ(result.toolName, std::optional<std::string>("Bash"));
    EXPECT_EQ(Rule::daemonReading(result.rawJSON), std::optional<bool>(true));
}

TEST(CodexTerminalRuleDaemonReading, aPayloadThatCannotBeWrittenBackLeavesTheEventAsItWas) {
    // Text holding a byte that is not UTF-8 cannot be written back as JSON.
    HookEvent event = hookEvent("PreToolUse", with(localTerminal, {{"_ppid", 9}}));
    // The pid is valid and the predicate says yes, so the failed write is all that can keep the
    // stamp away.
    event.rawJSON["cwd"] = std::string("/tmp/\xff");
    const HookEvent result = Rule::withHostDaemonReading(event, [](std::int32_t) { return true; });
    EXPECT_EQ(result.rawJSON, event.rawJSON);
}
