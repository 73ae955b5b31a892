/*
 * Checks the order in which one cleanup tick goes through its steps. RecordedTick builds a store
 * and replaces the parts the tick passes through with ones that write their name to a shared log.
 * Calling tick clears the log, runs cleanupIdleSessions once and returns what was written. The
 * test then compares that list under different Cowork settings and card sources.
 */
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Torvel/Discovery/CoworkPresenceCard.h"
#include "Torvel/Herdr/HerdrRosters.h"
#include "Torvel/Terminal/TerminalTabTitles.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

// The steps one tick reached, in order; a step that asks twice in a row is written once.
struct StepLog {
    // Only direct repeats are merged. A step that comes back after another one is written again,
    // so a step run twice at different points still shows.
    void note(const std::string& step) {
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    std::vector<std::string> steps;
};

// Cowork presence as the tick reaches it; it never finds a VM, so no check leaves the thread.
class RecordingCoworkHost final : public CoworkPresenceHost {
public:
    explicit RecordingCoworkHost(StepLog& log) : log(log) {}
    // Being asked is what marks the step as reached. The answer is no even when the test switches
    // the setting on, so the presence check goes no further; whether it is reached at all is up to
    // the tick.
    bool coworkEnabled() const override {
        log.note("cowork presence");
        return false;
    }
    int integrateCoworkAuditSessions(bool) override { return 0; }
    bool hasCard(const std::string&) const override { return false; }
    void removeEndedSession(const std::string&) override {}
    void integrateDiscovered(const std::vector<DiscoveredSession>&) override {}

private:
    StepLog& log;
};

// A store whose liveness passes, herdr joins, tab titles and Cowork presence write to `log`.
class RecordedTick {
public:
    // The recorders keep a pointer to this object, so it must not be moved or copied once it is
    // built.
    RecordedTick() {
        StoreCore& store = *fixture.store;
        // The three sweeps are replaced outright, so they write their names and leave the cards
        // alone.
        store.services().liveness.sweepWatchedProcesses = [this](const StoreCore::Sessions&) { log.note("watched processes"); };
        store.services().liveness.sweepUnwatchedProcesses = [this](const StoreCore::Sessions&) { log.note("unwatched processes"); };
        store.services().liveness.sweepIdleSessions = [this](const StoreCore::Sessions&) { log.note("idle sessions"); };
        // No herdr runs: the joins' label refresh asks for its socket and finds none.
        HerdrRostersHost herdr = HerdrRostersHost::system(
            [this]() -> std::optional<std::string> {
                log.note("herdr joins");
                return std::nullopt;
            },
            [this] { return fixture.now; });
        store.herdrWitness().herdrRosters = std::make_unique<HerdrRosters>(std::move(herdr));
        TerminalTabTitleHost titles;
        // The captured reference leads to the store that the fixture owns, not to the
        // constructor's local name, so it stays valid after the constructor returns.
        titles.sessions = [this, &store]() -> const StoreCore::Sessions& {
            log.note("tab titles");
            return store.sessionMap();
        };
        titles.titlesChanged = [](const TerminalTabTitleRoster&) {};
        // Background work is dropped instead of run, so the tick stays on this thread and no tab
        // titles are really looked up.
        titles.runInBackground = [](std::function<void()>) {};
        titles.onMainThread = [](std::function<void()>) {};
        store.terminalTabTitles().refresher = std::make_unique<TerminalTabTitleRefresher>(
            std::move(titles), TerminalTabTitleProbe::system(), [this] { return fixture.now; });
        store.discovery().coworkPresenceHost = std::make_unique<RecordingCoworkHost>(log);
        // Takes a reference to the host made just above, so the host has to be created first and
        // stay in place.
        store.discovery().coworkPresence = std::make_unique<CoworkPresenceCard>(*store.discovery().coworkPresenceHost, nullptr);
    }

    std::vector<std::string> tick() {
        // Building the store or adding a card may already have reached a recorder, so the log
        // starts empty for each tick.
        log.steps.clear();
        fixture.store->cleanupIdleSessions();
        return log.steps;
    }

    // The log outlives the store, whose teardown may still reach a recorder.
    StepLog log;
    AppStateTestStore fixture;
};

} // namespace

TEST(HeartbeatOrder, oneTickRunsItsStepsInOrderAndCoworkPresenceOnlyWhileCoworkCounts) {
    // The two lists differ in one entry: Cowork presence comes after the unwatched processes and
    // before the idle sessions.
    const std::vector<std::string> withoutCowork = {"watched processes", "herdr joins", "tab titles",
                                                    "unwatched processes", "idle sessions"};
    const std::vector<std::string> withCowork = {"watched processes", "herdr joins", "tab titles",
                                                 "unwatched processes", "cowork presence", "idle sessions"};
    // Either the switch or a standing Cowork card is enough to bring the step in. The third case
    // has the switch off and a card with the source cowork, and still expects it.
    struct Case {
        const char* name;
        bool coworkOn;
        const char* cardSource;
        std::vector<std::string> steps;
    } cases[] = {
        {"Cowork off, no Cowork card", false, "claude", withoutCowork},
        {"Cowork switched on", true, "claude", withCowork},
        {"Cowork off, but a Cowork card stands", false, "cowork", withCowork},
        {"a desktop chat card is not a Cowork card", false, "claudechat", withoutCowork},
    };
    std::string coworkSwitch(ConfigInstaller::enabledKeyPrefix);
    coworkSwitch.append("cowork");
    for (const Case& test : cases) {
        RecordedTick recorded;
        // Written in each case, also when it is off, so no case depends on what the one before it
        // left in the settings.
        SettingsStore::defaults()->set(test.coworkOn, coworkSwitch);
        recorded.fixture.addCard("s1").source = test.cardSource;
        EXPECT_EQ(recorded.tick(), test.steps) << test.name;
    }
}
