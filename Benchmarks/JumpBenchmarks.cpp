#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Terminal/TerminalVisibilityDetector.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace torvel;

namespace {

// A desktop of 200 windows, each of its own process; the agent's terminal is the last but one.
class ManyWindows final : public Desktop {
public:
    ManyWindows() {
        for (std::uint32_t index = 0; index < 200; ++index) {
            DesktopWindow window;
            window.id = 1000 + index;
            window.pid = static_cast<std::int32_t>(5000 + index);
            window.windowClass = index % 2 ? "XTerm" : "kitty";
            window.title = "window " + std::to_string(index);
            list.push_back(window);
        }
    }
    bool isAvailable() const override { return true; }
    std::vector<DesktopWindow> windows() const override { return list; }
    std::optional<std::uint32_t> activeWindow() const override { return 1000 + 198; }
    bool activate(std::uint32_t) override { return true; }

private:
    std::vector<DesktopWindow> list;
};

TerminalHost benchmarkHost() {
    TerminalHost host;
    host.desktop = std::make_shared<ManyWindows>();
    host.runner = std::make_shared<CommandRunner>();
    host.toolFolders = {};
    // The agent 9000 runs under a shell 8999 under the terminal 5198.
    host.parentOf = [](std::int32_t pid) -> std::optional<std::int32_t> {
        if (pid == 9000) return 8999;
        if (pid == 8999) return 5198;
        return 1;
    };
    host.isLive = [](const ProcessIdentity&) { return true; };
    host.runInBackground = [](std::function<void()> work) { work(); };
    return host;
}

SessionSnapshot agentCard() {
    SessionSnapshot card(std::nullopt, TorvelClock([] { return TimePoint{}; }));
    card.cliPid = 9000;
    card.cwd = "/home/u/app";
    return card;
}

// Asked on the main thread before an ask card opens: must stay well under a millisecond.
void isTerminalFrontmostWith200Windows(benchmark::State& state) {
    const TerminalHost host = benchmarkHost();
    const SessionSnapshot card = agentCard();
    for (auto _ : state)
        benchmark::DoNotOptimize(TerminalVisibilityDetector::isTerminalFrontmostForSession(host, card));
}
BENCHMARK(isTerminalFrontmostWith200Windows)->Unit(benchmark::kMicrosecond);

// The synchronous part of a click's jump: the claims up to the window activation.
void jumpSynchronousPartWith200Windows(benchmark::State& state) {
    const TerminalHost host = benchmarkHost();
    const SessionSnapshot card = agentCard();
    for (auto _ : state) benchmark::DoNotOptimize(TerminalActivator::activate(card, std::nullopt, host, nullptr, nullptr));
}
BENCHMARK(jumpSynchronousPartWith200Windows)->Unit(benchmark::kMicrosecond);

} // namespace
