/*
 * Checks how CodexExecLauncher finds out what launched a Codex exec run, by two separate ways.
 * launchingThreads reads thread ids from the environment and leaves out the child's own.
 * firstCodexHost and chainReachesCodexHost climb from a process through its parents, using two
 * lookup functions that Table supplies here in place of the system's processes.
 */
#include "TorvelCore/Codex/CodexExecLauncher.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

const std::string thread = "0199A3F2-7C1B-7D40-9E55-3A1B2C3D4E5F";
const std::string other = "0199A3F2-7C1B-7D40-9E55-000000000001";

std::string lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A process table of parents and argument vectors.
struct Table {
    // Maps each process to its parent; a process without an entry ends the chain.
    std::map<std::int32_t, std::int32_t> parents;
    std::map<std::int32_t, std::vector<std::string>> arguments;

    // The returned function holds a pointer to this table, so the table must outlive it.
    CodexExecLauncher::ParentOf parentOf() const {
        return [this](std::int32_t pid) -> std::optional<std::int32_t> {
            const auto found = parents.find(pid);
            if (found == parents.end()) return std::nullopt;
            return found->second;
        };
    }
    // An empty result stands for arguments that cannot be read. The walk must go on past such a
    // process, as the long chain below has arguments at its top only.
    CodexExecLauncher::ArgumentsOf argumentsOf() const {
        return [this](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            const auto found = arguments.find(pid);
            if (found == arguments.end()) return std::nullopt;
            return found->second;
        };
    }
};

} // namespace

TEST(CodexExecLauncher, readsTheLaunchersThreadsFromTheEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string child;
        std::vector<std::string> expected;
    };
    // The thread id comes before the session id although the map sorts CODEX_SESSION_ID first, so
    // the order cannot come from iterating the map. Ids are compared without regard to case, and
    // of two equal ones the first keeps its spelling.
    const std::vector<Case> cases = {
        {"the same id twice, once in capitals", {{"CODEX_THREAD_ID", lower(thread)}, {"CODEX_SESSION_ID", thread}}, other,
         {lower(thread)}},
        {"both, thread first", {{"CODEX_SESSION_ID", other}, {"CODEX_THREAD_ID", thread}}, "", {thread, other}},
        {"the child's own id in another case", {{"CODEX_THREAD_ID", lower(thread)}}, thread, {}},
        {"surrounding spaces are trimmed", {{"CODEX_THREAD_ID", "  " + thread + "\n"}}, other, {thread}},
        {"not a UUID", {{"CODEX_THREAD_ID", "abc"}, {"CODEX_SESSION_ID", other}}, thread, {other}},
        {"neither", {{"PATH", "/bin"}}, thread, {}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(CodexExecLauncher::launchingThreads(testCase.environment, testCase.child), testCase.expected)
            << testCase.name;
    }
}

TEST(CodexExecLauncher, walksUpToTheFirstCodexThatIsNoExecRun) {
    Table table;
    // The walk goes from 100 to 90 and 80, passes over both as exec runs, the second in its short
    // form, and stops at 70.
    table.parents = {{100, 90}, {90, 80}, {80, 70}, {70, 1}};
    table.arguments = {{100, {"codex", "exec", "child"}},
                       {90, {"codex", "exec", "x"}},
                       {80, {"codex", "e"}},
                       {70, {"/usr/local/bin/codex"}}};
    EXPECT_EQ(CodexExecLauncher::firstCodexHost(100, table.parentOf(), table.argumentsOf()),
              (CodexExecLauncher::Host{70, {"/usr/local/bin/codex"}}));

    // The starting process is never its own host.
    Table self;
    self.parents = {{100, 1}};
    self.arguments = {{100, {"codex"}}};
    EXPECT_FALSE(CodexExecLauncher::chainReachesCodexHost(100, self.parentOf(), self.argumentsOf()));

    Table noCodex;
    noCodex.parents = {{100, 50}, {50, 1}};
    noCodex.arguments = {{50, {"zsh"}}};
    EXPECT_EQ(CodexExecLauncher::firstCodexHost(100, noCodex.parentOf(), noCodex.argumentsOf()), std::nullopt);

    Table loop;
    // 60 and 61 are each other's parent, so the walk never meets an end of the chain and has to
    // stop by itself.
    loop.parents = {{100, 60}, {60, 61}, {61, 60}};
    EXPECT_EQ(CodexExecLauncher::firstCodexHost(100, loop.parentOf(), loop.argumentsOf()), std::nullopt);

    // 64 parents are looked at; a host 65 steps up is out of reach.
    for (const int distance : {64, 65}) {
        Table chain;
        // Links 1000 to 1001 and so on up to 1000 + distance, the only Codex: at 64 the host is
        // process 1064, the last parent looked at.
        for (int step = 0; step < distance; ++step) chain.parents[1000 + step] = 1000 + step + 1;
        chain.arguments[1000 + distance] = {"codex"};
        EXPECT_EQ(CodexExecLauncher::chainReachesCodexHost(1000, chain.parentOf(), chain.argumentsOf()), distance == 64)
            << distance;
    }
}
