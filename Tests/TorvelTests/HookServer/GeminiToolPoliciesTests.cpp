/*
 * Checks which tool policy GeminiToolPolicies picks for a hook call. The call's `_ppid` is looked
 * up in a fake process table, the script found there leads to an install in a temporary folder,
 * and the policy file in that install decides which tools run without asking. The tests change the
 * table or the file between calls to policyFor, then look at the policy returned, the number of
 * script reads and the number of processes remembered.
 */
#include "Torvel/HookServer/GeminiToolPolicies.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

using testing::TemporaryFolder;

// An npm install's layout: the script Gemini runs and its read-only policy beside it.
constexpr std::string_view scriptFile = "lib/node_modules/@google/gemini-cli/bundle/gemini.js";
constexpr std::string_view policyFile = "lib/node_modules/@google/gemini-cli/bundle/policies/read-only.toml";

std::string policyAllowing(std::string_view tool) {
    std::string text = "[[rule]]\ntoolName = [\"";
    text += tool;
    text += "\"]\ndecision = \"allow\"\npriority = 50\n";
    return text;
}

// Members in extraMembers are merged last, so they replace a default of the same name. The result
// of make is dereferenced unchecked, so the payload has to stay one it accepts.
HookEvent geminiCall(std::int32_t pid, JSON extraMembers = JSON::object()) {
    JSON payload{{"hook_event_name", "BeforeTool"}, {"session_id", "g"}, {"_source", "gemini"}, {"tool_name", "glob"},
                 {"_ppid", pid}};
    payload.update(extraMembers);
    return *HookEvent::make(payload.dump());
}

// A process table of node processes, each running a script, that counts what it is asked.
struct FakeProcesses {
    struct Process {
        TimePoint startTime;
        std::optional<std::string> script;
    };
    std::map<std::int32_t, Process> processes;
    // Only script lookups are counted. Start times have to be asked for again on later calls, as
    // that is how a reused pid is noticed.
    int scriptReads = 0;

    // Both functions hold `this`, so the table has to stay in place for as long as they are used;
    // edits to `processes` show at the next lookup.
    GeminiToolPolicies::ProcessFacts facts() {
        return {
            [this](std::int32_t pid) -> std::optional<TimePoint> {
                const auto found = processes.find(pid);
                return found == processes.end() ? std::nullopt : std::optional<TimePoint>(found->second.startTime);
            },
            [this](std::int32_t pid) -> std::optional<std::string> {
                // Counted before the search, so a lookup of an unknown pid shows up too.
                ++scriptReads;
                const auto found = processes.find(pid);
                return found == processes.end() ? std::nullopt : found->second.script;
            },
        };
    }
};

class GeminiToolPoliciesTest : public ::testing::Test {
protected:
    void SetUp() override {
        install.write(policyFile, policyAllowing("search_notes"));
        fake.processes[4242] = {timePointFromSecondsSince1970(1'700'000'000), script};
    }

    TemporaryFolder install{"torvel-gemini-install"};
    // Declaration order matters here: the path needs `install`, and `policies` takes its functions
    // from `fake`.
    const std::string script = install.file(scriptFile);
    FakeProcesses fake;
    GeminiToolPolicies policies{fake.facts()};
};

TEST_F(GeminiToolPoliciesTest, readsThePolicyOfTheInstallTheGeminiProcessRuns) {
    const GeminiToolPolicy& policy = policies.policyFor(geminiCall(4242));
    EXPECT_TRUE(policy.runsWithoutAsking("search_notes"));
    EXPECT_FALSE(policy.runsWithoutAsking("read_file")) << "the install's own list, not the built-in one";
}

TEST_F(GeminiToolPoliciesTest, goesByTheBuiltInListWhereTheInstallsPolicyCannotBeFound) {
    const TemporaryFolder bare("torvel-gemini-bare");
    fake.processes[7] = {timePointFromSecondsSince1970(1'700'000'100), bare.file("bundle/gemini.js")};
    fake.processes[8] = {timePointFromSecondsSince1970(1'700'000'200), std::nullopt};  // not run by node
    EXPECT_EQ(policies.policyFor(geminiCall(7)), GeminiToolPolicy::builtIn()) << "no policy file";
    EXPECT_EQ(policies.policyFor(geminiCall(8)), GeminiToolPolicy::builtIn()) << "no script";
    EXPECT_EQ(policies.policyFor(geminiCall(9)), GeminiToolPolicy::builtIn()) << "no such process";
    EXPECT_EQ(policies.policyFor(geminiCall(0)), GeminiToolPolicy::builtIn()) << "no process named";
}

TEST_F(GeminiToolPoliciesTest, readsNoProcessForARemoteHostsCallOrAnotherAgents) {
    // Pid 4242 has a readable install in the local table, so getting the built-in list shows that
    // the pid was passed over, not that its lookup failed.
    EXPECT_EQ(policies.policyFor(geminiCall(4242, {{"_remote_host_id", "h1"}})), GeminiToolPolicy::builtIn());
    const HookEvent claude = *HookEvent::make(
        R"({"hook_event_name":"PreToolUse","session_id":"c","_source":"claude","tool_name":"Read","_ppid":4242})");
    EXPECT_EQ(policies.policyFor(claude), GeminiToolPolicy::builtIn());
    EXPECT_EQ(fake.scriptReads, 0);
    EXPECT_EQ(policies.rememberedProcessCount(), 0u);
}

TEST_F(GeminiToolPoliciesTest, remembersEachProcessesPolicyUntilItsPidIsReused) {
    ASSERT_TRUE(policies.policyFor(geminiCall(4242)).runsWithoutAsking("search_notes"));
    // The file changes under a process that is still running; the answer of the first read stands.
    install.write(policyFile, policyAllowing("find_notes"));
    EXPECT_TRUE(policies.policyFor(geminiCall(4242)).runsWithoutAsking("search_notes")) << "read once";
    EXPECT_EQ(fake.scriptReads, 1);

    // The same pid, another process: its install is read afresh.
    fake.processes[4242].startTime = timePointFromSecondsSince1970(1'700'000'500);
    const GeminiToolPolicy& restarted = policies.policyFor(geminiCall(4242));
    EXPECT_TRUE(restarted.runsWithoutAsking("find_notes"));
    EXPECT_FALSE(restarted.runsWithoutAsking("search_notes"));
    EXPECT_EQ(fake.scriptReads, 2);
}

TEST_F(GeminiToolPoliciesTest, forgetsEndedProcessesPastItsLimit) {
    for (std::int32_t pid = 100; pid < 100 + static_cast<std::int32_t>(GeminiToolPolicies::rememberedProcessLimit);
         ++pid) {
        fake.processes[pid] = {timePointFromSecondsSince1970(1'700'000'000), script};
        policies.policyFor(geminiCall(pid));
    }
    ASSERT_EQ(policies.rememberedProcessCount(), GeminiToolPolicies::rememberedProcessLimit);
    fake.processes.erase(100);
    fake.processes[101].startTime = timePointFromSecondsSince1970(1'700'000'900);
    // The table of remembered pids held 100 to 99 + limit. This newcomer goes past the limit, and
    // the two entries whose process is gone (100) or has another start time (101) are dropped:
    // limit - 2 + 1 = limit - 1.
    EXPECT_TRUE(policies.policyFor(geminiCall(4242)).runsWithoutAsking("search_notes"));
    EXPECT_EQ(policies.rememberedProcessCount(), GeminiToolPolicies::rememberedProcessLimit - 1);
}

} // namespace
} // namespace torvel
