/*
 * Checks how a `codex exec` run started from within another session is folded onto that session's
 * card instead of getting its own. A hook event names the run's process by _ppid; the environment
 * of that process names the threads that may have launched it, and its ancestors show which kind
 * of host it runs under. The store remembers the result of that search per process and the fold
 * per thread, and the tests look into both after sending events. Processes come from a made-up
 * table, except in the last test, which starts real ones.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Codex/CodexExecChildren.h"
#include "TorvelTests/Claude/ClaudeChildProcessFactsTable.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace torvel;
using ClaudeChildLink::ProcessGeneration;
using torvel::testing::AppStateTestStore;
using torvel::testing::ClaudeChildProcessTable;
using Environment = std::map<std::string, std::string>;
using Arguments = std::vector<std::string>;

namespace {

// Seconds after a fixed base, so start times are small numbers that compare exactly. Pid and start
// time together name a process: pid 300 started at 2 and pid 300 started at 9 are two different
// ones.
TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

const std::string launcher = "11111111-1111-4111-8111-111111111111";
const std::string childThread = "22222222-2222-4222-8222-222222222222";
const std::string middleThread = "33333333-3333-4333-8333-333333333333";

class CodexExecChildrenTest : public ::testing::Test {
public:
    void SetUp() override {
        // codex (100) runs the session L; its shell (200) runs `codex exec` (300) for the child.
        table.processes[100] = {1, at(0), Arguments{"codex"}, Environment{}};
        table.processes[200] = {100, at(1), Arguments{"bash", "-c", "codex exec fix"}, Environment{}};
        // The launching thread is read from this variable. The tree above the process is needed to
        // find the Codex host and to tell whether that is a daemon.
        table.processes[300] = {200, at(2), Arguments{"codex", "exec", "fix"}, Environment{{"CODEX_THREAD_ID", launcher}}};
        useTable();
        // Has to be set, since a card whose hosting is not known takes no child.
        codexCard(launcher).codexDaemonHosted = false;
    }
    // Builds the process facts from the table and hands them to the store. Tests call it again
    // after changing the table.
    void useTable() { store.claudeAgentListCards().claudeChildProcessFacts = torvel::testing::claudeChildProcessFacts(table); }

    // Returns the card inside the store, so setting a field on it changes the state under test.
    // Don't use the reference once the card has been erased.
    SessionSnapshot& codexCard(const std::string& key) {
        SessionSnapshot& card = fixture.addCard(key);
        card.source = "codex";
        card.codexTerminalHook = true;
        return card;
    }
    // A default is filled in only where the caller left the key out. A null value counts as given,
    // which lets a test ask for an event without a hook process.
    static HookEvent childEvent(JSON fields = JSON::object()) {
        if (!fields.contains("session_id")) fields["session_id"] = childThread;
        if (!fields.contains("_ppid")) fields["_ppid"] = 300;
        if (!fields.contains("_source")) fields["_source"] = "codex";
        return AppStateTestStore::event("PreToolUse", std::move(fields));
    }
    // Returns the key of the card the event landed on, or nothing. This is the real entry point
    // and not a mere query: it stores memos and folds, and may merge the child's own card away. A
    // folded event must also be marked so that routing knows it as a child's.
    std::optional<std::string> foldedOnto(const HookEvent& event) {
        const std::optional<HookEvent> folded = store.codexExecChildren().codexExecChildFoldedEvent(event);
        if (!folded) return std::nullopt;
        EXPECT_TRUE(StatusDriverRouting::isFoldedChild(*folded));
        return folded->sessionId;
    }
    CodexExecChildren& children() { return store.codexExecChildren(); }

    ClaudeChildProcessTable table;
    // Must stay above store, which is bound to a part of it; members are initialised in the order
    // they are declared.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
};

} // namespace

TEST_F(CodexExecChildrenTest, anExecRunOfACodexSessionFoldsOntoItsCardAsAChildTask) {
    const std::optional<HookEvent> folded = children().codexExecChildFoldedEvent(childEvent({{"tool_name", "Bash"}}));
    ASSERT_TRUE(folded);
    EXPECT_EQ(folded->sessionId, launcher);
    EXPECT_EQ(folded->rawJSON.at("agent_id"), childThread);
    EXPECT_EQ(folded->rawJSON.at("agent_type"), "codex exec");
    EXPECT_EQ(folded->rawJSON.at("tool_name"), "Bash");
    // The folded event now speaks for the launcher's session, so the child's hook process is not
    // carried along.
    EXPECT_FALSE(folded->rawJSON.contains("_ppid"));
    // The fold records the launcher's card, that no rollout is known yet (ephemeral is true), and
    // the child process by pid and start time.
    EXPECT_EQ(children().codexExecFoldedThreads.at(childThread), (CodexExecFold{launcher, true, {300, at(2)}}));
    EXPECT_FALSE(store.sessionMap().contains(childThread));

    // Once an event names the rollout, the fold stays one with a rollout.
    EXPECT_TRUE(foldedOnto(childEvent({{"transcript_path", "/nowhere/rollout.jsonl"}})));
    // The file need not exist: naming a path clears ephemeral, and the later event without a path
    // does not set it again.
    EXPECT_FALSE(children().codexExecFoldedThreads.at(childThread).ephemeral);
    EXPECT_TRUE(foldedOnto(childEvent()));
    EXPECT_FALSE(children().codexExecFoldedThreads.at(childThread).ephemeral);
}

TEST_F(CodexExecChildrenTest, eventsThatNameNoLocalCodexChildAreNeverFolded) {
    const struct {
        const char* name;
        JSON fields;
    } cases[] = {
        {"the default session", {{"session_id", "default"}}},
        {"an empty session id", {{"session_id", ""}}},
        {"no hook process", {{"_ppid", nullptr}}},
        {"hook process 1", {{"_ppid", 1}}},
        {"a Claude Code event", {{"_source", "claude"}}},
        {"a remote host's event", {{"_remote_host_id", "devbox"}}},
        {"the desktop app's hook", {{"_codex_hook_host", "app"}}},
        {"an event folded already", {{"_folded_child", true}, {"_folded_child_session", "x"}}},
    };
    for (const auto& c : cases) {
        HookEvent event = childEvent(c.fields);
        // childEvent would have put in 300 had the case left the key out, so the case passes null
        // and the key is removed here.
        if (event.rawJSON["_ppid"].is_null()) event.rawJSON.erase("_ppid");
        EXPECT_EQ(foldedOnto(event), std::nullopt) << c.name;
    }
    // A refused event must not leave a fold behind either, or later events of that thread would be
    // taken for a child's.
    EXPECT_TRUE(children().codexExecFoldedThreads.empty());
}

TEST_F(CodexExecChildrenTest, aCodexLauncherTakesTheChildOnlyWhenItsDaemonHostingMatchesTheChildsHost) {
    const Arguments daemon{"codex", "app-server", "--managed-daemon"};
    const struct {
        const char* name;
        Arguments host;
        std::optional<bool> cardHosted;
        bool folds;
    } cases[] = {
        {"terminal host, terminal card", {"codex"}, false, true},
        {"terminal host, daemon card", {"codex"}, true, false},
        {"daemon host, daemon card", daemon, true, true},
        {"daemon host, terminal card", daemon, false, false},
        {"hosting not known", {"codex"}, std::nullopt, false},
        {"no Codex host above", {"zsh"}, false, false},
    };
    for (const auto& c : cases) {
        // Process 100 is the host above the shell, and its arguments are what tells a daemon from
        // a terminal session.
        table.processes[100].arguments = c.host;
        // The pointer difference is the case's index, so the start times run 2, 3, 4 and so on.
        // With an unchanged start time the first case's memo, of a terminal host, would answer for
        // all the others.
        table.processes[300].start = at(2 + (&c - cases));   // a new child process each time
        useTable();
        store.sessions().at(launcher).codexDaemonHosted = c.cardHosted;
        EXPECT_EQ(foldedOnto(childEvent()).has_value(), c.folds) << c.name;
        const CodexExecLauncherMemo& memo = children().codexExecLaunchers.at(300);
        // The threads are kept in the memo even where the card refuses the child, as for a
        // terminal host with a daemon card. They are missing only where no Codex host was found
        // above.
        EXPECT_EQ(memo.threads.empty(), c.host == Arguments{"zsh"}) << c.name << ": no host, no threads";
    }
}

TEST_F(CodexExecChildrenTest, theProcessTreeIsReadOncePerChildProcessGeneration) {
    ASSERT_TRUE(foldedOnto(childEvent()));
    // Reads of process arguments show that the tree was walked. Their number is left open; it must
    // be above zero and then stay the same for the second event.
    const int reads = *table.argumentReads;
    EXPECT_GT(reads, 0);
    ASSERT_TRUE(foldedOnto(childEvent()));
    EXPECT_EQ(*table.argumentReads, reads) << "the memo answers for the same process";

    // The old memo would still have led to the launcher, so it must not be used for a process that
    // started at 9 instead of 2. The new one has no thread to name, and that empty result is
    // stored as well.
    table.processes[300].start = at(9);   // the pid now names another process
    table.processes[300].environment = Environment{};
    useTable();
    EXPECT_EQ(foldedOnto(childEvent()), std::nullopt);
    EXPECT_GT(*table.argumentReads, reads) << "looked up again";
    EXPECT_TRUE(children().codexExecLaunchers.at(300).threads.empty());

    table.processes.erase(300);
    useTable();
    EXPECT_EQ(foldedOnto(childEvent()), std::nullopt);
    EXPECT_FALSE(children().codexExecLaunchers.contains(300)) << "a gone process leaves no memo";
    EXPECT_FALSE(children().codexExecChildLinks.contains(300));
}

TEST_F(CodexExecChildrenTest, launcherThreadsAreTriedInOrderAndAFoldedLauncherPassesItsChildrenOn) {
    // The middle exec run (300) was folded onto L; its own exec child (500) names it first.
    ASSERT_TRUE(foldedOnto(childEvent({{"session_id", middleThread}})));
    table.processes[400] = {300, at(3), Arguments{"sh"}, Environment{}};
    // Both variables lead to the launcher: middleThread has no card but was folded onto it, and
    // the session id names it directly. That the thread id is tried first shows in the memo's
    // order below.
    table.processes[500] = {400, at(4), Arguments{"codex", "e", "deeper"},
                            Environment{{"CODEX_THREAD_ID", middleThread}, {"CODEX_SESSION_ID", launcher}}};
    useTable();
    EXPECT_EQ(foldedOnto(childEvent({{"_ppid", 500}})), launcher);
    EXPECT_EQ(children().codexExecLaunchers.at(500).threads, (std::vector<std::string>{middleThread, launcher}));

    // A card found by provider session comes before a fold; a sealed one is passed over.
    SessionSnapshot& other = codexCard("other");
    // This card has another key and is found through its provider session id. It now competes with
    // the fold recorded for the same thread.
    other.providerSessionId = middleThread;
    other.codexDaemonHosted = false;
    // A new start time in each round makes the store search again instead of answering from the
    // memo of the round before.
    table.processes[500].start = at(5);
    useTable();
    EXPECT_EQ(foldedOnto(childEvent({{"_ppid", 500}})), "other");
    store.sessions().at("other").exitSealed = true;
    table.processes[500].start = at(6);
    useTable();
    EXPECT_EQ(foldedOnto(childEvent({{"_ppid", 500}})), launcher);
}

TEST_F(CodexExecChildrenTest, aChildWithACardOfItsOwnIsNeverFoldedOntoACodexLauncher) {
    SessionSnapshot& own = fixture.addCard(childThread);
    own.source = "codex";
    // While its card waits for the user's input the child is not merged away. Its thread is
    // remembered, so the check can be made later.
    own.status = AgentActivity::needsInput;
    EXPECT_EQ(foldedOnto(childEvent()), std::nullopt);
    EXPECT_TRUE(children().codexExecCardsAwaitingCheck.contains(childThread)) << "put off while it asks";

    // The check now runs and takes the thread off the waiting list although it ends without a
    // fold. A Codex launcher with a matching card is there, but a child that has its own card does
    // not go onto a Codex launcher; a Claude launcher would take it.
    store.sessions().at(childThread).status = AgentActivity::working;
    EXPECT_EQ(foldedOnto(childEvent()), std::nullopt);
    EXPECT_FALSE(children().codexExecCardsAwaitingCheck.contains(childThread)) << "the search found nothing";
    EXPECT_TRUE(store.sessionMap().contains(childThread));

    store.sessions().at(childThread).codexTerminalHook = true;
    EXPECT_FALSE(children().codexExecCardMayFold(childThread)) << "a card that took hooks is its own";
    // Put in by hand to show that waiting for the check outweighs the hook flag set above.
    children().codexExecCardsAwaitingCheck.insert(childThread);
    EXPECT_TRUE(children().codexExecCardMayFold(childThread)) << "unless it waits to be checked";
    // The thread is still on the waiting list here, so manuallyDone outweighs that too.
    store.sessions().at(childThread).manuallyDone = true;
    EXPECT_FALSE(children().codexExecCardMayFold(childThread));
}

TEST_F(CodexExecChildrenTest, anInternalThreadsRolloutIsNotFoldedAndLeavesNoFold) {
    torvel::testing::TemporaryFolder folder("codex-exec");
    const std::string rollout = folder.file("internal.jsonl");
    std::ofstream(rollout) << R"({"type":"session_meta","payload":{"cwd":"/w","source":"internal_compact"}})" << "\n";
    // The environment still names a fitting launcher, so it is the source in the rollout's first
    // line alone that stops the fold.
    EXPECT_EQ(foldedOnto(childEvent({{"transcript_path", rollout}})), std::nullopt);
    EXPECT_TRUE(children().codexExecFoldedThreads.empty());
    EXPECT_TRUE(foldedOnto(childEvent({{"transcript_path", folder.file("unreadable.jsonl")}})))
        << "an unreadable rollout does not stop the fold";
}

namespace {

// claude (100) runs the session "parent"; through a shell (200) it runs `codex exec` (300).
void claudeLaunched(ClaudeChildProcessTable& table) {
    // Also puts process 100 back as it was after a case has removed it or changed its start time.
    // The environment of 300 is replaced as a whole, which drops CODEX_THREAD_ID and leaves no
    // Codex launcher to find.
    table.processes[100] = {1, at(0), Arguments{"claude"}, Environment{}};
    table.processes[300].environment = Environment{
        {"CLAUDE_CODE_CHILD_SESSION", "1"}, {"CLAUDE_CODE_SESSION_ID", "parent"}, {"CLAUDE_PID", "100"}};
}

} // namespace

TEST_F(CodexExecChildrenTest, aClaudeLaunchedRunFoldsOntoTheOneClaudeCardOrMarksTheChildAnOrphan) {
    claudeLaunched(table);
    useTable();
    SessionSnapshot& parent = fixture.addCard("parent");
    parent.source = "claude";
    // Pid and start time tie the card to process 100. A later process with the same pid has
    // another start time and no longer matches.
    parent.cliPid = 100;
    parent.cliStartTime = at(0);
    SessionSnapshot& own = fixture.addCard(childThread);
    own.source = "codex";
    EXPECT_EQ(foldedOnto(childEvent()), "parent");
    EXPECT_FALSE(store.sessionMap().contains(childThread)) << "its own card went into the launcher's";
    EXPECT_EQ(children().codexExecFoldedThreads.at(childThread).child, (ProcessGeneration{300, at(2)}));

    const struct {
        const char* name;
        // The lambdas reach the table and the fixture through this reference, which works because
        // the test class declares them public.
        std::function<void(CodexExecChildrenTest&)> arrange;
    } orphans[] = {
        {"the Claude process ended", [](auto& t) { t.table.processes.erase(100); }},
        {"the Claude pid was reused", [](auto& t) { t.table.processes[100].start = at(1); }},
        {"two Claude cards match",
         [](auto& t) {
             SessionSnapshot& twin = t.fixture.addCard("twin");
             twin.source = "claude";
             // twin matches by provider session id and parent by its key. With two candidates
             // neither is picked, since the fold could land on the wrong card.
             twin.providerSessionId = "parent";
         }},
    };
    for (const auto& c : orphans) {
        CodexExecChildrenTest& self = *this;
        c.arrange(self);
        useTable();
        EXPECT_EQ(foldedOnto(childEvent()), std::nullopt) << c.name;
        // An orphan is not folded but noted under the Claude session that its environment named.
        EXPECT_EQ(store.claudeChildTasks().claudeOrphanChildTasks().count(childThread), 1u) << c.name;
        EXPECT_EQ(store.claudeChildTasks().claudeOrphanChildTasks().at(childThread), "parent") << c.name;
        // Undoes the case before the next one: the orphan mark, the processes and the second card
        // go back. Erasing twin does nothing in the cases that never added it, and useTable at the
        // top of the next round hands over the restored table.
        store.claudeChildTasks().markOrphanChildTask(childThread, std::nullopt);
        claudeLaunched(table);
        store.sessions().erase("twin");
    }
}

TEST_F(CodexExecChildrenTest, memoMapsArePrunedOnlyWhenTheSixtyFifthEntryArrives) {
    auto& launchers = children().codexExecLaunchers;
    // Memos of processes that no longer run, and one of the running shell (200).
    const auto fill = [&](std::size_t gone) {
        // Leaves gone + 1 entries: pids from 1000 up, which the table does not have, and the shell
        // 200 with its true start time.
        launchers.clear();
        for (std::int32_t pid = 1000; pid < 1000 + static_cast<std::int32_t>(gone); ++pid) {
            launchers[pid] = CodexExecLauncherMemo{{pid, at(0)}, {}, std::nullopt};
        }
        launchers[200] = CodexExecLauncherMemo{{200, at(1)}, {}, std::nullopt};
    };
    // 62 gone entries and the shell make 63, so the event's own entry for 300 is the 64th.
    fill(62);
    ASSERT_TRUE(foldedOnto(childEvent()));
    EXPECT_EQ(launchers.size(), 64u) << "the 64th entry prunes nothing";
    fill(62);
    // With this one the map holds 64 already. The event finds start time 1 where the table says 2
    // and replaces the entry, so the count does not grow and nothing is pruned.
    launchers[300] = CodexExecLauncherMemo{{300, at(1)}, {}, std::nullopt};   // of an older process
    ASSERT_TRUE(foldedOnto(childEvent()));
    EXPECT_EQ(launchers.size(), 64u) << "a replaced entry adds none";
    EXPECT_EQ(launchers.at(300).child, (ProcessGeneration{300, at(2)}));
    // 63 gone entries and the shell make 64; the entry for 300 is the 65th and sets off the
    // pruning, which leaves 200 and 300.
    fill(63);
    ASSERT_TRUE(foldedOnto(childEvent()));
    EXPECT_EQ(launchers.size(), 2u) << "the 65th keeps exactly the running processes' entries";

    auto& folds = children().codexExecFoldedThreads;
    folds.clear();
    // A fold outlives the pruning if its launcher still has a card and its process still runs with
    // the same start time. kept meets both; stale has start time 1 where the table says 2, and the
    // gone ones name a card that does not exist.
    children().noteCodexExecFold("kept", launcher, {300, at(2)}, childEvent());
    children().noteCodexExecFold("stale", launcher, {300, at(1)}, childEvent());
    for (int index = 0; index < 62; ++index) {
        children().noteCodexExecFold("gone-" + std::to_string(index), "no-card", {300, at(2)}, childEvent());
    }
    EXPECT_EQ(folds.size(), 64u);
    // The 65th entry after 2 + 62. It drops stale and the 62 gone ones, and must itself survive
    // the pruning it sets off.
    children().noteCodexExecFold("last", launcher, {300, at(2)}, childEvent());
    EXPECT_EQ(folds.size(), 2u) << "folds whose card or process generation is gone went";
    EXPECT_TRUE(folds.contains("kept"));
}

TEST_F(CodexExecChildrenTest, discoveryLeavesOutAFoldedChildWhileItsLauncherCardStands) {
    ASSERT_TRUE(foldedOnto(childEvent()));
    DiscoveredSession found;
    found.sessionId = childThread;
    found.source = "codex";
    EXPECT_TRUE(children().codexExecDiscoveredChildFolds(found));
    found.source = "claude";
    EXPECT_FALSE(children().codexExecDiscoveredChildFolds(found));
    found.source = "codex";
    SessionSnapshot& own = codexCard("own");
    // The card's key is not the child's thread, so it has to be found through the provider session
    // id.
    own.providerSessionId = childThread;
    EXPECT_FALSE(children().codexExecDiscoveredChildFolds(found)) << "the thread has a card";
    // This card has to go first, since its presence alone makes the answer false and would hide
    // what the missing launcher does.
    store.sessions().erase("own");
    store.sessions().erase(launcher);
    EXPECT_FALSE(children().codexExecDiscoveredChildFolds(found)) << "the launcher card is gone";
}

namespace {

// In /proc each argument ends with a null byte, so splitting there keeps arguments with spaces
// whole. For a process that is gone the file does not open and the list is empty.
std::vector<std::string> commandLine(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
    return arguments;
}

// The exec run the stand-in session started, once it runs as one.
std::optional<pid_t> execChildOf(pid_t host) {
    // Tries 500 times with 20 ms in between, so it gives up after about ten seconds.
    for (int attempt = 0; attempt < 500; ++attempt) {
        // This file lists the children of one thread, here the host's main thread.
        std::ifstream children("/proc/" + std::to_string(host) + "/task/" + std::to_string(host) + "/children");
        pid_t child = 0;
        // Between fork and exec a new process still shows its parent's command line, so a pid
        // alone is not enough. It counts once it has three arguments with exec as the second.
        if (children >> child && commandLine(child).size() == 3 && commandLine(child)[1] == "exec") return child;
        ::usleep(20'000);
    }
    return std::nullopt;
}

} // namespace

TEST_F(CodexExecChildrenTest, aRealExecRunUnderARealCodexSessionFoldsOntoThatSessionsCard) {
    torvel::testing::TemporaryFolder folder("codex-exec-real");
    const std::string codex = folder.file("codex");
    // The link makes this very test program run under the name codex. Started that way, it is
    // expected to start an exec run of its own.
    std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), codex);
    // Only the launching thread: no stamp of a session this test happens to run in.
    std::vector<std::string> environment{"CODEX_THREAD_ID=" + launcher};
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("CODEX_") && !text.starts_with("CLAUDE_")) environment.emplace_back(text);
    }
    // These are pointers into the strings of environment, so they are taken once that list is
    // complete; growing it could move the strings and leave the pointers dangling. The null at the
    // end marks where the list stops.
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = codex;
    char* argv[] = {program.data(), nullptr};
    pid_t host = 0;
    ASSERT_EQ(::posix_spawn(&host, codex.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    const std::optional<pid_t> child = execChildOf(host);
    // From here on the store reads the system's processes instead of the table, so the exec run
    // must stay alive until its event has been handled.
    store.claudeAgentListCards().claudeChildProcessFacts = ClaudeChildProcessFacts::system();
    const std::optional<std::string> onto =
        child ? foldedOnto(childEvent({{"_ppid", *child}})) : std::optional<std::string>();
    const std::optional<CodexExecLauncherMemo> memo =
        child && children().codexExecLaunchers.contains(*child) ? std::optional(children().codexExecLaunchers.at(*child))
                                                                : std::nullopt;
    // The results were copied beforehand and are asserted only after this, because a failing
    // ASSERT returns at once and would leave both processes running. Only the host is a child of
    // this process, so only the host can be waited for.
    if (child) ::kill(*child, SIGKILL);
    ::kill(host, SIGKILL);
    ::waitpid(host, nullptr, 0);

    ASSERT_TRUE(child) << "the stand-in session started no exec run";
    EXPECT_EQ(onto, launcher);
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->threads, std::vector<std::string>{launcher});
    // The host's command line is the program's name alone, with nothing in it that marks a daemon.
    EXPECT_EQ(memo->hostIsDaemon, false);
}
