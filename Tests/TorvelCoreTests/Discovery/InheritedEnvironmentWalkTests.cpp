/*
 * Checks the search for a terminal's environment variables among the ancestors of a Codex process,
 * and the rules for putting the result on a session card. The first tests build a made-up process
 * tree, walk up from a pid and look at what was found and whose environment was read. The last one
 * skips the walk and hands its possible outcomes to applyInheritedEnvironment, checking whether
 * the card changed and whether its environment still counts as a guess.
 */
#include "TorvelCore/Discovery/InheritedEnvironmentWalk.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

using InheritedEnvironmentWalk::Environment;

// A made-up process tree: each process with its executable, environment and parent.
struct Tree {
    struct Process {
        std::string executable;
        // Empty means the environment can't be read, which differs from a readable one without
        // terminal keys.
        std::optional<Environment> environment;
        std::optional<std::int32_t> parent;
    };
    std::map<std::int32_t, Process> processes;
    std::set<std::int32_t> appServerChildren;
    // Pids in the order their environments were asked for. It grows across walks, so a test clears
    // it before checking a later one.
    std::vector<std::int32_t> environmentReads;

    // The callbacks hold a pointer to this tree and look processes up when called. The tree must
    // outlive the host, and a change made between two walks counts in the next.
    InheritedEnvironmentWalk::Host host() {
        InheritedEnvironmentWalk::Host host;
        host.executablePath = [this](std::int32_t pid) -> std::optional<std::string> {
            const auto found = processes.find(pid);
            return found == processes.end() ? std::nullopt : std::optional(found->second.executable);
        };
        host.environment = [this](std::int32_t pid) -> std::optional<Environment> {
            // Recorded before the lookup, so a request for a pid that isn't in the tree shows up
            // too.
            environmentReads.push_back(pid);
            const auto found = processes.find(pid);
            return found == processes.end() ? std::nullopt : found->second.environment;
        };
        host.parentPid = [this](std::int32_t pid) -> std::optional<std::int32_t> {
            const auto found = processes.find(pid);
            return found == processes.end() ? std::nullopt : found->second.parent;
        };
        host.isOwnAppServerChild = [this](std::int32_t pid) { return appServerChildren.contains(pid); };
        host.ownPid = 4242;
        return host;
    }
    std::optional<Environment> walk(std::int32_t pid) { return InheritedEnvironmentWalk::liveCodexAncestorEnvironmentWitness(pid, host()); }
};

// Holds terminal keys alone, so it comes through the walk's filter unchanged and can be compared
// directly.
const Environment tmuxPane{{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"TMUX_PANE", "%3"}};

TEST(InheritedEnvironmentWalk, findsTheNearestEnvironmentWithTerminalKeysAndStopsAtShells) {
    Tree tree;
    tree.processes[100] = {"/usr/bin/node", Environment{{"TMUX", "/t,1,0"}, {"TMUX_PANE", "%3"}, {"PATH", "/bin"}}, 50};
    // The shell has a full set of terminal keys, so a walk that failed to stop at it would return
    // them.
    tree.processes[50] = {"/usr/bin/zsh", tmuxPane, 1};
    EXPECT_EQ(tree.walk(100), (Environment{{"TMUX", "/t,1,0"}, {"TMUX_PANE", "%3"}})) << "depth 0 filtered, no ancestor read";
    EXPECT_EQ(tree.environmentReads, (std::vector<std::int32_t>{100}));

    // Started straight from a shell: the shell's environment is its own and is never read.
    tree.processes[100].environment = Environment{{"PATH", "/bin"}};
    tree.environmentReads.clear();
    EXPECT_FALSE(tree.walk(100));
    EXPECT_EQ(tree.environmentReads, (std::vector<std::int32_t>{100}));

    // Under a wrapper that carries the terminal program.
    tree.processes[100].parent = 70;
    // The path is now 100, 70, 50. The wrapper's TERM_PROGRAM is kept and HOME is filtered out.
    tree.processes[70] = {"/usr/local/bin/wrapper", Environment{{"TERM_PROGRAM", "WezTerm"}, {"HOME", "/h"}}, 50};
    EXPECT_EQ(tree.walk(100), (Environment{{"TERM_PROGRAM", "WezTerm"}}));

    // Only empty terminal values count as none.
    tree.processes[70].environment = Environment{{"TMUX", ""}, {"TMUX_PANE", ""}};
    EXPECT_FALSE(tree.walk(100));
}

TEST(InheritedEnvironmentWalk, endsAtTheAppItsOwnChildrenLoopsLowPidsAndTheDepth) {
    Tree tree;
    // Neither process has a readable environment, so the walk would go round between 100 and 101
    // without a check for loops.
    tree.processes[100] = {"/usr/bin/node", std::nullopt, 101};
    tree.processes[101] = {"/usr/bin/wrapper", std::nullopt, 100};
    EXPECT_FALSE(tree.walk(100)) << "a loop";
    EXPECT_FALSE(tree.walk(1));
    EXPECT_FALSE(tree.walk(0));

    // The wrapper now has a usable environment, so the empty result must come from the app-server
    // mark. The mark is then moved to 100 to cover the starting process as well.
    tree.processes[101] = {"/usr/bin/wrapper", tmuxPane, 102};
    tree.appServerChildren = {101};
    EXPECT_FALSE(tree.walk(100)) << "an app-server child the app started";
    tree.appServerChildren = {100};
    EXPECT_FALSE(tree.walk(100));
    tree.appServerChildren.clear();
    tree.processes[101].parent = 4242;
    // With nothing to find at 101, the walk goes on to 4242, the pid the host gives as the app's
    // own.
    tree.processes[101].environment.reset();
    tree.processes[4242] = {"/usr/bin/torvel", tmuxPane, 1};
    EXPECT_FALSE(tree.walk(100)) << "the app's own environment is not the session's";

    // A chain of nine wrappers: the ninth process is the last examined.
    for (std::int32_t pid = 200; pid < 210; ++pid) tree.processes[pid] = {"/usr/bin/wrapper", std::nullopt, pid + 1};
    tree.processes[208].environment = tmuxPane;
    EXPECT_EQ(tree.walk(200), tmuxPane);
    tree.processes[208].environment.reset();
    tree.processes[209].environment = tmuxPane;
    EXPECT_FALSE(tree.walk(200));
}

TEST(InheritedEnvironmentWalk, missKeysNameTheProcessByPidAndStartTime) {
    // An unknown start is written as "?". Including the start time keeps a reused pid from
    // matching the key of the process that had it before.
    EXPECT_EQ(InheritedEnvironmentWalk::missKey(12, std::nullopt), "12@?");
    EXPECT_NE(InheritedEnvironmentWalk::missKey(12, timePointFromSecondsSince1970(1)),
              InheritedEnvironmentWalk::missKey(12, timePointFromSecondsSince1970(2)));
}

// The card-side rules: keep, replace or withdraw a guess; never over a hook's facts.
TEST(InheritedEnvironmentWalk, aLaterWalkKeepsReplacesOrWithdrawsTheGuess) {
    // The process the card belongs to. A walk's result concerns the card when the walked pid is
    // this one's, 100.
    const ProcessIdentity owner{100, timePointFromSecondsSince1970(5)};
    const auto liveOwner = [&](const ProcessIdentity& identity) { return identity == owner; };
    const auto nothingLive = [](const ProcessIdentity&) { return false; };
    const Environment other{{"TMUX", "/t,1,0"}, {"TMUX_PANE", "%9"}};
    auto guessed = [] {
        SessionSnapshot card(timePointFromSecondsSince1970(0), TorvelClock::system());
        card.source = "codex";
        card.inheritedEnvironment = tmuxPane;
        card.inheritedEnvironmentIsProcessGuess = true;
        return card;
    };
    // Each row starts from a card that already carries tmuxPane as a guess; an empty walked means
    // that the walk found nothing.
    struct Case {
        const char* name;
        std::function<bool(const ProcessIdentity&)> isLive;
        std::optional<std::int32_t> walkedPid;
        std::optional<Environment> walked;
        bool changed;
        Environment after;
        bool guess;
    };
    // A find from pid 200 is ignored while the owner lives. Once the owner is gone the guess is
    // dropped, and that find isn't taken in its place.
    const std::vector<Case> cases = {
        {"same walk keeps", liveOwner, 100, tmuxPane, false, tmuxPane, true},
        {"another process walked keeps", liveOwner, 200, other, false, tmuxPane, true},
        {"a different find replaces", liveOwner, 100, other, true, other, true},
        {"an empty walk withdraws", liveOwner, 100, std::nullopt, true, {}, false},
        {"a gone owner withdraws", nothingLive, 200, other, true, {}, false},
    };
    for (const Case& c : cases) {
        SessionSnapshot card = guessed();
        EXPECT_EQ(InheritedEnvironmentWalk::applyInheritedEnvironment(card, owner, c.isLive, c.walkedPid, c.walked), c.changed)
            << c.name;
        EXPECT_EQ(card.inheritedEnvironment, c.after) << c.name;
        EXPECT_EQ(card.inheritedEnvironmentIsProcessGuess, c.guess) << c.name;
    }

    // A hook-made terminal fact always wins.
    SessionSnapshot hooked(timePointFromSecondsSince1970(0), TorvelClock::system());
    hooked.source = "codex";
    hooked.capturedEnvironment = {{"TERM_PROGRAM", "kitty"}};
    EXPECT_FALSE(InheritedEnvironmentWalk::applyInheritedEnvironment(hooked, owner, liveOwner, 100, tmuxPane));
    EXPECT_TRUE(hooked.inheritedEnvironment.empty());
    // Cleared so that the terminal's bundle id is the one fact left, which must block the guess by
    // itself.
    hooked.capturedEnvironment.clear();
    hooked.termBundleId = "org.example.terminal";
    EXPECT_FALSE(InheritedEnvironmentWalk::applyInheritedEnvironment(hooked, owner, liveOwner, 100, tmuxPane));
    // An environment that did not come from the walk is never withdrawn.
    SessionSnapshot restored = guessed();
    // The dead owner and the empty walk would each withdraw a guess, so this flag is what keeps
    // the environment.
    restored.inheritedEnvironmentIsProcessGuess = false;
    EXPECT_FALSE(InheritedEnvironmentWalk::applyInheritedEnvironment(restored, owner, nothingLive, 100, std::nullopt));
    EXPECT_EQ(restored.inheritedEnvironment, tmuxPane);
    // A fresh card takes the filtered walk of its own live process only.
    SessionSnapshot fresh(timePointFromSecondsSince1970(0), TorvelClock::system());
    fresh.source = "codex";
    // The refused walk leaves the card empty, so the same card can be used for the accepted one
    // below.
    EXPECT_FALSE(InheritedEnvironmentWalk::applyInheritedEnvironment(fresh, owner, liveOwner, 200, tmuxPane));
    Environment noisy = tmuxPane;
    // PATH must not reach the card: the filter applies here too, even when the caller passes an
    // unfiltered environment.
    noisy["PATH"] = "/bin";
    EXPECT_TRUE(InheritedEnvironmentWalk::applyInheritedEnvironment(fresh, owner, liveOwner, 100, noisy));
    EXPECT_EQ(fresh.inheritedEnvironment, tmuxPane);
    EXPECT_TRUE(fresh.inheritedEnvironmentIsProcessGuess);
}

} // namespace
} // namespace torvel
