/*
 * Checks how a card's folder and agent source are turned into at most one process id. The first
 * two tests lay out a fake process table, bind it for the finder and hand over working folders
 * from a map, so the answers depend only on the rows. The third starts a real lookalike process
 * and follows a card from the request to be monitored, through the background scan, to the watch
 * that results. The fourth skips the scan and gives its answer straight to the store after
 * changing what the card or its neighbours look like. An answer needs exactly one candidate left;
 * with none, or with two that cannot be told apart, it is empty.
 */
#include "Torvel/Liveness/AgentProcessFinder.h"

#include "Support/AgentLookalike.h"
#include "Support/EventLoop.h"
#include "Support/FakeProcessTable.h"
#include "Support/NpmLayout.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Liveness/Liveness.h"
#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Process/ProcessTable.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace torvel;
using torvel::testing::AgentLookalike;
using torvel::testing::FakeProcessTable;
using torvel::testing::runEventLoopUntil;

namespace {

} // namespace

// All the cases search the same table, so they differ only in the folder, the source and the pids
// ruled out.
TEST(AgentProcessFinder, findsTheOneProcessOfTheAgentInTheCardsFolder) {
    FakeProcessTable table;
    table.add(10, {"/usr/bin/node", {"node", "/usr/lib/node_modules/@google/gemini-cli/bundle/gemini.js"}, "/work/a", std::nullopt});
    table.add(11, {"/home/u/.local/bin/gemini", {"gemini"}, "/work/b", std::nullopt});
    // Its executable matches gemini but its folder is unknown, so it must not turn up as a second
    // candidate beside pid 11.
    table.add(12, {"/home/u/.local/bin/gemini", {"gemini"}, std::nullopt, std::nullopt});
    table.add(13, {"/usr/bin/vim", {"vim"}, "/work/a", std::nullopt});
    table.add(20, {"/home/u/.local/bin/cursor-agent", {"cursor-agent"}, "/work/c", std::nullopt});
    table.add(21, {"/home/u/.local/bin/cursor-agent", {"cursor-agent"}, "/work/c", std::nullopt});
    table.add(30, {"/usr/lib/node_modules/cline/bin/.cline", {"/usr/lib/node_modules/cline/bin/.cline"}, "/work/d", std::nullopt});
    // npm's launcher of Cline's program, and the hub that program started in the same folder.
    table.add(31, {"/usr/bin/node", {"node", "/usr/lib/node_modules/cline/bin/cline"}, "/work/d", std::nullopt});
    // Executable and folder are the same as pid 30's, so only the arguments tell the two apart.
    // Counted as the agent, it would leave two candidates in /work/d and the cline case would find
    // nothing.
    table.add(32, {"/usr/lib/node_modules/cline/bin/.cline",
                   {"/usr/lib/node_modules/cline/bin/.cline", "--cline-hub-daemon", "--cwd", "/work/d"}, "/work/d", std::nullopt});
    // npm's command runs the package's own copy of the native binary.
    table.add(40, {"/home/u/.npm-global/lib/node_modules/opencode-ai/bin/opencode.exe", {"opencode"}, "/work/e", std::nullopt});
    table.add(50, {"/home/u/.local/bin/kiro-cli", {"kiro-cli"}, "/work/f", std::nullopt});
    // The finder takes no table as an argument; it sees this one through the binding, which
    // therefore has to stay alive until the last search below.
    ProcessTable::Binding binding(table.reader());
    // The finder learns folders through the callback, so they are given here a second time. A pid
    // missing from this map makes at() throw, which would expose a search that reached beyond the
    // fake table.
    const std::map<std::int32_t, std::optional<std::string>> folders = {
        {10, "/work/a"}, {11, "/work/b"}, {12, std::nullopt}, {13, "/work/a"}, {20, "/work/c"}, {21, "/work/c"},
        {30, "/work/d"}, {31, "/work/d"}, {32, "/work/d"}, {40, "/work/e"}, {50, "/work/f"}};
    const AgentProcessFinder::WorkingDirectory cwdOf = [&](std::int32_t pid) { return folders.at(pid); };

    // Pids in watchedElsewhere are taken out before the candidates are counted. In /work/c, pids
    // 20 and 21 both match, so the answer is empty; with 20 ruled out, 21 is the only one left and
    // is found.
    struct Case {
        const char* name;
        std::string cwd;
        std::optional<std::string> source;
        std::set<std::int32_t> watchedElsewhere;
        std::optional<std::int32_t> found;
    } cases[] = {
        {"an agent run by node, known by its script", "/work/a", "gemini", {}, 10},
        {"an agent known by its executable", "/work/b", "gemini", {}, 11},
        {"a source spelled another way", "/work/b", "Gemini", {}, 11},
        {"a folder no process of the agent is in", "/work/z", "gemini", {}, std::nullopt},
        {"another program in the folder is not the agent", "/work/a", "cursor-cli", {}, std::nullopt},
        {"two processes of the agent in one folder could be either", "/work/c", "cursor-cli", {}, std::nullopt},
        {"one of the two already another card's", "/work/c", "cursor-cli", {20}, 21},
        {"the only one already another card's", "/work/b", "gemini", {11}, std::nullopt},
        {"Cline's command-line program, not its launcher nor its hub", "/work/d", "cline", {}, 30},
        {"an agent's native binary as npm installs it", "/work/e", "opencode", {}, 40},
        {"an agent without a signature", "/work/f", "kiro", {}, std::nullopt},
        {"an unknown source", "/work/a", "nonesuch", {}, std::nullopt},
        {"no source", "/work/a", std::nullopt, {}, std::nullopt},
    };
    for (const Case& test : cases) {
        // One search goes in, so one answer comes out and front() is that answer.
        EXPECT_EQ(AgentProcessFinder::findPidsForCwds({{test.cwd, test.source, test.watchedElsewhere}}, cwdOf).front(),
                  test.found)
            << test.name;
    }

    // As one batch: the same answers, with each process's folder read once.
    std::vector<AgentProcessFinder::FolderSearch> searches;
    for (const Case& test : cases) searches.push_back({test.cwd, test.source, test.watchedElsewhere});
    // Several cases share a folder and a source, so a finder that read folders anew for each
    // search would push some of these counts above one.
    std::map<std::int32_t, int> reads;
    const std::vector<std::optional<std::int32_t>> answers =
        AgentProcessFinder::findPidsForCwds(searches, [&](std::int32_t pid) {
            ++reads[pid];
            return folders.at(pid);
        });
    // Answers are matched to searches by position, so the sizes must agree before the loop indexes
    // both.
    ASSERT_EQ(answers.size(), std::size(cases));
    for (std::size_t index = 0; index < answers.size(); ++index) EXPECT_EQ(answers[index], cases[index].found) << cases[index].name;
    // Only pids whose folder was asked for have an entry, so a process ruled out without reading
    // its folder is no failure here.
    for (const auto& [pid, count] : reads) EXPECT_EQ(count, 1) << "the folder of " << pid;
}

// npm's installs: Gemini CLI through nvm's link, relaunched in a child node; Codex through a
// project's .bin, with the native program its launcher starts. Each is one process in its folder.
TEST(AgentProcessFinder, anAgentsLauncherAndTheChildRunningItAreOneProcessInTheFolder) {
    // The last value of a table row is the parent's pid. Without it, each of these folders would
    // hold two matching processes, just like /work/c in the test above, and neither card would get
    // an answer.
    const torvel::testing::TemporaryFolder root("torvel-finder-npm");
    const std::string gemini = torvel::testing::NpmLayout::installGlobally(
        root.file("home/.nvm/versions/node/v22.3.0"), "@google/gemini-cli/bundle/gemini.js", "gemini");
    const std::string project = root.file("work/app");
    torvel::testing::NpmLayout::installInProject(project, "@openai/codex/bin/codex.js", "codex");
    const std::string native = project + "/node_modules/@openai/codex-linux-x64/vendor/x86_64-unknown-linux-musl/bin/codex";
    FakeProcessTable table;
    table.add(10, {"/usr/bin/node", {"node", gemini}, "/work/g", std::nullopt});
    // A node option stands before the script, so the script has to be found further along than the
    // first argument.
    table.add(11, {"/usr/bin/node", {"/usr/bin/node", "--max-old-space-size=4096", gemini}, "/work/g", std::nullopt, 10});
    // The script path is relative, so it leads to the package only when taken from the process's
    // own working folder.
    table.add(20, {"/usr/bin/node", {"node", "node_modules/.bin/codex"}, project, std::nullopt});
    table.add(21, {native, {native}, project, std::nullopt, 20});
    ProcessTable::Binding binding(table.reader());
    const std::map<std::int32_t, std::string> folders = {{10, "/work/g"}, {11, "/work/g"}, {20, project}, {21, project}};
    const AgentProcessFinder::WorkingDirectory cwdOf = [&](std::int32_t pid) { return folders.at(pid); };
    // Of each pair the child is the answer: 11 was started by 10, and 21 by 20.
    EXPECT_EQ(AgentProcessFinder::findPidsForCwds({{"/work/g", "gemini", {}}, {project, "codex", {}}}, cwdOf),
              (std::vector<std::optional<std::int32_t>>{11, 21}));
}

TEST(AgentProcessFinder, aCardWithoutAProcessIsGivenItsAgentsRunningProcessFromABackgroundScan) {
    const torvel::testing::TemporaryFolder folder("torvel-finder");
    const std::string project = folder.path() + "/project";
    // A real running process, started under a path that ends like Gemini's own command and with
    // the project as its working folder.
    const AgentLookalike agent(folder.path() + "/home/.local/bin/gemini", project);
    ASSERT_GT(agent.pid, 0);
    // The finder is tried directly first, against the real process table. If it could not see the
    // lookalike, the wait further down would merely time out without saying why.
    ASSERT_EQ(AgentProcessFinder::findPidsForCwds({{project, "gemini", {}}}, ProcessSearch::getCwd).front(), agent.pid)
        << "the system's process table and working folders";

    torvel::testing::AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    SessionSnapshot& card = fixture.addCard("s1");
    card.source = "gemini";
    card.cwd = project;
    SessionSnapshot& remote = fixture.addCard("remote");
    remote.source = "gemini";
    remote.cwd = project;
    // Folder and source are the same as s1's, so the remote host is the only thing that may keep
    // this card from getting the local process.
    remote.remoteHostId = "host";

    store.liveness().tryMonitorSession("remote");
    store.liveness().tryMonitorSession("s1");
    // The scan's answer reaches the store through the event loop, so the loop has to run while the
    // test waits; checking straight after the call would be too early.
    ASSERT_TRUE(runEventLoopUntil([&] { return store.livenessPieces().processMonitors.isMonitored("s1"); }, 10));
    EXPECT_EQ(store.sessionMap().at("s1").cliPid, agent.pid);
    // The system may give a pid to another process later, so the watch must also carry the start
    // time that belongs to this one.
    EXPECT_EQ(store.livenessPieces().processMonitors.monitors().at("s1").process.startTime,
              ProcessLiveness::system().reader().startTime(agent.pid));
    EXPECT_FALSE(store.livenessPieces().processMonitors.isMonitored("remote")) << "a remote card's process is not on this machine";
}

// The scan's answer as the main thread takes it.
TEST(AgentProcessFinder, aScanAnswerIsCheckedAgainWhenItArrives) {
    const torvel::testing::TemporaryFolder folder("torvel-finder");
    // Both processes really run, because the store checks that a process is live before it watches
    // it. The first is in the card's folder, the second in another.
    const AgentLookalike first(folder.path() + "/home/.local/bin/gemini", folder.path() + "/a");
    const AgentLookalike second(folder.path() + "/other-home/.local/bin/gemini", folder.path() + "/b");
    ASSERT_GT(first.pid, 0);
    ASSERT_GT(second.pid, 0);

    // The change is a plain function pointer, so its lambdas can capture nothing and get the store
    // and both pids as arguments.
    struct Case {
        const char* name;
        void (*before)(StoreCore& store, std::int32_t first, std::int32_t second);
        // Not a pid but a choice: 0 means the second process is watched, 1 the first, and empty
        // means that s1 has no watch at all.
        std::optional<std::int32_t> watched;
    } cases[] = {
        {"the card left meanwhile", [](StoreCore& store, std::int32_t, std::int32_t) { store.sessions().erase("s1"); },
         std::nullopt},
        {"its own process became known and live: that one is watched",
         [](StoreCore& store, std::int32_t, std::int32_t second) { store.sessions().at("s1").cliPid = second; }, 0},
        {"another card came to watch the found process",
         [](StoreCore& store, std::int32_t first, std::int32_t) {
             // The watch is set up under the other card's id, so the pid that the scan brings for
             // s1 is already taken when it arrives.
             store.livenessPieces().processMonitors.monitorProcess("other", ProcessLiveness::system().liveIdentity(first).value());
         },
         std::nullopt},
        {"nothing changed", [](StoreCore&, std::int32_t, std::int32_t) {}, 1},
    };
    // Each case gets its own store, since erasing the card or adding a watch would carry over into
    // the next one.
    for (const Case& test : cases) {
        torvel::testing::AppStateTestStore fixture;
        StoreCore& store = *fixture.store;
        fixture.addCard("other").source = "gemini";
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = "gemini";
        card.cwd = folder.path() + "/a";
        test.before(store, first.pid, second.pid);
        // The answer is the first process in every case, whatever changed before it, so a
        // different outcome can come only from the checks made on arrival.
        store.liveness().adoptScannedProcess("s1", first.pid);
        const auto watch = store.livenessPieces().processMonitors.monitors().find("s1");
        if (!test.watched) {
            EXPECT_EQ(watch, store.livenessPieces().processMonitors.monitors().end()) << test.name;
            continue;
        }
        ASSERT_NE(watch, store.livenessPieces().processMonitors.monitors().end()) << test.name;
        EXPECT_EQ(watch->second.process.pid, *test.watched == 0 ? second.pid : first.pid) << test.name;
    }
}
