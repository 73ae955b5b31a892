/*
 * Times the status engine on one Bash tool call, a PreToolUse hook followed by its PostToolUse,
 * against a card that already carries a full load. The payloads are built as JSON text and parsed
 * once before the timed loop, so parsing is not in the figure. One fixed instant serves both the
 * clock and the card, which keeps real time out of the result. Setup that fails ends the benchmark
 * with an error instead of timing something lighter.
 */
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

using namespace torvel;

namespace {

const TimePoint benchNow = timePointFromSecondsSince1970(1'738'314'300);

// Both events carry the same session, prompt and tool_use_id, so the second reads as the end of
// the call the first began. The response is spliced in before the closing fields, which keeps the
// text valid JSON with or without it. The result is empty if the payload does not parse.
std::optional<HookEvent> bashEvent(const char* eventName, bool withResponse) {
    std::string payload = std::string(R"({"session_id":"3f2b9c1e-5a7d-4e21-9b0c-8d6f1a2e4c77","hook_event_name":")") +
                          eventName +
                          R"(","cwd":"/home/dev/work/app","tool_name":"Bash","tool_use_id":"toolu_01HkYb7XvQm2Jz9Lr4TnWc8P",)"
                          R"("prompt_id":"5d1c2b7a-0e4f-4a8b-9c3d-2f1e0a9b8c7d",)"
                          R"("tool_input":{"command":"swift test --filter PipelineTests","description":"Run the tests"})";
    if (withResponse) {
        payload += R"(,"tool_response":{"stdout":"Test Suite 'PipelineTests' passed.\nExecuted 42 tests, with 0 failures",)"
                   R"("stderr":"","interrupted":false,"isImage":false})";
    }
    payload += R"(,"_source":"claude","_ppid":48211,"_tty":"/dev/pts/3"})";
    return HookEvent::make(payload);
}

// A busy card: a full tool history and twenty subagents at work.
SessionSnapshot busyCard(const TorvelClock& clock) {
    SessionSnapshot card(benchNow, clock);
    card.status = AgentActivity::working;
    for (int i = 0; i < 20; ++i) {
        card.recordTool("Bash", "swift build #" + std::to_string(i), true, std::nullopt, 20, clock);
        const std::string agentId = "agent-" + std::to_string(i);
        SubagentState subagent(agentId, "Explore", clock);
        subagent.currentTool = "Read";
        // The ids run from agent-0 to agent-19, all different, so no insert overwrites an earlier
        // subagent.
        card.subagents.insert_or_assign(agentId, subagent);
    }
    return card;
}

void applyBashToolUse(benchmark::State& state) {
    const TorvelClock clock([] { return benchNow; });
    const StatusEngine engine(clock, StatusConstants::standard());
    const std::optional<HookEvent> pre = bashEvent("PreToolUse", false);
    const std::optional<HookEvent> post = bashEvent("PostToolUse", true);
    // Both optionals are dereferenced just below, so an empty one has to stop here.
    if (!pre || !post) {
        state.SkipWithError("the sample payloads do not parse");
        return;
    }
    const StatusInput preInput = StatusInput::hook(*pre);
    const StatusInput postInput = StatusInput::hook(*post);
    SessionSnapshot card = busyCard(clock);
    // Guards the load being measured: if the card kept fewer than 20 tools or subagents, the time
    // would look better for the wrong reason.
    if (card.toolHistory.size() != 20 || card.subagents.size() != 20) {
        state.SkipWithError("the sample card is not full");
        return;
    }

    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.apply(preInput, card));
        benchmark::DoNotOptimize(engine.apply(postInput, card));
    }
    // Two events per iteration; the rate counter reads as events per second.
    state.SetItemsProcessed(state.iterations() * 2);
    // The rate is 2 × iterations ÷ time, and inverting it gives the time per event: an iteration
    // of 4 µs shows as 2 µs.
    state.counters["perEvent"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(applyBashToolUse);
