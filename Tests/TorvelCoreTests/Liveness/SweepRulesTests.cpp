/*
 * Pins down, mostly through tables of cases, when a sweep may drop a session card, signal a
 * leftover agent process or reap a background task. Most tests start from one idle card and change
 * a field or two, so a failing row points at the rule that moved. Times, process paths, arguments
 * and the set of running applications are passed in as plain values, so the rows need no live
 * agent. Doubt leads to keeping things: an unreadable path brings no signal, and an unavailable
 * application list brings no removal.
 */
#include "TorvelCore/Liveness/AgentSignatures.h"
#include "TorvelCore/Liveness/IdleSweepRule.h"
#include "TorvelCore/Liveness/OrphanPolicy.h"
#include "TorvelCore/Liveness/SweepRules.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// s is an offset from one fixed instant, so second(599) lies 599 s after second(0) whatever the
// real time is.
TimePoint second(std::int64_t s) { return TimePoint(std::chrono::seconds(1'700'000'000 + s)); }

// The baseline that the idle rule accepts; the tests then change the fields they are about. The
// clock is a function-local static, so it outlives the returned cards, and it stands still at
// second(0).
SessionSnapshot idleCard() {
    static const TorvelClock clock([] { return second(0); });
    SessionSnapshot card(std::nullopt, clock);
    card.status = AgentActivity::idle;
    card.source = "claude";
    return card;
}

} // namespace

// The user's timeout is inclusive and outranks the ten-minute rule: with a timeout of 360, an
// unwatched card gives unwatched at 359 minutes and userTimeout at 360. A timeout of 0 switches
// the user's rule off, so a monitored card stays even after 100000 minutes, while the ten-minute
// rule goes on working. localCodex exempts a card from the ten-minute rule but not from the user's
// timeout. A negative idle time takes nothing.
TEST(IdleSweepRule, takesCardsByTimeoutOrAfterTenUnwatchedMinutes) {
    struct Case {
        std::int64_t timeout;
        std::int64_t minutes;
        bool monitored;
        bool localCodex;
        IdleSweepTake take;
    } cases[] = {
        {360, 359, true, false, IdleSweepTake::none},
        {360, 360, true, false, IdleSweepTake::userTimeout},
        {360, 9, false, false, IdleSweepTake::none},
        {360, 10, false, false, IdleSweepTake::unwatched},
        {360, 359, false, false, IdleSweepTake::unwatched},
        {360, 360, false, false, IdleSweepTake::userTimeout},
        {360, 10, false, true, IdleSweepTake::none},
        {360, 360, false, true, IdleSweepTake::userTimeout},
        {0, 10, false, false, IdleSweepTake::unwatched},
        {0, 100000, true, false, IdleSweepTake::none},
        {0, 100000, false, true, IdleSweepTake::none},
        {360, -5, false, false, IdleSweepTake::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdleSweepRule::candidate(c.timeout, c.minutes, c.monitored, c.localCodex), c.take)
            << "timeout " << c.timeout << " minutes " << c.minutes << " monitored " << c.monitored << " codex " << c.localCodex;
    }
    // Whole minutes with the remainder cut off: 599 s is 9 and 600 s is 10, so the ten-minute rule
    // cannot fire a second early.
    EXPECT_EQ(IdleSweepRule::idleMinutes(second(0), second(599)), 9);
    EXPECT_EQ(IdleSweepRule::idleMinutes(second(0), second(600)), 10);
    // Minus 90 s is minus 1.5 minutes, which truncates to -1 where flooring would give -2.
    EXPECT_EQ(IdleSweepRule::idleMinutes(second(90), second(0)), -1) << "towards zero";
}

// One changed field is enough to keep a card out of the sweep. The plain row proves that the
// baseline itself is considered; without it the other rows could pass for an unrelated reason.
TEST(IdleSweepRule, leavesEveryCardTheUserOrAnIntegrationKeeps) {
    struct Case {
        const char* name;
        void (*change)(SessionSnapshot&);
        bool considered;
    } cases[] = {
        {"plain idle card", [](SessionSnapshot&) {}, true},
        {"working", [](SessionSnapshot& c) { c.status = AgentActivity::working; }, false},
        {"needs input", [](SessionSnapshot& c) { c.status = AgentActivity::needsInput; }, false},
        {"cowork", [](SessionSnapshot& c) { c.source = "cowork"; }, false},
        {"claudechat", [](SessionSnapshot& c) { c.source = "claudechat"; }, false},
        {"agent list only", [](SessionSnapshot& c) { c.claudeAgentListOnly = true; }, false},
        {"archived", [](SessionSnapshot& c) { c.archived = true; }, false},
        {"exit sealed", [](SessionSnapshot& c) { c.exitSealed = true; }, false},
        {"manually done", [](SessionSnapshot& c) { c.manuallyDone = true; }, false},
        {"parked", [](SessionSnapshot& c) { c.parked = true; }, false},
    };
    for (const Case& c : cases) {
        // A fresh card for each row, since change edits it in place and a shared card would carry
        // the earlier rows' flags along.
        SessionSnapshot card = idleCard();
        c.change(card);
        EXPECT_EQ(IdleSweepRule::mayConsider(card), c.considered) << c.name;
    }
}

// When the executable is an interpreter such as node, the script among the arguments has to
// identify the agent, and an option standing before the script does not hide it. A mere prefix is
// not enough: bin/gemini is accepted and bin/gemini-notes is not. The system may hand a pid to
// another program once the agent is gone, which is why vim on a claude card is withheld. Codex
// paths are withheld even when, as in the daemon row, the program file is called claude.
TEST(OrphanPolicy, signalsOnlyTheCardsOwnAgentAndNeverACodexHost) {
    SessionSnapshot claude = idleCard();
    SessionSnapshot gemini = idleCard();
    gemini.source = "gemini";
    using Args = std::optional<std::vector<std::string>>;
    struct Case {
        const char* name;
        // Null stands for a process without a card, which gets no signal even when its path ends
        // in an agent's name.
        const SessionSnapshot* card;
        // nullopt is a path that could not be read, which is distinct from an empty one; both
        // withhold the signal.
        std::optional<std::string> path;
        Args arguments;
        OrphanSignalDecision decision;
    } cases[] = {
        {"claude executable", &claude, "/home/u/.local/share/claude/versions/2.1.0", std::nullopt, OrphanSignalDecision::signal},
        {"claude from ~/.local/bin", &claude, "/home/u/.local/bin/claude", std::nullopt, OrphanSignalDecision::signal},
        {"claude run by node from npm", &claude, "/usr/bin/node",
         Args{{"node", "/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js"}}, OrphanSignalDecision::signal},
        {"gemini run by node", &gemini, "/usr/bin/node",
         Args{{"node", "/home/u/.npm-global/lib/node_modules/@google/gemini-cli/dist/index.js"}}, OrphanSignalDecision::signal},
        {"gemini through nvm's bin link", &gemini, "/usr/bin/node",
         Args{{"node", "/home/u/.nvm/versions/node/v22.3.0/bin/gemini"}}, OrphanSignalDecision::signal},
        {"gemini's relaunched child", &gemini, "/usr/bin/node",
         Args{{"/usr/bin/node", "--max-old-space-size=8192", "/usr/local/bin/gemini"}}, OrphanSignalDecision::signal},
        {"node running a look-alike script", &gemini, "/usr/bin/node",
         Args{{"node", "/home/u/.nvm/versions/node/v22.3.0/bin/gemini-notes"}}, OrphanSignalDecision::withhold},
        {"a stranger now holds the pid", &claude, "/usr/bin/vim", Args{{"vim"}}, OrphanSignalDecision::withhold},
        {"unreadable path", &claude, std::nullopt, std::nullopt, OrphanSignalDecision::withhold},
        {"empty path", &claude, "", std::nullopt, OrphanSignalDecision::withhold},
        {"codex program", &claude, "/home/u/.codex/packages/standalone/releases/1/bin/codex", std::nullopt, OrphanSignalDecision::withhold},
        {"codex daemon", &claude, "/opt/x/app-server-daemon/bin/claude", std::nullopt, OrphanSignalDecision::withhold},
        {"no card", nullptr, "/usr/bin/claude", std::nullopt, OrphanSignalDecision::withhold},
    };
    for (const Case& c : cases) EXPECT_EQ(OrphanPolicy::signalDecision(c.card, c.path, c.arguments), c.decision) << c.name;
}

// Being an orphan and being signalled are separate answers: a null card counts as an orphan here,
// while signalDecision withholds the signal for it. The flag spares the process of a claude card,
// but not that of a card with an unlisted source. A codex card's process is no orphan even with
// the flag false.
TEST(OrphanPolicy, decidesWhichReparentedProcessesAreOrphansAndWhichCardsGo) {
    SessionSnapshot claude = idleCard();
    SessionSnapshot codex = idleCard();
    codex.source = "codex";
    SessionSnapshot unknown = idleCard();
    unknown.source = "something-else";
    EXPECT_TRUE(OrphanPolicy::isOrphan(nullptr, false));
    EXPECT_TRUE(OrphanPolicy::isOrphan(&claude, false));
    EXPECT_FALSE(OrphanPolicy::isOrphan(&claude, true)) << "the agent's own desktop app";
    EXPECT_FALSE(OrphanPolicy::isOrphan(&codex, false));
    EXPECT_TRUE(OrphanPolicy::isOrphan(&unknown, true));

    // A copy, so that the claude card stays unparked for the check on it below.
    SessionSnapshot parked = claude;
    parked.parked = true;
    EXPECT_TRUE(OrphanPolicy::sweepMayRemoveCard(nullptr));
    EXPECT_TRUE(OrphanPolicy::sweepMayRemoveCard(&claude));
    EXPECT_FALSE(OrphanPolicy::sweepMayRemoveCard(&parked));
}

// A source without a signature gives a null pointer, and accepts then refuses even a path that
// carries the source's name.
TEST(AgentSignatures, knowsNoProcessForClineOrUnlistedSources) {
    EXPECT_EQ(AgentSignatures::signature("cline"), nullptr);
    EXPECT_EQ(AgentSignatures::signature("nobody"), nullptr);
    EXPECT_FALSE(AgentSignatures::accepts("cline", "/usr/bin/cline", std::nullopt));
    EXPECT_TRUE(AgentSignatures::accepts("codybuddycn", "/home/u/.codebuddycn/bin/x", std::nullopt)) << "both spellings";
    // The path names just the Python interpreter, so the match has to come from the module name in
    // the arguments.
    EXPECT_TRUE(AgentSignatures::accepts("kimi", "/usr/bin/python3", std::vector<std::string>{"python3", "-m", "kimi_cli"}));
    // An entry with both lists empty would have nothing to recognise a process by.
    for (const AgentSignature& entry : AgentSignatures::table()) {
        EXPECT_FALSE(entry.pathSubstrings.empty() && entry.argumentSubstrings.empty()) << entry.source;
    }
}

// With the time at second 15 and a grace of 10 s, the limit is second 5 and is inclusive: the task
// from exactly second 5 is reaped, and the one a microsecond later is kept.
TEST(SweepRules, reapsTasksOnlyPastTheirGrace) {
    const std::vector<BackgroundTask> tasks{
        BackgroundTask("old", "sleep", second(0), false, false, false),
        BackgroundTask("edge", "sleep", second(5), false, false, false),
        BackgroundTask("fresh", "sleep", second(5) + std::chrono::microseconds(1), false, false, false),
    };
    EXPECT_EQ(SweepRules::reapableBackgroundTaskIds(tasks, second(15), 10), (std::vector<std::string>{"old", "edge"}));
}

// The bundle folder decides, not the executable inside it, which may be a plain Electron. The
// source's spelling may differ from the bundle's, as with codybuddycn and CodeBuddy.app.
TEST(SweepRules, matchesDesktopAppBundlesPerSource) {
    EXPECT_TRUE(SweepRules::isNativeAppExecutablePath("/Applications/Trae.app/Contents/MacOS/Trae", "traecn"));
    EXPECT_TRUE(SweepRules::isNativeAppExecutablePath("/x/CodeBuddy.app/Contents/MacOS/Electron", "codybuddycn"));
    EXPECT_FALSE(SweepRules::isNativeAppExecutablePath("/x/CodeBuddy.app/Contents/MacOS/Electron", "trae"));
    EXPECT_FALSE(SweepRules::isNativeAppExecutablePath("/usr/bin/claude", "claude"));
}

TEST(SweepRules, removesNativeAppCardsOnlyWhenTheirAppIsKnownToHaveQuit) {
    SessionSnapshot card = idleCard();
    card.source = "qoder";
    card.termBundleId = "com.qoder.ide";
    const auto dead = [] { return false; };
    const auto alive = [] { return true; };
    // The removal checks below mean something only for a card in native app mode, so the test
    // stops here if this source and bundle id no longer give one.
    ASSERT_TRUE(card.isNativeAppMode());
    EXPECT_TRUE(SweepRules::nativeAppSweepMayRemove(card, RunningApplications::known({}), dead));
    EXPECT_FALSE(SweepRules::nativeAppSweepMayRemove(card, RunningApplications::known({"com.qoder.ide"}), dead));
    EXPECT_FALSE(SweepRules::nativeAppSweepMayRemove(card, RunningApplications::unavailable(), dead))
        << "an unavailable running set concludes nothing";
    // With a guessed bundle id, absence from the running set is not enough: the card stays while
    // the callback reports life and goes once it reports none.
    SessionSnapshot guessed = card;
    guessed.codexAppBundleIsProcessGuess = true;
    EXPECT_FALSE(SweepRules::nativeAppSweepMayRemove(guessed, RunningApplications::known({}), alive));
    EXPECT_TRUE(SweepRules::nativeAppSweepMayRemove(guessed, RunningApplications::known({}), dead));
    // The same arguments removed the unsealed card in the first check, so the seal alone makes the
    // difference.
    SessionSnapshot sealed = card;
    sealed.exitSealed = true;
    EXPECT_FALSE(SweepRules::nativeAppSweepMayRemove(sealed, RunningApplications::known({}), dead));
}
