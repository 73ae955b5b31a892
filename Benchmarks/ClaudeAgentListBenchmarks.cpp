/*
 * Times two steps on input made in memory: decoding a large agent list from JSON, and climbing a
 * process's ancestors to the session it belongs to. Each benchmark first makes one untimed call
 * and skips with an error if the result is not usable, so a quick failure is never reported as a
 * fast run. The ancestor walk gets its process facts from callbacks over local data, not from the
 * machine's process table.
 */
#include "TorvelCore/Claude/ClaudeAgentListDecode.h"
#include "TorvelCore/Claude/ClaudeChildLink.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// An agent list of about 1 MiB: 2,000 entries of interactive sessions and background jobs with
// names and working folders of ordinary length.
std::string agentList() {
    std::string bytes = "[";
    for (int i = 0; i < 2000; ++i) {
        if (i > 0) bytes += ",";
        const std::string n = std::to_string(i);
        // Every third entry is a background job: 667 of the 2,000, starting with entry 0.
        const bool background = i % 3 == 0;
        // Zero padding keeps the last group 12 digits wide and each id distinct: entry 42 gets ten
        // zeros and then "42". The subtraction would wrap if the number ever had more than 12
        // digits.
        bytes += R"({"sessionId":"3f2b9c1e-5a7d-4e21-9b0c-)" + std::string(12 - n.size(), '0') + n + R"(",)";
        bytes += R"("id":"job-)" + n + R"(","pid":)" + std::to_string(40000 + i) + R"(,"startedAt":1700000000123,)";
        bytes += R"("cwd":"/home/dev/work/projects/service-)" + n + R"(/packages/api/src/handlers/background",)";
        // In a raw string the \t stays a backslash and a letter, so the decoder meets a JSON
        // escape, along with spaces at both ends of the name.
        bytes += R"("name":"  Refactor the request pipeline\tso that retries back off )" + n +
                 R"( times before giving up on the upstream service  ",)";
        bytes += background ? R"("kind":"background","state":"working","status":"idle",)"
                            : R"("kind":"interactive","status":"busy",)";
        bytes += R"("model":"default","permissionMode":"acceptEdits","tokens":{"input":123456,"output":7890},)";
        bytes += R"("summary":"Working through the pipeline's handlers one at a time and checking each one in turn",)";
        bytes += R"("lastActivity":1700000100456,"tags":["alpha","beta","gamma","delta"]})";
    }
    return bytes + "]";
}

void decodeAgentList(benchmark::State& state) {
    const std::string bytes = agentList();
    const auto sample = ClaudeAgentList::decode(bytes);
    // The alternative is tested first because std::get throws on the wrong one; the count then
    // catches entries that were dropped.
    if (!std::holds_alternative<ClaudeAgentList::Snapshot>(sample) ||
        std::get<ClaudeAgentList::Snapshot>(sample).records.size() != 2000) {
        state.SkipWithError("the sample list does not decode");
        return;
    }
    for (auto _ : state) {
        auto snapshot = ClaudeAgentList::decode(bytes);
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(decodeAgentList)->Unit(benchmark::kMillisecond);

// A print child 64 processes below its session, so the walk examines the most it ever does.
void walkSixtyFourAncestors(benchmark::State& state) {
    std::map<std::int32_t, std::int32_t> parents;
    const std::int32_t session = 100;
    std::int32_t below = session;
    // Pids 1000 to 1062 form 63 links, the first one pointing at the session. With the child's own
    // link to 1062 that makes 64 steps from 5000 up to 100. Changing the loop's bounds changes
    // that depth.
    for (std::int32_t pid = 1000; pid < 1063; ++pid) {
        parents[pid] = below;
        below = pid;
    }
    const std::int32_t child = 5000;
    parents[child] = below;
    // Pid 1 has no entry of its own, so parentOf returns nullopt there and the chain ends.
    parents[session] = 1;
    // CLAUDE_PID repeats the value of `session` as text, so the two have to change together.
    const std::map<std::string, std::string> environment{{"CLAUDE_CODE_CHILD_SESSION", "1"},
                                                         {"CLAUDE_CODE_SESSION_ID", "parent-session"},
                                                         {"CLAUDE_PID", "100"}};
    const TimePoint start = timePointFromSecondsSince1970(1'700'000'000);

    ClaudeChildLink::ProcessFacts facts;
    // Every pid counts as live with the same start time. This and the other capturing callbacks
    // hold references to locals, which is fine as long as `facts` stays within this function.
    facts.live = [&](std::int32_t pid) -> std::optional<ClaudeChildLink::ProcessGeneration> {
        return ClaudeChildLink::ProcessGeneration{pid, start};
    };
    facts.parentOf = [&](std::int32_t pid) -> std::optional<std::int32_t> {
        const auto found = parents.find(pid);
        if (found == parents.end()) return std::nullopt;
        return found->second;
    };
    facts.arguments = [](std::int32_t) -> std::optional<std::vector<std::string>> {
        return std::vector<std::string>{"claude", "-p", "summarise"};
    };
    facts.environment = [&](std::int32_t) -> std::optional<std::map<std::string, std::string>> { return environment; };

    if (!ClaudeChildLink::printChildParent(child, std::nullopt, facts)) {
        state.SkipWithError("the sample chain does not link");
        return;
    }
    for (auto _ : state) {
        auto parent = ClaudeChildLink::printChildParent(child, std::nullopt, facts);
        benchmark::DoNotOptimize(parent);
    }
}
BENCHMARK(walkSixtyFourAncestors)->Unit(benchmark::kMicrosecond);

} // namespace
