/*
 * Runs the rule's functions over hook payloads alone, then over a card kept in a session map. The
 * payload test settles which hooks count as local terminal runs, as the desktop app, or as
 * neither. The card tests let such hooks change card "s1" in place: a terminal hook claims it, an
 * app hook may mark it only while it is unclaimed, and a daemon reading strips its terminal
 * coordinates. What one call stores on the card decides what a later one may do.
 */
#include "TorvelCore/Codex/CodexTerminalRule.h"

#include "TorvelCoreTests/Session/HookReducerFixture.h"

using torvel::HookEvent;
using torvel::JSON;
using torvel::SessionSnapshot;
using torvel::TimePoint;
using torvel::TorvelClock;
using torvel::testing::reducerEpoch;
using torvel::testing::hookEvent;
namespace Rule = torvel::CodexTerminalRule;

namespace {

// Named after the rule it tests, so it lives outside the namespace that holds the rule.
class CodexTerminalRule : public ::testing::Test {
protected:
    TimePoint now = reducerEpoch;
    // The clock reads now through the fixture, so it follows later changes to that field and must
    // not outlive the fixture.
    TorvelClock clock{[this] { return now; }};
    std::map<std::string, SessionSnapshot> sessions;

    // An existing "s1" is overwritten, which gives each case of a loop a fresh card without
    // clearing the map.
    SessionSnapshot& mint() {
        sessions.insert_or_assign("s1", SessionSnapshot(now, clock));
        return sessions.at("s1");
    }
    // Needs an earlier mint(), since at() throws when "s1" is absent.
    SessionSnapshot& card() { return sessions.at("s1"); }
};

const JSON localTerminal = {{"_source", "codex"}, {"_codex_hook_host", "terminal"}};

JSON with(JSON base, const JSON& extra) {
    base.update(extra);
    return base;
}

} // namespace

TEST_F(CodexTerminalRule, tellsALocalTerminalRunFromTheDesktopAppAndFromRemoteHosts) {
    struct Case {
        std::string name;
        JSON payload;
        bool appProvenance;
        bool local;
    };
    // The source is compared without regard to case, and a missing host key still counts as a
    // terminal. Host "app" means the desktop app only when the bundle is its own, empty or absent;
    // with "com.googlecode.iterm2" the hook is a local terminal run. A remote host that is blank
    // or not text counts as none.
    const std::vector<Case> cases = {
        {"terminal host", localTerminal, false, true},
        {"no host key", {{"_source", "Codex"}}, false, true},
        {"app host, own bundle", {{"_source", "codex"}, {"_codex_hook_host", "app"}, {"_term_bundle", "com.openai.codex"}},
         true, false},
        {"app host, no bundle", {{"_source", "codex"}, {"_codex_hook_host", "app"}}, true, false},
        {"app host, empty bundle", {{"_source", "codex"}, {"_codex_hook_host", "app"}, {"_term_bundle", ""}}, true, false},
        {"app host in a terminal's bundle",
         {{"_source", "codex"}, {"_codex_hook_host", "app"}, {"_term_bundle", "com.googlecode.iterm2"}}, false, true},
        {"remote host", with(localTerminal, {{"_remote_host_id", "box"}}), false, false},
        {"blank remote host", with(localTerminal, {{"_remote_host_id", "  "}}), false, true},
        {"remote host not text", with(localTerminal, {{"_remote_host_id", 4}}), false, true},
        {"another agent", {{"_source", "claude"}}, false, false},
        {"source not text", {{"_source", 1}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rule::hasAppProvenance(c.payload), c.appProvenance);
        EXPECT_EQ(Rule::isLocalCodexTerminalHook(c.payload), c.local);
    }
    // A reading of false differs from no reading at all. Text such as "true" gives none, and
    // neither does a real boolean from another agent.
    EXPECT_EQ(Rule::daemonReading(with(localTerminal, {{"_codex_hook_daemon", false}})), false);
    EXPECT_EQ(Rule::daemonReading(with(localTerminal, {{"_codex_hook_daemon", "true"}})), std::nullopt);
    EXPECT_EQ(Rule::daemonReading({{"_source", "claude"}, {"_codex_hook_daemon", true}}), std::nullopt);
}

TEST_F(CodexTerminalRule, aTerminalHookMarksTheCardAndDropsItsTrackedProcess) {
    SessionSnapshot& codex = mint();
    codex.cliPid = 40;
    codex.cliStartTime = now;
    codex.codexAppHookProvenance = true;
    EXPECT_TRUE(Rule::noteHook(hookEvent("PreToolUse", localTerminal), sessions, "s1"));
    EXPECT_TRUE(card().codexTerminalHook);
    EXPECT_FALSE(card().codexAppHookProvenance);
    EXPECT_EQ(card().cliPid, std::nullopt);
    EXPECT_EQ(card().cliStartTime, std::nullopt);

    // An unknown session key gives false, and so does a hook of another agent below.
    EXPECT_FALSE(Rule::noteHook(hookEvent("PreToolUse", localTerminal), sessions, "other"));
    // A pid is put back so that the next hook has something it could wrongly clear.
    card().cliPid = 41;
    EXPECT_FALSE(Rule::noteHook(hookEvent("PreToolUse", {{"_source", "claude"}}), sessions, "s1"));
    EXPECT_EQ(card().cliPid, 41);
}

TEST_F(CodexTerminalRule, marksTheDesktopAppOnlyOnCardsNoTerminalOrDaemonHasClaimed) {
    const HookEvent appHook =
        hookEvent("PreToolUse", {{"_source", "codex"}, {"_codex_hook_host", "app"}, {"_term_bundle", ""}});
    struct Case {
        std::string name;
        bool terminalHook;
        // Three states: a stored false also blocks the app's mark, and only an absent reading
        // leaves the card open to it.
        std::optional<bool> daemon;
        bool marked;
    };
    for (const Case& c : {Case{"unclaimed", false, std::nullopt, true}, Case{"terminal", true, std::nullopt, false},
                          Case{"daemon true", false, true, false}, Case{"daemon false", false, false, false}}) {
        SCOPED_TRACE(c.name);
        SessionSnapshot& codex = mint();
        codex.codexTerminalHook = c.terminalHook;
        codex.codexDaemonHosted = c.daemon;
        // Starts as true so that the change is visible: marking the card sets the bundle and
        // clears this flag, while a refused mark leaves both as they were.
        codex.codexAppBundleIsProcessGuess = true;
        Rule::noteAppHookProvenance(appHook, sessions, "s1");
        EXPECT_EQ(card().codexAppHookProvenance, c.marked);
        EXPECT_EQ(card().termBundleId, c.marked ? std::optional<std::string>("com.openai.codex") : std::nullopt);
        EXPECT_EQ(card().codexAppBundleIsProcessGuess, !c.marked);
    }
}

TEST_F(CodexTerminalRule, aDaemonHostedCardForgetsEveryTerminalCoordinateAgainAndAgain) {
    SessionSnapshot& codex = mint();
    auto giveCoordinates = [this] {
        SessionSnapshot& s = card();
        s.ttyPath = "/dev/pts/2";
        s.tmuxPane = "%4";
        s.termApp = "tmux";
        s.termBundleId = "com.example.term";
        s.supersetPaneId = "p";
        s.capturedEnvironment = {{"TMUX", "t"}};
        // This environment is kept when the coordinates go, unlike the captured one, so the check
        // below still finds its single entry.
        s.inheritedEnvironment = {{"PATH", "/bin"}};
        s.codexAppBundleIsProcessGuess = true;
    };
    codex.cwd = "/work/app";
    giveCoordinates();

    EXPECT_TRUE(Rule::noteDaemonReading(
        hookEvent("PreToolUse", with(localTerminal, {{"_codex_hook_daemon", true}})), sessions, "s1"));
    EXPECT_EQ(card().codexDaemonHosted, true);
    EXPECT_EQ(card().ttyPath, std::nullopt);
    EXPECT_EQ(card().tmuxPane, std::nullopt);
    EXPECT_EQ(card().termApp, std::nullopt);
    EXPECT_EQ(card().termBundleId, std::nullopt);
    EXPECT_EQ(card().supersetPaneId, std::nullopt);
    EXPECT_TRUE(card().capturedEnvironment.empty());
    EXPECT_FALSE(card().codexAppBundleIsProcessGuess);
    EXPECT_EQ(card().inheritedEnvironment.size(), 1u);
    EXPECT_EQ(card().cwd, "/work/app");

    // Without a reading the earlier one stands, and coordinates that came back go again.
    giveCoordinates();
    // The hook carries no reading, yet the call returns true and clears the card because the
    // stored reading is still true.
    EXPECT_TRUE(Rule::noteDaemonReading(hookEvent("PreToolUse", localTerminal), sessions, "s1"));
    EXPECT_EQ(card().ttyPath, std::nullopt);

    // A reading of false is stored and forgets nothing.
    giveCoordinates();
    EXPECT_FALSE(Rule::noteDaemonReading(
        hookEvent("PreToolUse", with(localTerminal, {{"_codex_hook_daemon", false}})), sessions, "s1"));
    EXPECT_EQ(card().codexDaemonHosted, false);
    EXPECT_EQ(card().ttyPath, "/dev/pts/2");

    // Only local terminal hooks are read.
    EXPECT_FALSE(Rule::noteDaemonReading(
        hookEvent("PreToolUse", with(localTerminal, {{"_codex_hook_daemon", true}, {"_remote_host_id", "box"}})),
        sessions, "s1"));
    // The remote hook said true, so a stored false proves that its reading was not taken.
    EXPECT_EQ(card().codexDaemonHosted, false);
}
