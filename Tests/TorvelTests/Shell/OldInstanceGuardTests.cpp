/*
 * Runs endOldInstances against a scripted host where only sleeping moves time, so the wait after
 * the quit request and the wait after the forced one can be counted exactly. A script says how
 * many sleeps after either request its instance vanishes; runGuard turns scripts into host
 * callbacks, records the log and returns what the tests compare. The cases pin the two limits on
 * each wait, an uptime deadline and a sleep count, and show that the worst ending among several
 * instances decides the outcome.
 */
#include "Torvel/Shell/OldInstanceGuard.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

namespace torvel {
namespace {

using OldInstanceGuard::Outcome;

constexpr const char* oldIdentifier = "es.mirelund.torvel";

// Time and sleeps shared by the fake host and its instances; nothing really waits.
struct FakeWorld {
    double now = 100;
    double secondsPerSleep = 0.05;  // 0 freezes the clock, more than 0.05 models overslept sleeps
    // Grows by one per sleep whatever the clock does. Scripts are measured against this count, so
    // instances still make progress when the clock is frozen.
    int sleeps = 0;
};

// Left at its defaults, a script describes an instance that ignores both requests and never goes
// away.
struct InstanceScript {
    bool goneAtStart = false;
    // Both counts start at the sleep total when the request was made, not at the start of the run.
    // Empty means that request has no effect.
    std::optional<int> goneAfterSleepsFromTerminate;
    std::optional<int> goneAfterSleepsFromForce;
    bool goneOnlyByProbe = false;        // isTerminated never turns true; only ESRCH shows it
    int probeErrorWhileAlive = 0;        // EPERM: not ours to signal
};

InstanceScript goneAtStart() {
    InstanceScript script;
    script.goneAtStart = true;
    return script;
}
InstanceScript quitsAfter(int sleeps) {
    InstanceScript script;
    script.goneAfterSleepsFromTerminate = sleeps;
    return script;
}
InstanceScript diesAfterForce(int sleeps) {
    InstanceScript script;
    script.goneAfterSleepsFromForce = sleeps;
    return script;
}
InstanceScript neverQuits() {
    return {};
}
// Changes only how the end can be seen, not when it comes, so it wraps any other script.
InstanceScript seenOnlyByProbe(InstanceScript script) {
    script.goneOnlyByProbe = true;
    return script;
}
InstanceScript notOursToSignal(InstanceScript script) {
    script.probeErrorWhileAlive = EPERM;
    return script;
}

// Holds a reference to the FakeWorld of its run. GuardRun hands instances out after that world is
// gone, so tests may read only the call counters from them, not gone() or anything that relies on
// it.
class FakeInstance final : public RunningInstance {
public:
    FakeInstance(FakeWorld& world, std::int32_t pid, InstanceScript script) : world(world), pid(pid), script(script) {}

    // With goneOnlyByProbe set this stays false after the end, which leaves ESRCH from the probe
    // as the only evidence.
    bool isTerminated() const override { return !script.goneOnlyByProbe && gone(); }
    std::int32_t processIdentifier() const override { return pid; }
    bool terminate() override {
        ++terminateCalls;
        // The countdown in gone() starts here; a repeated call would start it over.
        terminatedAtSleep = world.sleeps;
        return true;
    }
    bool forceTerminate() override {
        ++forceCalls;
        forcedAtSleep = world.sleeps;
        return true;
    }

    // Worked out anew at each look from the sleep count. The quit countdown keeps running after a
    // force: with quitsAfter(61) and a terminate at sleep 0, the instance is still there when it
    // is forced at sleep 60 and gone at sleep 61.
    bool gone() const {
        if (script.goneAtStart) return true;
        if (terminatedAtSleep && script.goneAfterSleepsFromTerminate &&
            world.sleeps - *terminatedAtSleep >= *script.goneAfterSleepsFromTerminate)
            return true;
        return forcedAtSleep && script.goneAfterSleepsFromForce &&
               world.sleeps - *forcedAtSleep >= *script.goneAfterSleepsFromForce;
    }
    // Gives an errno value, with 0 for an instance that is alive and may be signalled. ESRCH takes
    // over from a scripted EPERM once the instance is gone.
    int probe() const { return gone() ? ESRCH : script.probeErrorWhileAlive; }

    int terminateCalls = 0;
    int forceCalls = 0;

private:
    FakeWorld& world;
    std::int32_t pid;
    InstanceScript script;
    std::optional<int> terminatedAtSleep;
    std::optional<int> forcedAtSleep;
};

struct GuardRun {
    Outcome outcome = Outcome::notRunning;
    int sleeps = 0;
    double waitedSeconds = 0;
    std::vector<std::shared_ptr<FakeInstance>> instances;
    std::vector<LogLine> log;
    std::vector<std::string> askedIdentifiers;
};

// The host callbacks capture locals of this function by reference, which holds because
// endOldInstances finishes before they go out of scope.
GuardRun runGuard(const std::vector<InstanceScript>& scripts, double secondsPerSleep = 0.05) {
    FakeWorld world;
    world.secondsPerSleep = secondsPerSleep;
    GuardRun run;
    std::map<std::int32_t, std::shared_ptr<FakeInstance>> byPid;
    std::int32_t nextPid = 4100;
    for (const auto& script : scripts) {
        auto instance = std::make_shared<FakeInstance>(world, nextPid, script);
        // Every instance gets its own made-up process id from 4100 upwards, so the probe can find
        // the right script by id.
        byPid[nextPid++] = instance;
        run.instances.push_back(instance);
    }

    OldInstanceGuard::Host host;
    host.runningInstances = [&](const std::string& bundleID) {
        run.askedIdentifiers.push_back(bundleID);
        return std::vector<std::shared_ptr<RunningInstance>>(run.instances.begin(), run.instances.end());
    };
    host.uptime = [&] { return world.now; };
    host.sleep = [&](double seconds) {
        // The expected sleep counts rest on this step: 3 s at 0.05 s each is 60 sleeps. Another
        // step length would make them meaningless.
        EXPECT_DOUBLE_EQ(seconds, 0.05);
        ++world.sleeps;
        world.now += world.secondsPerSleep;
    };
    host.signalProbe = [&](std::int32_t pid) {
        const auto found = byPid.find(pid);
        // An id outside this run reads as a process that does not exist.
        return found == byPid.end() ? ESRCH : found->second->probe();
    };

    auto sink = std::make_shared<RecordingLogSink>();
    auto previous = Log::installSink(sink);
    const double startedAt = world.now;
    run.outcome = OldInstanceGuard::endOldInstances(oldIdentifier, host);
    // The sink is shared by the whole process, so the earlier one goes back before anything else
    // logs; otherwise later tests would write into this recorder.
    Log::installSink(previous);

    run.sleeps = world.sleeps;
    run.waitedSeconds = world.now - startedAt;
    run.log = sink->lines();
    return run;
}

const std::string startLine(int count) {
    return std::to_string(count).append(" running instance(s) of es.mirelund.torvel found — ending them before reading "
                                        "shared state");
}
const std::string quitLine = "Old instance quit; the shared session file is ours";
const std::string forcedLine = "Old instance ignored the quit request and was force-terminated";
const std::string survivedLine = "Old instance survived both a quit request and a force-terminate — "
                                 "~/.torvel/sessions.json has two writers this launch";

TEST(OldInstanceGuard, noRunningInstanceReturnsAtOnceWithoutLogging) {
    const GuardRun run = runGuard({});
    EXPECT_EQ(run.outcome, Outcome::notRunning);
    EXPECT_EQ(run.sleeps, 0);
    EXPECT_TRUE(run.log.empty());
    EXPECT_EQ(run.askedIdentifiers, std::vector<std::string>{oldIdentifier});
}

TEST(OldInstanceGuard, productionFindsNoInstanceOnLinux) {
    // Called without a host, so the guard uses its own default one instead of the fakes.
    EXPECT_EQ(OldInstanceGuard::endOldInstances(oldIdentifier), Outcome::notRunning);
}

TEST(OldInstanceGuard, reachesEachOutcomeWithItsWaitAndLogLine) {
    struct Case {
        const char* name;
        InstanceScript script;
        Outcome outcome;
        int sleeps;
        int forceCalls;
        LogLevel level;
        std::string line;
    };
    // Sleeps add up over both waits. The first lasts 3 s, or 60 sleeps, and the forced one 1.5 s,
    // or 30. diesAfterForce(2) therefore ends at 60 + 2 = 62, and an instance that never quits at
    // 60 + 30 = 90.
    const std::vector<Case> cases{
        {"already gone", goneAtStart(), Outcome::quitOnRequest, 0, 0, LogLevel::info, quitLine},
        {"quits within a second", quitsAfter(12), Outcome::quitOnRequest, 12, 0, LogLevel::info,
         quitLine},
        {"gone seen only through ESRCH", seenOnlyByProbe(quitsAfter(3)),
         Outcome::quitOnRequest, 3, 0, LogLevel::info, quitLine},
        {"dies on the forced termination", diesAfterForce(2), Outcome::forceTerminated, 62, 1,
         LogLevel::info, forcedLine},
        {"survives both", neverQuits(), Outcome::survived, 90, 1, LogLevel::error, survivedLine},
        // Not ours to signal: alive until the platform says it terminated.
        {"permission denied is waited for", notOursToSignal(quitsAfter(20)),
         Outcome::quitOnRequest, 20, 0, LogLevel::info, quitLine},
        {"permission denied and never quitting", notOursToSignal(neverQuits()), Outcome::survived, 90, 1,
         LogLevel::error, survivedLine},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const GuardRun run = runGuard({testCase.script});
        EXPECT_EQ(run.outcome, testCase.outcome);
        EXPECT_EQ(run.sleeps, testCase.sleeps);
        EXPECT_EQ(run.instances[0]->forceCalls, testCase.forceCalls);
        // An instance that is gone at the first look gets no quit request. It was still listed as
        // running, so both log lines appear for it as well.
        EXPECT_EQ(run.instances[0]->terminateCalls, testCase.script.goneAtStart ? 0 : 1);
        ASSERT_EQ(run.log.size(), 2u);
        EXPECT_EQ(run.log[0], (LogLine{LogLevel::info, "OldInstanceGuard", startLine(1)}));
        EXPECT_EQ(run.log[1], (LogLine{testCase.level, "OldInstanceGuard", testCase.line}));
    }
}

TEST(OldInstanceGuard, forcesOnlyAfterAboutThreeSecondsAndGivesUpAfterAboutOneAndAHalfMore) {
    const GuardRun forced = runGuard({diesAfterForce(1)});
    EXPECT_EQ(forced.outcome, Outcome::forceTerminated);
    // 60 sleeps before the force and one after it make 61 × 0.05 = 3.05 s. The tolerance absorbs
    // the rounding of adding 0.05 again and again.
    EXPECT_NEAR(forced.waitedSeconds, 3.05, 1e-9);

    const GuardRun survived = runGuard({neverQuits()});
    EXPECT_NEAR(survived.waitedSeconds, 4.5, 1e-9);
}

TEST(OldInstanceGuard, stopsAtTheUptimeDeadlineWhenSleepsRunLong) {
    // Each 0.05 s sleep takes 0.125 s: the 3 s and 1.5 s deadlines end the waits after 24 and 12 sleeps.
    const GuardRun run = runGuard({neverQuits()}, 0.125);
    EXPECT_EQ(run.outcome, Outcome::survived);
    // 3 / 0.125 = 24 and 1.5 / 0.125 = 12, together 36. The sleep limits would have allowed 90, so
    // here the deadlines are what stops the waits.
    EXPECT_EQ(run.sleeps, 36);
    EXPECT_EQ(run.instances[0]->forceCalls, 1);
}

TEST(OldInstanceGuard, boundsEachWaitBySleepCountWhenTheClockStands) {
    struct Case {
        const char* name;
        InstanceScript script;
        Outcome outcome;
        int sleeps;
        int forceCalls;
    };
    // These cases sit on either side of each limit. quitsAfter(60) is found gone by the look that
    // follows the last polite sleep, so no force is sent. diesAfterForce(30) is gone at sleep 90,
    // the last look there is, while 31 would need a sleep 91 that never comes.
    const std::vector<Case> cases{
        {"never gone: 60 polite and 30 forced sleeps", neverQuits(), Outcome::survived, 90, 1},
        {"gone at the look after the 60th sleep", quitsAfter(60), Outcome::quitOnRequest, 60, 0},
        {"gone one sleep later is a forced end", quitsAfter(61), Outcome::forceTerminated, 61, 1},
        {"gone at the look after the 30th forced sleep", diesAfterForce(30), Outcome::forceTerminated,
         90, 1},
        {"gone one forced sleep too late", diesAfterForce(31), Outcome::survived, 90, 1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // With zero seconds per sleep the uptime stays at 100, so no deadline can pass and only
        // the sleep counts end a wait.
        const GuardRun run = runGuard({testCase.script}, 0);
        EXPECT_EQ(run.outcome, testCase.outcome);
        EXPECT_EQ(run.sleeps, testCase.sleeps);
        EXPECT_EQ(run.instances[0]->forceCalls, testCase.forceCalls);
    }
}

TEST(OldInstanceGuard, theWorstInstanceDecidesWhateverTheOrder) {
    struct Case {
        const char* name;
        std::vector<InstanceScript> scripts;
        Outcome outcome;
        std::string line;
    };
    // Surviving outranks a forced end, which outranks quitting on request. Swapping the first two
    // scripts must not change the result, so the last instance looked at cannot simply overwrite
    // the outcome.
    const std::vector<Case> cases{
        {"quits then survives", {quitsAfter(4), neverQuits()}, Outcome::survived, survivedLine},
        {"survives then quits", {neverQuits(), quitsAfter(4)}, Outcome::survived, survivedLine},
        {"forced then already gone", {diesAfterForce(1), goneAtStart()},
         Outcome::forceTerminated, forcedLine},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const GuardRun run = runGuard(testCase.scripts);
        EXPECT_EQ(run.outcome, testCase.outcome);
        // At most one, not exactly one, because an instance already gone at the start is not asked
        // at all.
        for (const auto& instance : run.instances) EXPECT_LE(instance->terminateCalls, 1);
        // The group gets one opening line with its count and one closing line for the worst
        // ending, not a pair per instance.
        ASSERT_EQ(run.log.size(), 2u);
        EXPECT_EQ(run.log[0].message, startLine(2));
        EXPECT_EQ(run.log[1].message, testCase.line);
    }
}

} // namespace
} // namespace torvel
