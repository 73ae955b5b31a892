/*
 * Checks how a list of candidate processes is narrowed to the interactive sessions in one server's
 * panes. The collector reaches the machine only through a set of functions, so a fake answers them
 * from a map and counts the reads. Identity and folder can answer differently on a second read,
 * which stands for a process that changed while it was being examined. One test alters a single
 * fact of an acceptable process per case; the other covers order, duplicates and an unusable
 * socket.
 */
#include "Torvel/Process/CodexPaneProcessReader.h"

#include <gtest/gtest.h>

using namespace torvel;
using CodexPaneProcessReader::Facts;
using CodexPaneProcessReader::Identity;

namespace {

using Env = std::map<std::string, std::string>;

const std::string kSocket = "/run/user/1000/herdr/herdr.sock";

struct FakeProcess {
    // The defaults describe a process that is kept, so a rejected case fails because of the one
    // thing it changes.
    Identity identity{"/usr/local/bin/codex", {"codex"}, TimePoint(std::chrono::seconds(1000))};
    std::string cwd = "/home/me/project";
    Env environment{{"HERDR_ENV", "1"}, {"HERDR_PANE_ID", "p7"}, {"HERDR_SOCKET_PATH", kSocket}, {"PATH", "/bin"}};
    // What the second identity and folder reads see (a pid reused, a folder changed, an exit).
    std::optional<Identity> secondIdentity;
    // Unset means that the second read answers the same as the first.
    std::optional<std::string> secondCwd;
    bool goneAtSecondRead = false;
};

struct FakeMachine {
    std::vector<std::int32_t> candidates;
    std::map<std::int32_t, FakeProcess> processes;
    // Reading a pid creates its entry, so an empty map proves that no process was looked at.
    std::map<std::int32_t, int> identityReads, cwdReads;
    int environmentReads = 0;

    Facts facts() {
        Facts facts;
        // The functions hold a pointer to this machine, so it must outlive the Facts it hands out.
        facts.candidatePIDs = [this] {
            return candidates;
        };
        facts.readIdentity = [this](std::int32_t pid) -> std::optional<Identity> {
            const auto& process = processes.at(pid);
            // A missing count starts at 0 and is raised after the comparison: the first read of a
            // pid sees 0 and gets the original identity, later ones see 1 or more.
            if (identityReads[pid]++ == 0) return process.identity;
            // An exit takes precedence over a replaced identity, and it leaves the folder read
            // unaffected.
            if (process.goneAtSecondRead) return std::nullopt;
            return process.secondIdentity.value_or(process.identity);
        };
        facts.readCwd = [this](std::int32_t pid) -> std::optional<std::string> {
            const auto& process = processes.at(pid);
            if (cwdReads[pid]++ == 0) return process.cwd;
            return process.secondCwd.value_or(process.cwd);
        };
        facts.readHerdrEnvironment = [this](std::int32_t pid) -> std::optional<Env> {
            ++environmentReads;
            return processes.at(pid).environment;
        };
        return facts;
    }
};

} // namespace

TEST(CodexPaneProcessReader, keepsOnlyProcessesProvablyInTheAskedServersPanes) {
    struct Case {
        const char* name;
        std::function<void(FakeProcess&)> change;
        bool kept;
    };
    const std::vector<Case> cases{
        {"plain interactive codex", [](FakeProcess&) {}, true},
        {"socket with a doubled slash and a dot", [](FakeProcess& p) {
             // Without the doubled slash and the dot this is kSocket, so paths have to be compared
             // in cleaned form, not as raw text.
             p.environment["HERDR_SOCKET_PATH"] = "/run/user/1000//herdr/./herdr.sock";
         }, true},
        {"another server's socket", [](FakeProcess& p) { p.environment["HERDR_SOCKET_PATH"] = "/tmp/other.sock"; }, false},
        {"relative socket in the process", [](FakeProcess& p) { p.environment["HERDR_SOCKET_PATH"] = "herdr.sock"; }, false},
        {"HERDR_ENV true instead of 1", [](FakeProcess& p) { p.environment["HERDR_ENV"] = "true"; }, false},
        {"empty pane id", [](FakeProcess& p) { p.environment["HERDR_PANE_ID"] = ""; }, false},
        {"no herdr variables", [](FakeProcess& p) { p.environment = {{"PATH", "/bin"}}; }, false},
        {"not interactive (exec)", [](FakeProcess& p) { p.identity.arguments = {"codex", "exec", "fix"}; }, false},
        {"relative folder", [](FakeProcess& p) { p.cwd = "project"; }, false},
        {"exited before the second read", [](FakeProcess& p) { p.goneAtSecondRead = true; }, false},
        {"pid reused: another start time", [](FakeProcess& p) {
             // Path and arguments stay equal and only the start moves, from 1000 to 1005 seconds,
             // so the start time alone must tell the two processes apart.
             p.secondIdentity = p.identity;
             p.secondIdentity->startedAt += std::chrono::seconds(5);
         }, false},
        {"folder changed between reads", [](FakeProcess& p) { p.secondCwd = "/home/me/elsewhere"; }, false},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        machine.candidates = {42};
        FakeProcess process;
        c.change(process);
        machine.processes[42] = process;
        const auto found = CodexPaneProcessReader::collect(machine.facts(), kSocket);
        EXPECT_EQ(found.size(), c.kept ? 1u : 0u) << c.name;
        // A failed EXPECT_EQ does not stop the test, so the size is checked again before the first
        // element is used.
        if (c.kept && found.size() == 1) {
            EXPECT_EQ(found[0].paneID, "p7") << c.name;
            EXPECT_EQ(found[0].cwd, "/home/me/project") << c.name;
            EXPECT_EQ(found[0].arguments, std::vector<std::string>{"codex"}) << c.name;
        }
    }
}

TEST(CodexPaneProcessReader, readsEachCandidateOnceInPidOrderAndNothingForARelativeSocket) {
    FakeMachine machine;
    machine.candidates = {90, 12, 90, 12};
    machine.processes[90] = FakeProcess{};
    machine.processes[12] = FakeProcess{};
    // Pid 12 sits in pane p1 and pid 90 in p7, so finding two does not depend on how two processes
    // in one pane are treated.
    machine.processes[12].environment["HERDR_PANE_ID"] = "p1";
    const auto found = CodexPaneProcessReader::collect(machine.facts(), kSocket);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].pid, 12);
    EXPECT_EQ(found[1].pid, 90);
    // Four entries but two reads: the repeated pids are dropped before the environment is read.
    EXPECT_EQ(machine.environmentReads, 2);

    FakeMachine untouched;
    untouched.candidates = {12};
    untouched.processes[12] = FakeProcess{};
    EXPECT_TRUE(CodexPaneProcessReader::collect(untouched.facts(), "herdr.sock").empty());
    EXPECT_TRUE(CodexPaneProcessReader::collect(untouched.facts(), std::nullopt).empty());
    // Pid 12 would pass with a usable socket, so the empty map shows that a relative or absent one
    // ends the search before any identity is read.
    EXPECT_TRUE(untouched.identityReads.empty());
}
