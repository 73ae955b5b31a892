/*
 * Tests a census that reads agent lists profile by profile, driving it with a scripted probe, a
 * host that records calls and a clock the test moves. In the shared fixture a refresh runs the
 * probe at once and queues what follows, and draining the queue lets the census integrate the
 * answer or withdraw observations. Checks then compare the census's own maps of retry times,
 * failures and read times with what the host recorded. One test holds both work queues by hand to
 * look at a flight still in the air, and the last two check how a pid is matched to a process by
 * its start time.
 */
#include "Torvel/Claude/ClaudeAgentListCensus.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <deque>
#include <unistd.h>
#include <map>
#include <sstream>

using namespace torvel;
using Failure = ClaudeAgentListProbeResult::Failure;

namespace {

// Answers each profile from a script, a failure or an empty list, and counts its reads.
struct ScriptedProbe final : ClaudeAgentListProbe {
    // Mutable because read is const in the interface, while a scripted call takes its answer off
    // the front of the queue.
    mutable std::map<std::string, std::deque<ClaudeAgentListProbeResult>> script;
    mutable std::vector<std::string> reads;
    ClaudeAgentListProbeResult read(const std::string& profile, const Cancellation&) const override {
        reads.push_back(profile);
        auto& answers = script[profile];
        // An absent or used-up script answers with a successful empty list, so a test scripts just
        // the reads that should differ.
        if (answers.empty()) return ClaudeAgentListProbeResult::success({});
        ClaudeAgentListProbeResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct FakeHost final : ClaudeAgentListCensusHost {
    bool enabled = true;
    bool collapsed = false;
    std::vector<std::string> cardProfiles{"/p"};
    std::vector<std::pair<std::string, bool>> integrated;   // profile, first read
    std::vector<std::string> withdrawn;
    int everyCardWithdrawn = 0;
    int flightsEnded = 0;

    bool claudeSourceEnabled() const override { return enabled; }
    // Points into the census under test and has to be set before discovery starts, because
    // claudeAgentListProfiles dereferences it directly.
    const std::set<std::string>* live = nullptr;   // the census's live profiles
    std::vector<std::string> claudeAgentListProfiles() const override {
        std::vector<std::string> profiles = cardProfiles;
        // Live profiles go behind those of the cards, and only if not there yet: cards {"/p"} with
        // live {"/p", "/live"} give /p, /live, the order in which the probe is then read.
        for (const std::string& profile : *live) {
            if (std::find(profiles.begin(), profiles.end(), profile) == profiles.end()) profiles.push_back(profile);
        }
        return profiles;
    }
    bool islandIsCollapsed() const override { return collapsed; }
    void withdrawEveryClaudeAgentListCard() override { ++everyCardWithdrawn; }
    void integrateClaudeAgentList(const ClaudeAgentList::Snapshot&, const std::string& profile, TimePoint,
                                  bool firstRead) override {
        integrated.emplace_back(profile, firstRead);
    }
    void withdrawClaudeAgentListObservations(const std::string& profile, TimePoint) override {
        withdrawn.push_back(profile);
    }
    void claudeAgentListFlightEnded() override { ++flightsEnded; }
};

// The census over a manual clock: blocking work runs at once, main-thread work when drained.
struct Fixture {
    FakeHost host;
    std::shared_ptr<ScriptedProbe> probe = std::make_shared<ScriptedProbe>();
    std::set<std::string> live;
    std::deque<std::function<void()>> mainQueue;
    TimePoint now = timePointFromSecondsSince1970(1'700'000'000);
    // Declared last because it takes a reference to host and its callbacks reach the other members
    // through this: they are built before it and destroyed after it.
    ClaudeAgentListCensus census{host};

    Fixture() {
        host.live = &census.claudeAgentListLiveProfiles;
        census.claudeAgentListNow = [this] { return now; };
        census.claudeAgentListProbe = probe;
        census.claudeAgentListLiveProfilesReader = [this] { return live; };
        census.runOffMainThread = [](std::function<void()> work) { work(); };
        census.runOnMainThread = [this](std::function<void()> work) { mainQueue.push_back(std::move(work)); };
        // The callbacks above must be in place by now, since starting discovery begins a flight
        // straight away. The drain after it lands that flight, so a test using the fixture begins
        // with /p already read once.
        census.startClaudeAgentListDiscovery();
        drain();
    }
    void drain() {
        while (!mainQueue.empty()) {
            // The work leaves the queue before it runs, so anything it posts lands behind it and
            // is run by the same loop.
            auto work = std::move(mainQueue.front());
            mainQueue.pop_front();
            work();
        }
    }
    void after(double seconds) {
        // The clock moves before the refresh and stands still during the drain, so a retry time
        // set by the flight counts from this moment. Passing 0 refreshes without letting time
        // pass.
        now = addingSeconds(now, seconds);
        census.refreshClaudeAgentListIfDue();
        drain();
    }
    double retryIn(const std::string& profile) const {
        // Throws if the profile has no retry time, so a caller first checks that there is one.
        return secondsBetween(now, census.claudeAgentListRetryAfter.at(profile));
    }
};

ClaudeAgentListProbeResult fails(Failure failure) { return ClaudeAgentListProbeResult::failure(failure); }

} // namespace

TEST(ClaudeAgentListCensus, readsEachProfileOnTheIntervalOfTheIslandSurface) {
    Fixture f;
    ASSERT_EQ(f.probe->reads, (std::vector<std::string>{"/p"}));
    EXPECT_EQ(f.host.integrated, (std::vector<std::pair<std::string, bool>>{{"/p", true}}));
    EXPECT_TRUE(f.census.claudeCensusFirstFlightLanded);
    EXPECT_TRUE(f.census.claudeCensusUnansweredProfiles.empty());
    EXPECT_EQ(f.census.claudeCensusFinishedFlights, 1);

    f.host.collapsed = true;
    f.after(100);
    EXPECT_EQ(f.probe->reads.size(), 1u);   // collapsed: 120 s
    f.host.collapsed = false;
    // The interval is chosen at the refresh, not fixed when the last read was made: the same 100 s
    // that were too short for a collapsed island are enough once it is open, though the clock has
    // not moved.
    f.after(0);
    EXPECT_EQ(f.probe->reads.size(), 2u);   // open: 30 s, already passed
    EXPECT_FALSE(f.host.integrated.back().second);
    f.after(29);
    EXPECT_EQ(f.probe->reads.size(), 2u);
    // The end of the interval is inclusive: 29 s after the last read is too early, 30 s is due.
    f.after(1);
    EXPECT_EQ(f.probe->reads.size(), 3u);
}

TEST(ClaudeAgentListCensus, backsOffEachFailureKindAndLogsEachKindOncePerSuccess) {
    auto sink = std::make_shared<RecordingLogSink>();
    // The sink is shared by the whole process, so the earlier one is kept and put back at the end.
    const auto previous = Log::installSink(sink);
    Fixture f;
    struct Step {
        ClaudeAgentListProbeResult answer;
        std::optional<double> retry;
        int count;
    };
    f.census.claudeAgentListRetryAfter.clear();
    // The failure count runs across kinds and stops at 5. A timeout waits 120 s doubled for each
    // earlier failure: 120, 240, 480, then 900 because 960 is over the cap. The success removes
    // the count, so unavailable starts again at 1 yet waits 900 s at once, and the timeout after
    // it, being the second failure, waits 240 s instead of 120.
    const std::vector<Step> steps = {
        {fails(Failure::timeout), 120, 1},  {fails(Failure::timeout), 240, 2},   {fails(Failure::timeout), 480, 3},
        {fails(Failure::timeout), 900, 4},  {fails(Failure::timeout), 900, 5},   {fails(Failure::timeout), 900, 5},
        {fails(Failure::busy), 3, 5},       {fails(Failure::malformed), 900, 5}, {ClaudeAgentListProbeResult::success({}), std::nullopt, 0},
        {fails(Failure::unavailable), 900, 1}, {fails(Failure::timeout), 240, 2},
    };
    for (std::size_t index = 0; index < steps.size(); ++index) {
        SCOPED_TRACE(index);
        f.probe->script["/p"].push_back(steps[index].answer);
        // 1000 s is longer than the 900 s cap and than both read intervals, so each step makes a
        // read and takes the answer just scripted.
        f.after(1000);
        const auto retry = f.census.claudeAgentListRetryAfter.find("/p");
        if (steps[index].retry) {
            ASSERT_NE(retry, f.census.claudeAgentListRetryAfter.end());
            EXPECT_EQ(f.retryIn("/p"), *steps[index].retry);
        } else {
            EXPECT_EQ(retry, f.census.claudeAgentListRetryAfter.end());
        }
        const auto count = f.census.claudeAgentListFailures.find("/p");
        // A profile without failures has no entry in the map, which is compared as 0.
        EXPECT_EQ(count == f.census.claudeAgentListFailures.end() ? 0 : count->second, steps[index].count);
    }
    std::vector<std::string> logged;
    for (const LogLine& line : sink->lines()) {
        if (line.category == "claude-agent-list") logged.push_back(line.message);
    }
    const auto line = [](const char* word) {
        std::ostringstream text;
        text << "Native census unavailable (" << word << "); withdrawing provisional needs and backing off";
        return text.str();
    };
    // Six timeouts in a row leave one line and busy leaves none. The success makes the census
    // forget which kinds it has logged, so the last timeout is written again.
    EXPECT_EQ(logged, (std::vector<std::string>{line("timeout"), line("malformed"), line("unavailable"), line("timeout")}));
    // Every failure but a cancellation withdraws what the list alone said.
    EXPECT_EQ(f.host.withdrawn.size(), 10u);
    Log::installSink(previous);
}

TEST(ClaudeAgentListCensus, aRetryTimeAloneDecidesWhenAFailedProfileIsDue) {
    Fixture f;
    f.probe->script["/p"].push_back(fails(Failure::busy));
    f.after(30);
    const std::size_t reads = f.probe->reads.size();
    f.after(2);
    EXPECT_EQ(f.probe->reads.size(), reads);
    // 3 s after the busy answer the profile is read again, well inside the 30 s interval of an
    // open island: the retry time replaces the interval and is not added to it.
    f.after(1);
    EXPECT_EQ(f.probe->reads.size(), reads + 1);

    f.probe->script["/p"].push_back(fails(Failure::cancelled));
    f.after(30);
    EXPECT_FALSE(f.census.claudeAgentListRetryAfter.contains("/p"));   // cancelled changes nothing
    // This one withdrawal belongs to the busy answer, so the cancelled read added none.
    EXPECT_EQ(f.host.withdrawn.size(), 1u);
}

TEST(ClaudeAgentListCensus, dropsAnswersOfAnOlderGenerationOrASwitchedOffSource) {
    Fixture f;
    // A copy, standing for the generation that a flight carried when it started.
    const std::string old = f.census.claudeAgentListGeneration;
    f.host.cardProfiles = {"/p", "/q"};
    f.after(0);   // the list changed: a new generation
    EXPECT_NE(f.census.claudeAgentListGeneration, old);
    // Counted after the flight of the new generation has landed, so the answers handed in directly
    // below are all that could raise it.
    const std::size_t integrated = f.host.integrated.size();
    // Each of the three calls breaks one condition and meets the others: first an old generation,
    // then a profile that is not known, then a source that is switched off.
    EXPECT_FALSE(f.census.acceptClaudeAgentList(ClaudeAgentListProbeResult::success({}), "/p", old));
    EXPECT_FALSE(f.census.acceptClaudeAgentList(ClaudeAgentListProbeResult::success({}), "/gone",
                                                f.census.claudeAgentListGeneration));
    f.host.enabled = false;
    EXPECT_FALSE(f.census.acceptClaudeAgentList(ClaudeAgentListProbeResult::success({}), "/p",
                                                f.census.claudeAgentListGeneration));
    EXPECT_EQ(f.host.integrated.size(), integrated);

    f.after(0);
    EXPECT_EQ(f.host.everyCardWithdrawn, 1);
    EXPECT_TRUE(f.census.claudeAgentListLastRead.empty());

    f.host.enabled = true;
    const std::string current = f.census.claudeAgentListGeneration;
    // The source is on again and the generation is the one in force right before the stop, so only
    // the stop can explain the refusal that follows.
    f.census.stopClaudeAgentListDiscovery();
    EXPECT_FALSE(f.census.acceptClaudeAgentList(ClaudeAgentListProbeResult::success({}), "/p", current));
    f.after(1000);
    EXPECT_EQ(f.host.integrated.size(), integrated);   // inactive: nothing runs
}

TEST(ClaudeAgentListCensus, aProfileSeenOnlyInARunningProcessIsReadInTheSameFlight) {
    Fixture f;
    f.live = {"/live"};
    // 30 s make /p due as well. The refresh takes the running processes' profiles into the
    // census's live set, through which the host then offers /live, so both are read in one flight.
    f.after(30);
    EXPECT_EQ(std::vector<std::string>(f.probe->reads.end() - 2, f.probe->reads.end()),
              (std::vector<std::string>{"/p", "/live"}));
    EXPECT_EQ(f.census.claudeAgentListKnownProfiles, (std::vector<std::string>{"/p", "/live"}));
    EXPECT_TRUE(f.census.claudeCensusUnansweredProfiles.empty());
}

TEST(ClaudeAgentListCensus, oneFlightAtATimeAndAFlightOfOnlyFailuresStillLands) {
    FakeHost host;
    auto probe = std::make_shared<ScriptedProbe>();
    probe->script["/p"] = {fails(Failure::unavailable)};
    std::deque<std::function<void()>> offMain;
    std::deque<std::function<void()>> onMain;
    ClaudeAgentListCensus census(host);
    host.live = &census.claudeAgentListLiveProfiles;
    census.claudeAgentListProbe = probe;
    census.claudeAgentListLiveProfilesReader = [] { return std::set<std::string>{}; };
    // Blocking work is held back here, where the fixture runs it at once, so the test can look
    // between the start of a flight and its answer.
    census.runOffMainThread = [&](std::function<void()> work) { offMain.push_back(std::move(work)); };
    census.runOnMainThread = [&](std::function<void()> work) { onMain.push_back(std::move(work)); };
    const auto run = [&] {
        while (!offMain.empty() || !onMain.empty()) {
            // Blocking work goes first and main-thread work runs only when none is waiting. Either
            // may queue more, so the loop goes on until both queues are empty.
            auto& queue = offMain.empty() ? onMain : offMain;
            auto work = std::move(queue.front());
            queue.pop_front();
            work();
        }
    };
    census.startClaudeAgentListDiscovery();
    ASSERT_TRUE(census.claudeAgentListTask);
    EXPECT_EQ(census.claudeCensusUnansweredProfiles, (std::set<std::string>{"/p"}));
    census.claudeAgentListRetryAfter.clear();
    census.claudeAgentListLastRead.clear();
    // With the retry and read times cleared the profile would be due, so the running task is what
    // holds the second flight back.
    census.refreshClaudeAgentListIfDue();   // a flight runs: no second one
    EXPECT_EQ(offMain.size(), 1u);
    run();
    EXPECT_FALSE(census.claudeAgentListTask);
    EXPECT_EQ(census.claudeCensusFinishedFlights, 1);
    EXPECT_TRUE(census.claudeCensusFirstFlightLanded);
    EXPECT_EQ(host.flightsEnded, 1);

    // Stopping discovery cancels the flight in the air: its answer is dropped, the flight still ends.
    census.claudeAgentListRetryAfter.clear();
    // The unavailable answer had set a retry time 900 s ahead, so without clearing it no new
    // flight would start here.
    census.refreshClaudeAgentListIfDue();
    ASSERT_TRUE(census.claudeAgentListTask);
    census.stopClaudeAgentListDiscovery();
    run();
    // The one read is from the first flight: the second was stopped before its blocking work ran,
    // so the probe was not asked again. Its closing work still runs, which frees the task and
    // counts the flight.
    EXPECT_TRUE(probe->reads.size() == 1u);
    EXPECT_FALSE(census.claudeAgentListTask);
    EXPECT_EQ(census.claudeCensusFinishedFlights, 2);
}

TEST(ClaudeAgentListCensus, aListedProcessHasATerminalWitnessOnlyWhileItsPidIsStillThatProcess) {
    const TimePoint start = timePointFromSecondsSince1970(1'700'000'000);
    const std::map<std::string, std::string> placed{{"TMUX_PANE", "%4"}, {"HOME", "/home/u"}};
    struct Case {
        const char* name;
        std::optional<std::int32_t> pid;
        std::optional<double> startedAt;   // seconds after `start`
        std::optional<ProcessIdentity> live;
        std::optional<std::string> tty;
        bool witnessed;
    };
    // The live process must have begun no later than the listed start. Listed at start - 1 s, the
    // live process is the younger one and the pid was reused; listed at start + 5 s, it was
    // already running and passes.
    const std::vector<Case> cases = {
        {"no pid", std::nullopt, 0, ProcessIdentity{40, start}, "/dev/pts/4", false},
        {"no start", 40, std::nullopt, ProcessIdentity{40, start}, "/dev/pts/4", false},
        {"gone", 40, 0, std::nullopt, "/dev/pts/4", false},
        {"live start unknown", 40, 0, ProcessIdentity{40, std::nullopt}, "/dev/pts/4", false},
        {"another pid", 40, 0, ProcessIdentity{41, start}, "/dev/pts/4", false},
        {"pid reused by a later process", 40, -1, ProcessIdentity{40, start}, "/dev/pts/4", false},
        {"no terminal", 40, 0, ProcessIdentity{40, start}, std::nullopt, false},
        {"the listed process", 40, 0, ProcessIdentity{40, start}, "/dev/pts/4", true},
        {"listed after the process began", 40, 5, ProcessIdentity{40, start}, "/dev/pts/4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClaudeAgentList::Identity identity{"/p", "s-1", std::nullopt, c.pid, std::nullopt};
        if (c.startedAt) identity.startedAt = addingSeconds(start, *c.startedAt);
        std::vector<std::int32_t> asked;
        const auto witness = ClaudeAgentListCensus::liveClaudeAgentListTerminal(
            identity, [&](std::int32_t pid) { asked.push_back(pid); return c.live; },
            [&](std::int32_t) { return c.tty; },
            [&](std::int32_t) { return std::optional<std::map<std::string, std::string>>(placed); });
        ASSERT_EQ(witness.has_value(), c.witnessed);
        if (!c.pid || !c.startedAt) {
            EXPECT_TRUE(asked.empty()) << "nothing to ask after";
        }
        if (!witness) continue;
        EXPECT_EQ(witness->pid, 40);
        EXPECT_EQ(witness->processStart, start) << "the live start, not the listed one";
        EXPECT_EQ(witness->tty, "/dev/pts/4");
        // HOME was offered too but is filtered out, while TMUX_PANE is kept.
        EXPECT_EQ(witness->environment, (std::map<std::string, std::string>{{"TMUX_PANE", "%4"}}));
    }
}

TEST(ClaudeAgentListCensus, ownUsageAskChildrenCountWhileTheirPidKeepsItsStartTimeEvenJustAfterTheirExit) {
    Fixture fixture;
    ClaudeUsageAskChildren children;
    fixture.census.usageAskChildren = &children;
    // The test's own pid is sure to be running and to have a start time that can be read.
    const std::int32_t self = ::getpid();
    const std::optional<TimePoint> started = ClaudeAgentListCensus::liveProcess(self)->startTime;
    ASSERT_TRUE(started);

    EXPECT_FALSE(fixture.census.isOwnChild(self));
    children.registerChild(self, started);
    // Collected 10 s ago by the census's clock, the child still counts, because a list made
    // shortly before its exit can name it.
    children.reaped(self, addingSeconds(fixture.now, -10));
    EXPECT_TRUE(fixture.census.isOwnChild(self)) << "collected a moment ago, listed before its exit";
    // A recorded start 60 s before the real one makes the two differ, just as they do when the
    // system hands a pid to a new process.
    children.registerChild(self, addingSeconds(*started, -60));
    EXPECT_FALSE(fixture.census.isOwnChild(self)) << "the pid now holds another process";
}
