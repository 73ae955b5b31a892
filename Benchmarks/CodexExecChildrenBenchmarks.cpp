/*
 * Times the check that decides whether a Codex hook event belongs to a child run and should be
 * folded into its launcher's card. A fake host supplies 200 cards and a three-process tree, in
 * which 300 is a child of 200 and 200 of 100. One benchmark sends an event with no process id, the
 * other an event from process 300 that has been folded once already. Argument and environment
 * reads are counted, so the second can prove that its repeats made none.
 */
#include "Torvel/Codex/CodexExecChildren.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace torvel;

namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

// Used twice: as the first card's key and as the CODEX_THREAD_ID that process 300 carries. The
// shared value is what ties the child to that card.
const std::string launcher = "11111111-1111-4111-8111-111111111111";

// 200 Codex cards; codex (100) runs the first, and its shell's `codex exec` (300) runs a child.
class BenchHost final : public CodexExecChildrenHost {
public:
    BenchHost() {
        for (int i = 0; i < 200; ++i) {
            SessionSnapshot card(at(0), TorvelClock::system());
            card.source = "codex";
            card.codexTerminalHook = true;
            card.codexDaemonHosted = false;
            cards.insert_or_assign(i == 0 ? launcher : "card-" + std::to_string(i), std::move(card));
        }
        // A pid's start time is the same on each call, so process 300 stays the same generation
        // throughout the run.
        facts.live = [](std::int32_t pid) -> std::optional<ClaudeChildLink::ProcessGeneration> {
            if (pid != 100 && pid != 200 && pid != 300) return std::nullopt;
            return ClaudeChildLink::ProcessGeneration{pid, at(pid)};
        };
        facts.parentOf = [](std::int32_t pid) -> std::optional<std::int32_t> {
            if (pid == 300) return 200;
            if (pid == 200) return 100;
            // Process 100 has no parent here, so a climb from 300 ends after two steps.
            return std::nullopt;
        };
        // The lambda copies the shared pointer, so it counts into the host's own counter.
        // `processReads` is declared last but already set, because member initializers run before
        // the constructor's body. Calls to `live` and `parentOf` are not counted.
        facts.arguments = [reads = processReads](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            ++*reads;
            if (pid == 300) return std::vector<std::string>{"codex", "exec", "fix"};
            if (pid == 200) return std::vector<std::string>{"bash"};
            return std::vector<std::string>{"codex"};
        };
        facts.environment = [reads = processReads](std::int32_t pid) -> std::optional<std::map<std::string, std::string>> {
            ++*reads;
            if (pid == 300) return std::map<std::string, std::string>{{"CODEX_THREAD_ID", launcher}};
            return std::map<std::string, std::string>{};
        };
    }

    const ClaudeChildLink::ProcessFacts& processFacts() const override { return facts; }
    const SessionSnapshot* card(const std::string& key) const override {
        const auto found = cards.find(key);
        // The pointer leads into the map and holds until that card is erased; an unknown key gives
        // null.
        return found == cards.end() ? nullptr : &found->second;
    }
    std::optional<std::string> findSessionId(const std::string&) override { return std::nullopt; }
    bool isOrphanChildTask(const std::string&) const override { return false; }
    bool childCardIsAsking(const std::string&) const override { return false; }
    std::optional<std::string> claudeParentCard(const std::string&, const ClaudeChildLink::ProcessGeneration&) const override {
        return std::nullopt;
    }
    void markOrphanChildTask(const std::string&, const std::optional<std::string>&) override {}
    // Does nothing, so the host still has 200 cards however often the child is folded.
    void foldChildCard(const std::string&, const std::string&, const std::string&) override {}
    bool rolloutIsInternal(const std::string&) override { return false; }

    std::map<std::string, SessionSnapshot> cards;
    ClaudeChildLink::ProcessFacts facts;
    std::shared_ptr<int> processReads = std::make_shared<int>(0);
};

HookEvent event(bool withProcess) {
    JSON payload = {{"hook_event_name", "PreToolUse"},
                    {"session_id", "22222222-2222-4222-8222-222222222222"},
                    {"_source", "codex"},
                    {"tool_name", "Bash"}};
    if (withProcess) payload["_ppid"] = 300;
    // Dereferenced without a check, so the payload must remain one that HookEvent::make accepts.
    return *HookEvent::make(payload.dump());
}

// Every local Codex hook passes here; one without a hook process leaves at once. Goal ≤ 2 µs.
void codexExecFoldPassesAnEventWithoutAHookProcess(benchmark::State& state) {
    BenchHost host;
    CodexExecChildren children(host);
    // Built ahead of the loop to keep the JSON work out of the measured time.
    const HookEvent plain = event(false);
    for (auto _ : state) benchmark::DoNotOptimize(children.codexExecChildFoldedEvent(plain));
}
BENCHMARK(codexExecFoldPassesAnEventWithoutAHookProcess);

// A child whose process was looked at before: folded from the memos, no process facts read.
void codexExecFoldFoldsAMemoisedChild(benchmark::State& state) {
    BenchHost host;
    CodexExecChildren children(host);
    const HookEvent child = event(true);
    // This first call does the process reads that later calls can skip, and shows that the event
    // really folds. Without it the loop would include the cost of a first look.
    if (!children.codexExecChildFoldedEvent(child)) state.SkipWithError("the child did not fold");
    // Taken after the warming call, so its reads don't count against the comparison below the
    // loop.
    const int reads = *host.processReads;
    for (auto _ : state) benchmark::DoNotOptimize(children.codexExecChildFoldedEvent(child));
    if (*host.processReads != reads) state.SkipWithError("a memoised child read its process again");
}
BENCHMARK(codexExecFoldFoldsAMemoisedChild);

} // namespace
