#include "BenchmarkHome.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Liveness/Visibility.h"
#include "Torvel/Persistence/Restore.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "TorvelCore/Codex/CodexLiveThreadEvidence.h"
#include "TorvelCore/Liveness/VisibilityCensus.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessTableReader.h"
#include "TorvelCore/Session/HookEvent.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;

namespace {

constexpr int cardCount = 200;

// Two hundred resting cards, each watched under this process's own (live) pid: nothing is due.
testing::OwnedStore storeWithRestingCards(std::function<TimePoint()> clock = [] { return WallClock::now(); }) {
    auto store = testing::makeStore(std::move(clock));
    for (int index = 0; index < cardCount; ++index) {
        const std::string payload = R"({"hook_event_name":"SessionStart","session_id":"rest-)" + std::to_string(index) +
                                    R"(","cwd":"/home/dev/work/app-)" + std::to_string(index % 20) +
                                    R"(","_source":"claude","_ppid":)" + std::to_string(::getpid()) + "}";
        if (std::optional<HookEvent> event = HookEvent::make(payload)) store->handleEvent(*event);
    }
    QCoreApplication::processEvents();
    return store;
}

// The 3-second heartbeat with nothing to do: every card probed, none removed (target: < 2 ms).
void heartbeatTickOverRestingCards(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    auto store = storeWithRestingCards();
    for (auto _ : state) store->cleanupIdleSessions();
    if (store->sessionMap().size() != static_cast<std::size_t>(cardCount)) state.SkipWithError("a card was removed");
}

// Which cards the panel hides (target: < 0.5 ms): worked out over every card after a write to the
// card map (argument 0), and brought up to date after a write to one card (1), the writes landed.
void hiddenSessionIdsOverCards(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    auto store = storeWithRestingCards();
    std::vector<std::string> ids;
    for (const auto& [id, session] : store->sessionMap()) ids.push_back(id);
    const bool oneCard = state.range(0) == 1;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (oneCard) {
            store->writableSession(ids[next++ % ids.size()]);
        } else {
            store->sessions();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->cardIdSets().hiddenSessionIds());
    }
}

// The visibility census of every card, derived, encoded and written (target: < 10 ms).
void visibilityCensusOfCards(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    auto store = storeWithRestingCards();
    for (auto _ : state) store->visibility().writeVisibilityCensus();
}

// A /proc of a thousand processes: shells, and every hundredth a Codex run resuming a thread and
// holding its writer lock open.
void writeFakeProc(const std::string& root, int count) {
    namespace fs = std::filesystem;
    for (int index = 0; index < count; ++index) {
        const fs::path folder = fs::path(root) / std::to_string(1000 + index);
        fs::create_directories(folder / "fd");
        const bool codex = index % 100 == 0;
        fs::create_symlink(codex ? "/usr/local/bin/codex" : "/usr/bin/bash", folder / "exe");
        const std::string thread = "0199a000-0000-7000-8000-" + std::to_string(100000000000LL + index);
        std::string arguments = codex ? std::string("codex") + '\0' + "resume" + '\0' + thread + '\0'
                                      : std::string("bash") + '\0';
        std::ofstream(folder / "cmdline", std::ios::binary) << arguments;
        fs::create_symlink("/dev/null", folder / "fd" / "0");
        if (codex) {
            fs::create_symlink(root + "/codex/thread-writer-locks/" + thread + ".lock", folder / "fd" / "3");
        }
    }
}

// The heartbeat while Codex cards restored on trial wait for proof: the running Codex processes
// are read over a thousand-process table at most once per 30 seconds (target: < 30 ms for a tick
// that reads them).
void heartbeatTickReadingCodexEvidence(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const std::string proc = home.path() + "/proc";
    writeFakeProc(proc, 1000);
    auto scans = std::make_shared<int>(0);
    Liveness::codexLiveThreadEvidenceSource = [proc, scans] {
        ++*scans;
        const ProcessReader reader(proc);
        return CodexLiveThreadEvidence::read(ProcessTableReader::over(reader).readingEachProcessOnce(),
                                             [&reader](std::int32_t pid) { return reader.openFilePaths(pid); });
    };
    TimePoint now = WallClock::now();
    auto store = storeWithRestingCards([&now] { return now; });
    Liveness::codexLiveThreadEvidenceSource = nullptr;
    StoreCore::Sessions cards = store->sessionMap();
    std::vector<std::string> trials;
    for (int index = 0; index < 5; ++index) {
        const std::string id = "0199b000-0000-7000-8000-00000000000" + std::to_string(index);
        SessionSnapshot card(addingSeconds(now, -60), store->statusEngine().clock());
        card.source = "codex";
        card.lastActivity = addingSeconds(now, -60);
        cards.insert_or_assign(id, std::move(card));
        trials.push_back(id);
    }
    store->setSessions(std::move(cards));
    const auto restoreOnTrial = [&] {
        for (const std::string& id : trials) store->restore().codexTentativeRestores[id] = now;
    };

    // Ten ticks three seconds apart read the processes once.
    restoreOnTrial();
    *scans = 0;
    for (int tick = 0; tick < 10; ++tick) {
        store->cleanupIdleSessions();
        now = addingSeconds(now, 3);
    }
    state.counters["scansPer30s"] = *scans;
    if (*scans != 1) state.SkipWithError("the processes were read more than once in 30 seconds");

    // Each timed tick is 30 seconds on, so each reads them again.
    for (auto _ : state) {
        now = addingSeconds(now, 30);
        restoreOnTrial();
        store->cleanupIdleSessions();
    }
    if (store->restore().codexTentativeRestores.size() != trials.size()) state.SkipWithError("a trial settled");
}

// Children that wait until they are killed, as agents between turns do; reaped with the set.
class WaitingChildren {
public:
    explicit WaitingChildren(int count) {
        for (int index = 0; index < count; ++index) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                for (;;) ::pause();
            }
            if (pid > 0) pids.push_back(pid);
        }
    }
    ~WaitingChildren() {
        for (const pid_t pid : pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    WaitingChildren(const WaitingChildren&) = delete;
    WaitingChildren& operator=(const WaitingChildren&) = delete;

    std::vector<pid_t> pids;
};

double processCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Fifty agents' processes watched while nothing happens: their exit watches stay silent, so the
// event loop wakes only for the 3 s heartbeat, and the app uses well under 0.5 % of a core.
void idleWithFiftyWatchedProcesses(benchmark::State& state) {
    constexpr int watchedCount = 50;
    constexpr int spanMilliseconds = 9000;
    ensureApplication();
    const BenchmarkHome home;
    const WaitingChildren children(watchedCount);
    auto store = testing::makeStore();
    for (int index = 0; index < watchedCount; ++index) {
        const std::string payload = R"({"hook_event_name":"SessionStart","session_id":"watched-)" + std::to_string(index) +
                                    R"(","cwd":"/home/dev/work/app-)" + std::to_string(index) +
                                    R"(","_source":"claude","_ppid":)" + std::to_string(children.pids.at(index)) + "}";
        if (std::optional<HookEvent> event = HookEvent::make(payload)) store->handleEvent(*event);
    }
    const auto watched = [&] { return static_cast<int>(store->livenessPieces().processMonitors.monitors().size()); };
    for (int turn = 0; turn < 500 && watched() < watchedCount; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (watched() != watchedCount) {
        state.SkipWithError("not every process is watched");
        return;
    }
    store->heartbeat().startCleanupTimer();
    // The cards' arrival owes a save, 2 s on; it is not part of the quiet.
    QEventLoop settling;
    QTimer::singleShot(StoreCore::saveDebounceMilliseconds + 500, &settling, &QEventLoop::quit);
    settling.exec();

    int wakeups = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeups; });
    double cpuSeconds = 0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(spanMilliseconds, &loop, &QEventLoop::quit);
        QCoreApplication::processEvents();
        wakeups = 0;
        loop.exec();
        cpuSeconds = processCpuSeconds() - before;
    }
    QObject::disconnect(counting);
    const double heartbeats = static_cast<double>(spanMilliseconds) / Heartbeat::cleanupIntervalMilliseconds;
    // The last wake is the span's own end.
    state.counters["wakeupsPerHeartbeat"] = (wakeups - 1) / heartbeats;
    state.counters["corePercent"] = 100 * cpuSeconds / (spanMilliseconds / 1000.0);
    if (store->sessionMap().size() != static_cast<std::size_t>(watchedCount)) state.SkipWithError("a card was removed");
}

} // namespace

BENCHMARK(heartbeatTickReadingCodexEvidence)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(heartbeatTickOverRestingCards)->Unit(benchmark::kMillisecond);
BENCHMARK(hiddenSessionIdsOverCards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(visibilityCensusOfCards)->Unit(benchmark::kMillisecond);
BENCHMARK(idleWithFiftyWatchedProcesses)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
