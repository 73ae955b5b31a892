/*
 * Checks how a process table is turned into evidence about which Codex threads are in use. A fake
 * table supplies pids, executables, arguments and open files, and the reader sorts thread ids into
 * resumed, held by an ordinary Codex process, and held by a daemon. The final checks show how
 * those three sets drive the two questions asked of the evidence.
 */
#include "TorvelCore/Codex/CodexLiveThreadEvidence.h"

#include "TorvelCore/Codex/CodexAppServerChildren.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace torvel;

namespace {

struct FakeProcess {
    std::string executable;
    std::vector<std::string> arguments;
    std::vector<std::string> openFiles;
};

// The thread id is the file name without `.lock`, which is how an open file leads back to a
// thread.
std::string lockOf(const std::string& thread) { return "/home/u/.codex/thread-writer-locks/" + thread + ".lock"; }

} // namespace

TEST(CodexLiveThreadEvidence, readsResumedAndHeldThreadsFromTheProcessTable) {
    // Pid 11 runs Codex as a script under node, 20 and 21 are two forms of the daemon, and 40 is
    // an unrelated program that names one lock and holds another, neither of which may count.
    const std::map<std::int32_t, FakeProcess> processes = {
        {10, {"/usr/local/bin/codex", {"codex", "resume", "0199A3F2-7C1B-7D40-9E55-3A1B2C3D4E5F"}, {lockOf("own-1"), "/dev/null"}}},
        {11, {"/usr/bin/node", {"node", "/usr/lib/node_modules/@openai/codex/bin/codex.js"}, {lockOf("own-2")}}},
        {20, {"/home/u/.codex/packages/app-server-daemon/bin/codex-server", {"codex-server"}, {lockOf("daemon-1")}}},
        {21, {"/usr/local/bin/codex", {"codex", "app-server", "--managed-daemon"}, {lockOf("daemon-2")}}},
        {30, {"/usr/local/bin/codex", {"codex", "app-server"}, {lockOf("app-child")}}},
        {40, {"/usr/bin/vim", {"vim", lockOf("not-held")}, {lockOf("vim")}}},
    };
    // The registry is shared by the whole test process, so pid 30 is removed again after the read.
    // While it is registered, its lock `app-child` lands in none of the sets.
    CodexAppServerChildren::insert(30);
    ProcessTableReader table;
    table.allPids = [&] {
        std::vector<std::int32_t> pids;
        for (const auto& [pid, process] : processes) pids.push_back(pid);
        return pids;
    };
    table.executablePath = [&](std::int32_t pid) -> std::optional<std::string> { return processes.at(pid).executable; };
    table.arguments = [&](std::int32_t pid) -> std::optional<std::vector<std::string>> { return processes.at(pid).arguments; };
    const CodexLiveThreadEvidence evidence =
        CodexLiveThreadEvidence::read(table, [&](std::int32_t pid) { return processes.at(pid).openFiles; });
    CodexAppServerChildren::remove(30);

    EXPECT_EQ(evidence.resumed, (std::set<std::string>{"0199A3F2-7C1B-7D40-9E55-3A1B2C3D4E5F"}));
    EXPECT_EQ(evidence.ownHeld, (std::set<std::string>{"own-1", "own-2"}));
    EXPECT_EQ(evidence.daemonHeld, (std::set<std::string>{"daemon-1", "daemon-2"}));

    EXPECT_TRUE(evidence.provesLive("own-1"));
    // A daemon's lock is weaker evidence than an ordinary process's: it warrants a trial but
    // proves nothing. A thread already proven live, such as `own-1`, needs no trial.
    EXPECT_FALSE(evidence.provesLive("daemon-1"));
    EXPECT_TRUE(evidence.warrantsTrial("daemon-1"));
    EXPECT_TRUE(evidence.warrantsTrial("0199A3F2-7C1B-7D40-9E55-3A1B2C3D4E5F"));
    EXPECT_FALSE(evidence.warrantsTrial("own-1"));
    EXPECT_FALSE(evidence.warrantsTrial("0199a3f2-7c1b-7d40-9e55-3a1b2c3d4e5f")) << "exact and case-sensitive";
}
