/*
 * Checks two predicates that take a session snapshot with its key, and a parser that takes a lock
 * path, each from a table of cases. In the first test a callback changes a fresh Codex snapshot,
 * so a row states just what differs from a plain local card. Both predicates run on the same card,
 * which shows that a daemon-hosted card also counts as a local terminal card.
 */
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"

#include "TorvelCoreTests/Session/HookReducerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using torvel::SessionSnapshot;
using torvel::TorvelClock;
using torvel::testing::reducerEpoch;
namespace Rule = torvel::CodexTerminalRule;

TEST(CodexTerminalRuleCard, tellsLocalTerminalAndDaemonHostedCards) {
    const TorvelClock clock{[] { return reducerEpoch; }};
    struct Case {
        const char* name;
        // The key matters on its own: "codexapp:t1" makes the card non-local until
        // codexTerminalHook is set.
        const char* key;
        std::function<void(SessionSnapshot&)> shape;
        bool local;
        bool daemonHosted;
    };
    const std::vector<Case> cases = {
        {"a plain Codex card", "t1", [](SessionSnapshot&) {}, true, false},
        {"another source", "t1", [](SessionSnapshot& s) { s.source = "claude"; }, false, false},
        {"a remote card", "t1", [](SessionSnapshot& s) { s.remoteHostId = "box"; }, false, false},
        {"a blank remote host counts as none", "t1", [](SessionSnapshot& s) { s.remoteHostId = "  \n"; }, true, false},
        {"the desktop app's key", "codexapp:t1", [](SessionSnapshot&) {}, false, false},
        {"the desktop app's key with a terminal hook", "codexapp:t1",
         [](SessionSnapshot& s) { s.codexTerminalHook = true; }, true, false},
        {"the desktop app's bundle", "t1", [](SessionSnapshot& s) { s.termBundleId = "com.openai.codex"; }, false, false},
        {"the bundle yields to a terminal hook", "t1",
         [](SessionSnapshot& s) {
             s.termBundleId = "com.openai.codex";
             s.codexTerminalHook = true;
         },
         true, false},
        {"another app's bundle", "t1", [](SessionSnapshot& s) { s.termBundleId = "com.trae.app"; }, true, false},
        {"hosted by the daemon", "t1", [](SessionSnapshot& s) { s.codexDaemonHosted = true; }, true, true},
        {"a daemon reading of false", "t1", [](SessionSnapshot& s) { s.codexDaemonHosted = false; }, true, false},
        {"a daemon reading on a remote card", "t1",
         [](SessionSnapshot& s) {
             // The remote host wins here, so both answers are false although the daemon reading is
             // true.
             s.codexDaemonHosted = true;
             s.remoteHostId = "box";
         },
         false, false},
    };
    for (const Case& testCase : cases) {
        SessionSnapshot session(reducerEpoch, clock);
        // The source is set before the callback runs; the other way round, the row that changes it
        // to "claude" would test a Codex card.
        session.source = "codex";
        testCase.shape(session);
        EXPECT_EQ(Rule::isLocalCodexTerminalCard(session, testCase.key), testCase.local) << testCase.name;
        EXPECT_EQ(Rule::isDaemonHostedCard(session, testCase.key), testCase.daemonHosted) << testCase.name;
    }
}

TEST(CodexTerminalRuleCard, readsTheThreadOfAWriterLock) {
    struct Case {
        const char* path;
        std::optional<std::string> thread;
    };
    // The directory and the suffix are matched with their case, the suffix must end the path, and
    // the id between them must not be empty. An accepted id keeps its own case, as "0199A3F2-7C1B"
    // does.
    const std::vector<Case> cases = {
        {"/home/u/.codex/thread-writer-locks/0199A3F2-7C1B.lock", "0199A3F2-7C1B"},
        {"thread-writer-locks/t.lock", "t"},
        {"/home/u/.codex/thread-writer-locks/.lock", std::nullopt},
        {"/home/u/.codex/Thread-Writer-Locks/t.lock", std::nullopt},
        {"/home/u/.codex/thread-writer-locks/t.LOCK", std::nullopt},
        {"/home/u/.codex/locks/t.lock", std::nullopt},
        {"t.lock", std::nullopt},
        {"/home/u/.codex/thread-writer-locks/t.lock (deleted)", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(Rule::writerLockThreadId(testCase.path), testCase.thread) << testCase.path;
    }
}
