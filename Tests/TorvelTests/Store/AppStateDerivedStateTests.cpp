/*
 * Checks the pass that recomputes everything the store derives from its cards: the overall status
 * and counts, the reminder mark, the id sets and the limit filter. Most tests change cards, call
 * refresh with the fixture's time and compare the values, the signals or the callbacks that ran.
 * Cards from card() are changed in place, so a change shows only after a refresh. Other tests
 * cover when the pass runs, such as held, replayed or put off to the end of the event loop turn,
 * and the last one compares the values kept per card with a full walk over them.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "Torvel/Store/GitFacts/GitFacts.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Usage/SessionAccounts.h"
#include "Support/TemporaryFolder.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelTests/Analytics/RecordingUsageStatisticsTransport.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Session/SessionSummary.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>

#include <fstream>
#include <functional>
#include <optional>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopFor;

// Counts every announcement of the derived values, the card id sets and the card map.
class DerivedAnnouncements {
public:
    // Signals without arguments share one member pointer type, which lets a single loop connect
    // all of them. They add to one total, so a count of 0 rules out every signal in the list,
    // while a higher count does not say which one came.
    explicit DerivedAnnouncements(AppState& store) {
        for (void (AppState::*signal)() :
             {&AppState::statusChanged, &AppState::primarySourceChanged, &AppState::activeSessionCountChanged,
              &AppState::totalSessionCountChanged, &AppState::firedReminderStandsChanged,
              &AppState::focusFinishingSessionIdsChanged, &AppState::limitFilterActiveChanged,
              &AppState::pinnedSessionIdsChanged, &AppState::sealedSessionIdsChanged,
              &AppState::pendingSessionIdsChanged, &AppState::sessionsChanged}) {
            QObject::connect(&store, signal, [this] { ++count; });
        }
    }
    int count = 0;
};

class AppStateDerivedStateTest : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    AppState& store = fixture.appState();

    // A card changed through the store, as a topic operation would.
    SessionSnapshot& card(const std::string& id) {
        if (!store.sessionMap().contains(id)) fixture.addCard(id);
        return store.sessions().at(id);
    }

    // Takes a copy of the map, removes the card and hands the whole map back. An id without a card
    // is fine, as the erase then does nothing.
    void removeCard(const std::string& id) {
        AppState::Sessions cards = store.sessionMap();
        cards.erase(id);
        store.setSessions(std::move(cards));
    }

    // Uses the fixture's clock, so ages of cards change only when a test advances it or dates a
    // card differently.
    void refresh() { store.refreshDerivedState(fixture.now); }
};

// ===== Derived values

TEST_F(AppStateDerivedStateTest, emptyStoreHoldsTheRestingValuesAndForgetsEveryGitProbe) {
    // An entry for a card that does not exist, which the first refresh has to drop although the
    // store is empty.
    store.gitFacts().gitProbeCompletedCwd = {{"gone", "/tmp/gone"}};
    refresh();
    EXPECT_EQ(store.status(), AgentActivity::idle);
    EXPECT_EQ(store.primarySource(), "claude");
    EXPECT_EQ(store.activeSessionCount(), 0);
    EXPECT_EQ(store.totalSessionCount(), 0);
    EXPECT_FALSE(store.firedReminderStands());
    EXPECT_TRUE(store.focusFinishingSessionIds().empty());
    EXPECT_TRUE(store.gitFacts().gitProbeCompletedCwd.empty());

    card("live").cwd = "/work/live";
    // One entry of a live card with the same folder and one of a card that is gone: the refresh
    // keeps the first and drops the second.
    store.gitFacts().gitProbeCompletedCwd = {{"live", "/work/live"}, {"gone", "/tmp/gone"}};
    refresh();
    EXPECT_EQ(store.gitFacts().gitProbeCompletedCwd, (std::map<std::string, std::string>{{"live", "/work/live"}}));
}

TEST_F(AppStateDerivedStateTest, hiddenCardsLeaveTheSummaryButEveryObserverSeesThem) {
    SessionSnapshot& shown = card("shown");
    shown.source = "codex";
    shown.status = AgentActivity::working;
    // The hidden card asks for input and has a rung reminder. If the summary counted it, the total
    // would be 2 and not 1; the reminder mark, in contrast, does take it in.
    SessionSnapshot& hidden = card("hidden");
    hidden.status = AgentActivity::needsInput;
    hidden.reminderFiredAt = fixture.now;
    fixture.hidden = {"hidden", "no such card"};
    // The address is kept to show that hiding a card neither moves it out of the map nor replaces
    // it during the refresh, which would break references held elsewhere.
    const SessionSnapshot* hiddenCard = &store.sessionMap().at("hidden");
    std::set<std::string> pruned;
    std::set<std::string> observed;
    std::set<std::string> tidyHidden;
    // Three callbacks record what they are given: the seats and the resolution centre must get
    // every live card, hidden ones too, while the tidy callback gets the hidden ids just as they
    // are set, including one that has no card.
    store.creatureSeats.prune = [&](const std::set<std::string>& live) { pruned = live; };
    store.resolutionCenter.observe = [&](const AppState::Sessions& sessions, const auto&) {
        observed.clear();
        for (const auto& [id, session] : sessions) observed.insert(id);
    };
    store.services().liveness.noteTidyVisibility = [&](const std::set<std::string>& hiddenIds) { tidyHidden = hiddenIds; };

    refresh();
    EXPECT_EQ(store.status(), AgentActivity::working);
    EXPECT_EQ(store.primarySource(), "codex");
    EXPECT_EQ(store.activeSessionCount(), 1);
    EXPECT_EQ(store.totalSessionCount(), 1);
    EXPECT_TRUE(store.firedReminderStands()) << "a hidden card's rung reminder still stands";
    const std::set<std::string> all{"hidden", "shown"};
    EXPECT_EQ(pruned, all);
    EXPECT_EQ(observed, all);
    EXPECT_EQ(tidyHidden, (std::set<std::string>{"hidden", "no such card"}));
    ASSERT_EQ(store.sessionMap().size(), 2u);
    EXPECT_EQ(&store.sessionMap().at("hidden"), hiddenCard) << "the hidden card stays where it was";
    EXPECT_EQ(hiddenCard->status, AgentActivity::needsInput);
}

TEST_F(AppStateDerivedStateTest, aRungReminderStandsUntilItsCardIsArchived) {
    struct Case {
        const char* name;
        bool rung;
        bool archived;
        bool stands;
    };
    for (const Case& each : std::vector<Case>{{"rung", true, false, true},
                                              {"rung but archived", true, true, false},
                                              {"not rung", false, false, false}}) {
        // The same card serves each case, so both fields are written every time, the reminder
        // being cleared where the case has none.
        SessionSnapshot& session = card("s1");
        session.reminderFiredAt = each.rung ? std::optional<TimePoint>(fixture.now) : std::nullopt;
        session.archived = each.archived;
        refresh();
        EXPECT_EQ(store.firedReminderStands(), each.stands) << each.name;
    }
}

TEST_F(AppStateDerivedStateTest, aFlareCountsAsFinishingUnderFocusForUnderFiveSeconds) {
    struct Case {
        const char* name;
        double secondsAgo;
        bool suppressed;
        bool finishing;
    };
    // The window is open at its end: 4.9 seconds still count, exactly 5 no longer do. A suppressed
    // flare does not count even after 1 second.
    for (const Case& each : std::vector<Case>{{"4.9 s ago", 4.9, false, true},
                                              {"5 s ago", 5, false, false},
                                              {"suppressed flare", 1, true, false}}) {
        SessionSnapshot& session = card("s1");
        session.status = AgentActivity::finishedFlare;
        session.flareSuppressed = each.suppressed;
        session.enteredBucketAt = addingSeconds(fixture.now, -each.secondsAgo);
        refresh();
        EXPECT_EQ(store.focusFinishingSessionIds().contains("s1"), each.finishing) << each.name;
    }
}

// The finishing and pending sets are brought in line card by card: ids come and go at the front,
// in the middle and at the end, and cards leave the map.
TEST_F(AppStateDerivedStateTest, theFinishingAndPendingSetsFollowEveryCardAcrossRefreshes) {
    struct Step {
        const char* name;
        std::set<std::string> cards;
        std::set<std::string> flaring;
        bool announced;
    };
    // Each step gives the full state wanted, not a difference. In the fifth, c leaves with its
    // flare and e comes with one, so the set goes from c to e in one refresh, which must be
    // announced once and not twice.
    const std::vector<Step> steps = {
        {"two of four flare", {"a", "b", "c", "d"}, {"b", "d"}, true},
        {"nothing changed", {"a", "b", "c", "d"}, {"b", "d"}, false},
        {"every card flares", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, true},
        {"only a middle one stays", {"a", "b", "c", "d"}, {"c"}, true},
        {"it leaves, a new last one flares", {"a", "b", "d", "e"}, {"e"}, true},
        {"the last one leaves", {"a", "b", "d"}, {}, true},
    };
    int finishingChanges = 0;
    int pendingChanges = 0;
    QObject::connect(&store, &AppState::focusFinishingSessionIdsChanged, [&] { ++finishingChanges; });
    QObject::connect(&store, &AppState::pendingSessionIdsChanged, [&] { ++pendingChanges; });
    for (const Step& step : steps) {
        // Walks a copy, because removeCard replaces the map the loop would otherwise be reading.
        for (const auto& [id, session] : AppState::Sessions(store.sessionMap())) {
            if (!step.cards.contains(id)) removeCard(id);
        }
        for (const std::string& id : step.cards) {
            SessionSnapshot& session = card(id);
            const bool flares = step.flaring.contains(id);
            session.status = flares ? AgentActivity::finishedFlare : AgentActivity::working;
            session.enteredBucketAt = fixture.now;
        }
        // Reset after the cards are edited, so that only what the refresh itself announces is
        // counted.
        finishingChanges = 0;
        pendingChanges = 0;
        refresh();
        EXPECT_EQ(store.focusFinishingSessionIds(), step.flaring) << step.name;
        // The pending set equals the flaring one because the cards that do not flare are working,
        // and a working card is not pending.
        EXPECT_EQ(store.cardIdSets().pendingSessionIds(store.cardIdSets().sealedSessionIds()), step.flaring) << step.name;
        EXPECT_EQ(finishingChanges, step.announced ? 1 : 0) << step.name;
        EXPECT_EQ(pendingChanges, step.announced ? 1 : 0) << step.name;
    }
}

TEST_F(AppStateDerivedStateTest, theLimitFilterGoesOffInTheFirstRefreshWithoutAStall) {
    const std::optional<LimitStall> stall =
        LimitStall::make("rate_limit", "limit hit", std::nullopt, fixture.now, LimitStall::Source::transcript);
    // The stalled card alone keeps the filter on; the working card beside it has no stall and does
    // not count.
    card("stalled").limitStall = stall;
    card("other").status = AgentActivity::working;
    store.setLimitFilterActive(true);
    refresh();
    EXPECT_TRUE(store.limitFilterActive()) << "one card still waits on its limit";

    // Each of these makes the stall no longer the card's story.
    struct Case {
        const char* name;
        void (*change)(SessionSnapshot&);
    };
    // Three of these leave the stall on the card and cover it with something more pressing; only
    // the last removes it. The reminder uses the zero time, which shows that having a value is
    // what counts, not how recent it is.
    for (const Case& each : std::vector<Case>{
             {"a failure", [](SessionSnapshot& s) { s.failure = FailureInfo{"crashed", std::nullopt, {}}; }},
             {"needing input", [](SessionSnapshot& s) { s.status = AgentActivity::needsInput; }},
             {"a rung reminder", [](SessionSnapshot& s) { s.reminderFiredAt = TimePoint{}; }},
             {"the stall cleared", [](SessionSnapshot& s) { s.limitStall.reset(); }}}) {
        SessionSnapshot& stalled = card("stalled");
        // Replaces the whole card, so that a failure or status of the case before does not linger.
        // The filter needs the same care, since the refresh before has switched it off.
        stalled = SessionSnapshot(fixture.now, store.statusEngine().clock());
        stalled.limitStall = stall;
        store.setLimitFilterActive(true);
        each.change(card("stalled"));
        refresh();
        EXPECT_FALSE(store.limitFilterActive()) << each.name;
    }
}

TEST_F(AppStateDerivedStateTest, theWitnessIsAskedToRestateOnlyWhenTheCardCountChanges) {
    int restatements = 0;
    store.services().liveness.requestWitnessRestatement = [&] { ++restatements; };
    refresh();
    EXPECT_EQ(restatements, 1) << "the first refresh always differs";
    refresh();
    EXPECT_EQ(restatements, 1);
    // The count goes from 0 to 1, which asks for a restatement. The status change after it leaves
    // the count at 1 and asks for none, so two calls in all are expected until the card is
    // removed.
    card("s1");
    refresh();
    card("s1").status = AgentActivity::working;
    refresh();
    EXPECT_EQ(restatements, 2);
    removeCard("s1");
    refresh();
    EXPECT_EQ(restatements, 3);
}

TEST_F(AppStateDerivedStateTest, observersRunInTheirFixedOrderAndAPreviewStoreDrivesNoProcessWideOne) {
    std::vector<std::string> calls;
    // Makes a callback that writes its name into the shared list. The list is captured by
    // reference and the name by value, since the name is a parameter of this lambda and is gone
    // once it returns.
    const auto note = [&](const char* name) { return [&calls, name] { calls.emplace_back(name); }; };
    // The affinity pass shows itself by publishing the inventory of a card it has not seen.
    QObject::connect(&store.panelArrangement(), &PanelArrangement::organizationChanged, [&calls] {
        calls.emplace_back("affinity");
    });
    card("s0");
    // The headless census shows itself by asking after a hook process it holds.
    store.claudeAgentListCards().claudeCensusHeadless().claudeCensusHookProcesses[4242] = ProcessIdentity{4242, std::nullopt};
    store.claudeAgentListCards().claudeChildProcessFacts.links.live = [&](std::int32_t pid) -> std::optional<ClaudeChildLink::ProcessGeneration> {
        calls.emplace_back("census");
        return ClaudeChildLink::ProcessGeneration{pid, std::nullopt};
    };
    store.claudeAgentListCards().claudeChildProcessFacts.running = [](std::int32_t) { return true; };
    // The progress presentation shows itself by being gone when the done edges are observed.
    const auto presentProgress = [&] {
        card("s0").subagentProgressPresentation = SubagentProgress(ProgressScope::conversation, "conversation");
    };
    presentProgress();
    // Writes two entries: "progress" if the presentation is already gone, then its own. The list
    // therefore proves only that the progress pass ran at some time before the done edges.
    store.doneObservers.observeDoneEdges = [&](TimePoint, bool holding) {
        if (!store.sessionMap().at("s0").subagentProgressPresentation) calls.emplace_back("progress");
        calls.emplace_back(holding ? "done edges held" : "done edges");
    };
    store.doneObservers.observePlateEdges = note("plate");
    store.services().liveness.noteTidyVisibility = [&](const std::set<std::string>&) { calls.emplace_back("tidy"); };
    store.services().liveness.requestWitnessRestatement = note("witness");
    store.creatureSeats.prune = [&](const std::set<std::string>&) { calls.emplace_back("creatures"); };
    store.doneObservers.observeSettleTransitions = note("settle");
    store.doneObservers.observeFailurePins = note("failure pins");
    store.observeNeedsYouShortcut = note("shortcut");
    store.resolutionCenter.observe = [&](const AppState::Sessions&, const auto&) { calls.emplace_back("resolution"); };
    std::optional<TimePoint> remindersAt;
    store.reminders().observeReminders = [&](TimePoint at) {
        calls.emplace_back("reminders");
        remindersAt = at;
    };

    // The refresh is asked for a moment in the past; the reminders read the clock itself.
    store.refreshDerivedState(addingSeconds(fixture.now, -30));
    EXPECT_EQ(calls, (std::vector<std::string>{"affinity", "census", "progress", "done edges held", "plate", "tidy",
                                               "witness", "creatures", "settle", "failure pins", "shortcut",
                                               "resolution", "reminders"}));
    EXPECT_EQ(remindersAt, fixture.now);

    calls.clear();
    // From here the store counts as a preview. Of the thirteen entries above the first seven must
    // come again, while the last six, from the creatures to the reminders, must not.
    store.setSharesProcessState(false);
    // A card not seen before gives the affinity pass something to publish and changes the card
    // count, without which the witness would not be asked.
    card("s1");
    presentProgress();
    refresh();
    EXPECT_EQ(calls, (std::vector<std::string>{"affinity", "census", "progress", "done edges held", "plate", "tidy",
                                               "witness"}));
}

TEST_F(AppStateDerivedStateTest, theDoneRecordLogObservesEveryRefreshOfTheStoreThatHasOne) {
    testing::TemporaryFolder folder("torvel-done-observe");
    const std::string path = folder.file("done-record.jsonl");
    auto log = std::make_shared<DoneRecordLog>(true, path, 8'388'608);
    // A second store of its own, because the log is passed in when a store is built. It reads the
    // fixture's clock, so the time in the row can be compared exactly.
    AppState withLog([this] { return fixture.now; }, log);
    SessionSnapshot idle(fixture.now, withLog.statusEngine().clock());
    idle.turnEndSeen = true;
    // Six minutes of quiet after a turn that ended: past the five-minute mark, so one row with
    // quietMinutes 5 is due and no second row follows.
    idle.enteredBucketAt = addingSeconds(fixture.now, -6 * 60);
    withLog.setSessions({{"s1", idle}});
    withLog.refreshDerivedState(fixture.now);

    // A first sight of a card quiet for six minutes after a clean turn end passes the first threshold.
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const JSON row = JSON::parse(line);
    EXPECT_EQ(row.at("kind"), "shadow_quiet");
    EXPECT_EQ(row.at("quietMinutes"), 5);
    EXPECT_EQ(row.at("ts").get<double>(), secondsSince1970(fixture.now));
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(AppStateDerivedStateTest, cardsWithoutProgressAreMigratedAndNoOtherCardIsTouched) {
    SessionSnapshot& observed = card("observed");
    // The subagent is put straight into the card's map, which leaves the card with a subagent but
    // no progress. This is the state the first refresh has to bring in line; the plain card has no
    // subagent and stays without.
    observed.subagents.emplace("a1", SubagentState("a1", "Explore", store.statusEngine().clock()));
    card("plain");
    refresh();
    EXPECT_TRUE(store.sessionMap().at("observed").subagentProgress);
    EXPECT_FALSE(store.sessionMap().at("plain").subagentProgress);

    // Counting starts after the first refresh, as that one does change the card. The second finds
    // progress in place and must not announce anything.
    DerivedAnnouncements announcements(store);
    refresh();
    EXPECT_EQ(announcements.count, 0) << "a card that carries progress is left alone";
}

TEST_F(AppStateDerivedStateTest, aRefreshThatChangesNothingAnnouncesNothing) {
    // One card each for working, done and flaring, with a stall and an active filter, so that the
    // sets and values watched are mostly not empty. A store with nothing in it could pass without
    // proving much.
    SessionSnapshot& working = card("working");
    working.status = AgentActivity::working;
    working.manuallyDone = false;
    SessionSnapshot& done = card("done");
    done.manuallyDone = true;
    card("flare").status = AgentActivity::finishedFlare;
    card("flare").enteredBucketAt = fixture.now;
    store.setLimitFilterActive(true);
    card("working").limitStall =
        LimitStall::make("rate_limit", "limit hit", std::nullopt, fixture.now, LimitStall::Source::transcript);
    refresh();
    // Runs the event loop so that announcements still waiting from the set-up are delivered before
    // counting begins.
    runEventLoopFor(0.01);

    DerivedAnnouncements announcements(store);
    refresh();
    refresh();
    runEventLoopFor(0.01);
    EXPECT_EQ(announcements.count, 0);

    // The counter-check: without it the test would also pass if the signals had never been
    // connected.
    card("working").status = AgentActivity::idle;
    refresh();
    runEventLoopFor(0.01);
    EXPECT_GT(announcements.count, 0) << "a real change is announced";
}

TEST_F(AppStateDerivedStateTest, theUsageSessionMarkIsSetOnceForAnAllowedEnabledPing) {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    struct Case {
        const char* name;
        bool allowed;
        bool enabled;
        bool initialized;
        bool withCard;
        bool marks;
    };
    // The first case has everything and sets the mark; each of the others takes away one
    // condition, so a failure points to the condition that is no longer checked.
    for (const Case& each : std::vector<Case>{{"all three and a card", true, true, true, true, true},
                                              {"build never sends", false, true, true, true, false},
                                              {"user switched the ping off", true, false, true, true, false},
                                              {"counts not initialised", true, true, false, true, false},
                                              {"no card yet", true, true, true, false, false}}) {
        // The settings outlive a case, and the mark stays once set, so it has to be removed here
        // or the first case would decide all the later ones.
        defaults->removeObject("usageSessionSeen");
        removeCard("s1");
        if (each.withCard) card("s1");
        const std::unique_ptr<UsageStatistics> statistics = testing::recordedStatistics(defaults, each.allowed);
        statistics->setEnabled(each.enabled);
        if (each.initialized) statistics->recordCountsDisclosureRequirement("2.1");
        store.usageStatistics = statistics.get();
        refresh();
        // The store holds a plain pointer to an object this loop owns. It is cleared before the
        // object is destroyed at the end of the case.
        store.usageStatistics = nullptr;
        EXPECT_EQ(defaults->boolForKey("usageSessionSeen"), each.marks) << each.name;
    }

    // The last case above left the mark unset, so the card below has to set it anew. Removing the
    // card and refreshing again then shows that no later pass takes it back.
    const std::unique_ptr<UsageStatistics> statistics = testing::recordedStatistics(defaults, true);
    statistics->recordCountsDisclosureRequirement("2.1");
    store.usageStatistics = statistics.get();
    card("s1");
    refresh();
    removeCard("s1");
    refresh();
    store.usageStatistics = nullptr;
    EXPECT_TRUE(defaults->boolForKey("usageSessionSeen")) << "once set it stays set";
}

TEST_F(AppStateDerivedStateTest, aHeldBatchReplaysOnceWithTheTimeOfTheOutermostRelease) {
    SessionSnapshot& session = card("s1");
    session.status = AgentActivity::finishedFlare;
    session.enteredBucketAt = fixture.now;
    // Held twice, so it takes two releases to open. The inner one must not replay anything.
    store.holdDerivedRefresh();
    store.holdDerivedRefresh();
    const std::int64_t before = store.derivedStateRefreshCount();
    // A driver's refresh is only noted while the hold lasts; the direct one after it runs at once.
    // That makes one run so far, not two.
    store.driverRefresh();
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 1) << "a direct refresh runs even while held";
    EXPECT_TRUE(store.focusFinishingSessionIds().contains("s1"));

    // Six seconds take the flare past its five-second window. If the replay used the time of the
    // request, the card would still count as finishing.
    fixture.advance(6);
    store.releaseDerivedRefresh();
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 1) << "an inner release does not replay";
    store.releaseDerivedRefresh();
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 2);
    EXPECT_TRUE(store.focusFinishingSessionIds().empty()) << "the replay ran at the release, 6 s later";

    // No driver asked for a refresh during this hold, and the mark of the last one has been used
    // up, so the release has nothing to replay.
    store.holdDerivedRefresh();
    store.releaseDerivedRefresh();
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 2) << "the owed mark was spent";
}

TEST_F(AppStateDerivedStateTest, theHookEventsOfOneTurnRefreshOnceAndAReadInTheTurnSeesThemAlready) {
    const std::int64_t before = store.derivedStateRefreshCount();
    int totalAnnouncements = 0;
    QObject::connect(&store, &AppState::totalSessionCountChanged, [&] { ++totalAnnouncements; });
    // Two events for each of three sessions make six. None refreshes by itself; they all owe the
    // same single run at the end of the turn.
    for (const char* id : {"s1", "s2", "s3"}) {
        store.handleEvent(AppStateTestStore::event("UserPromptSubmit", {{"session_id", id}, {"prompt", "go"}}));
        store.handleEvent(AppStateTestStore::event(
            "PreToolUse", {{"session_id", id}, {"tool_name", "Bash"}, {"tool_input", {{"command", "make"}}}}));
    }
    EXPECT_TRUE(store.derivedRefreshDeferred()) << "the events owe the refresh";
    // The signal count is checked and not totalSessionCount(), since reading that value would
    // carry out the owed refresh and spoil the check.
    EXPECT_EQ(totalAnnouncements, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.derivedRefreshDeferred());
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 1) << "one refresh for the turn's six events";
    EXPECT_EQ(store.totalSessionCount(), 3);
    EXPECT_EQ(totalAnnouncements, 1);

    // Here the getter comes first: it runs the owed refresh on the spot and returns 4. The event
    // loop afterwards must not run it again, so the number of refreshes rises by one and not by
    // two.
    store.handleEvent(AppStateTestStore::event("UserPromptSubmit", {{"session_id", "s4"}, {"prompt", "go"}}));
    EXPECT_EQ(store.totalSessionCount(), 4) << "a read in the same turn runs the owed refresh first";
    EXPECT_FALSE(store.derivedRefreshDeferred());
    EXPECT_EQ(totalAnnouncements, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 2) << "the turn's end owes nothing more";
}

TEST_F(AppStateDerivedStateTest, viewsReadTheDerivedValuesAsProperties) {
    // One card asks and one is marked done. The total is therefore 2 but only 1 is active, and
    // nothing is pending: the asking card is not at rest and the done one is sealed.
    card("s1").status = AgentActivity::needsInput;
    card("s2").manuallyDone = true;
    store.setIdlePanelReason(IdlePanelReason::claudeChatsHidden);
    refresh();
    // Enum values reach the views as their names and id sets as string lists, so renaming an enum
    // value changes what the views compare with.
    EXPECT_EQ(store.property("status").toString(), "needsInput");
    EXPECT_EQ(store.property("activeSessionCount").toInt(), 1);
    EXPECT_EQ(store.property("totalSessionCount").toInt(), 2);
    EXPECT_EQ(store.property("sealedSessionIds").toStringList(), QStringList{"s2"});
    EXPECT_EQ(store.property("pendingSessionIds").toStringList(), QStringList());
    EXPECT_EQ(store.property("idlePanelReason").toString(), "claudeChatsHidden");
    EXPECT_EQ(store.property("limitFilterActive").toBool(), false);
    EXPECT_EQ(store.property("claudeDesktopRunning").toBool(), false);
}

TEST_F(AppStateDerivedStateTest, writtenValuesAnnounceOnlyRealChanges) {
    int reasons = 0;
    int running = 0;
    QObject::connect(&store, &AppState::idlePanelReasonChanged, [&] { ++reasons; });
    QObject::connect(&store, &AppState::claudeDesktopRunningChanged, [&] { ++running; });
    // This is the value the store starts with, so writing it is no change. The next value is
    // announced, its repetition is not, which makes one signal for three writes.
    store.setIdlePanelReason(IdlePanelReason::nothingRunning);
    store.setIdlePanelReason(IdlePanelReason::claudeAppNotWatched);
    store.setIdlePanelReason(IdlePanelReason::claudeAppNotWatched);
    EXPECT_EQ(reasons, 1);

    // Whether the value is known is kept apart from the value itself. Writing false marks it as
    // known without a signal, because it already read as false.
    EXPECT_FALSE(store.claudeDesktopRunningKnown());
    store.setClaudeDesktopRunning(false);
    EXPECT_TRUE(store.claudeDesktopRunningKnown()) << "known even when it reads as the initial value";
    EXPECT_EQ(running, 0);
    store.setClaudeDesktopRunning(true);
    store.setClaudeDesktopRunning(true);
    EXPECT_EQ(running, 1);
}

// ===== Card id sets

TEST_F(AppStateDerivedStateTest, pinsSelectEveryCardOfAPinnedKey) {
    card("a");
    card("b");
    card("c");
    int pinKeyWalks = 0;
    // Gives a and b the same key and c another, so one pinned key has to select two cards. It also
    // counts its calls, to show that it is left alone while nothing is pinned.
    store.cardSets().organization.pinKeys = [&](const AppState::Sessions& sessions) {
        ++pinKeyWalks;
        std::map<std::string, std::string> keys;
        for (const auto& [id, session] : sessions) keys[id] = id == "c" ? "codex|/elsewhere" : "claude|/work";
        return keys;
    };
    EXPECT_TRUE(store.cardIdSets().pinnedSessionIds().empty());
    EXPECT_EQ(pinKeyWalks, 0) << "nothing pinned computes no pin key";

    std::vector<std::string> pins{"claude|/work"};
    // The callback reads the local list by reference, so the later assignment to pins changes what
    // the store sees without setting the callback again.
    store.cardSets().organization.pinnedSessionKeys = [&] { return pins; };
    EXPECT_EQ(store.cardIdSets().pinnedSessionIds(), (std::set<std::string>{"a", "b"}));

    pins = {"gone|/nowhere"};
    EXPECT_TRUE(store.cardIdSets().pinnedSessionIds().empty()) << "a key no live card carries pins nothing";
}

TEST_F(AppStateDerivedStateTest, cardsPresentedDoneAreSealedAndSealedCardsNeverRestPending) {
    struct Case {
        const char* name;
        AgentActivity status;
        bool manuallyDone;
        bool doneSeal;
        std::string source;
        bool auditDriven;
        bool sealed;
        bool pending;
    };
    // A mark by hand seals a card unless it asks for input; the seal callback seals it even then.
    // Pending are the unsealed cards at rest, idle or flaring. A Cowork task counts as pending
    // only when it is audited. The marked card that asks is neither sealed nor pending.
    const std::vector<Case> cases = {
        {"idle, unsealed", AgentActivity::idle, false, false, "claude", false, false, true},
        {"flare, unsealed", AgentActivity::finishedFlare, false, false, "claude", false, false, true},
        {"marked done", AgentActivity::idle, true, false, "claude", false, true, false},
        {"marked done while working", AgentActivity::working, true, false, "claude", false, true, false},
        {"marked done but asking", AgentActivity::needsInput, true, false, "claude", false, false, false},
        {"asking, sealed by the seal", AgentActivity::needsInput, true, true, "claude", false, true, false},
        {"sealed by the seal", AgentActivity::idle, false, true, "claude", false, true, false},
        {"working", AgentActivity::working, false, false, "claude", false, false, false},
        {"in the background", AgentActivity::workingBackground, false, false, "claude", false, false, false},
        {"Cowork task, not audited", AgentActivity::idle, false, false, "cowork", false, false, false},
        {"Cowork task, audited", AgentActivity::idle, false, false, "cowork", true, false, true},
    };
    std::set<std::string> sealedByTheSeal;
    // The callback gets only the card and not its id, so the case's name is stored as the title
    // and looked up here. A card without a title counts as unsealed.
    store.cardSets().organization.doneSeal = [&](const SessionSnapshot& session) {
        return sealedByTheSeal.contains(session.sessionTitle.value_or(""));
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& each = cases[index];
        SessionSnapshot& session = card("card-" + std::to_string(index));
        session.status = each.status;
        session.manuallyDone = each.manuallyDone;
        session.source = each.source;
        session.coworkAuditDriven = each.auditDriven;
        session.sessionTitle = each.name;
        session.archived = index % 2 == 0;  // archived cards count alike
        if (each.doneSeal) sealedByTheSeal.insert(each.name);
    }
    // Two idle or marked cards are hidden as well as archived. Their expected results stay the
    // same, so neither hiding nor archiving takes a card out of these sets.
    fixture.hidden = {"card-0", "card-2"};

    const std::set<std::string> sealed = store.cardIdSets().sealedSessionIds();
    const std::set<std::string> pending = store.cardIdSets().pendingSessionIds(sealed);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const std::string id = "card-" + std::to_string(index);
        EXPECT_EQ(sealed.contains(id), cases[index].sealed) << cases[index].name;
        EXPECT_EQ(pending.contains(id), cases[index].pending) << cases[index].name;
    }
    // card-0 was pending above. Passing a set that names it is enough to take it out, which shows
    // the method trusts the set it is given and does not work the seal out again.
    EXPECT_TRUE(store.cardIdSets().pendingSessionIds({"card-0"}).count("card-0") == 0) << "the given set decides the seal";
}

TEST_F(AppStateDerivedStateTest, theNextNeedsYouCardIsTheFirstPinnedOneAskingOrReminding) {
    card("idle");
    card("asking").status = AgentActivity::needsInput;
    card("reminded").reminderFiredAt = fixture.now;
    card("hidden asking").status = AgentActivity::needsInput;
    std::vector<std::string> order;
    std::set<std::string> hiddenSeen;
    // Returns the order the test sets and keeps the hidden ids it was given, so the test can check
    // that they are passed on.
    store.cardSets().organization.pinnedCardIds = [&](const AppState::Sessions&, const std::set<std::string>& hidden) {
        hiddenSeen = hidden;
        return order;
    };
    EXPECT_EQ(store.cardIdSets().nextNeedsYouSessionId(), std::nullopt) << "nothing pinned";

    fixture.hidden = {"hidden asking"};
    // Walked from the front: the first is hidden, the second has no card, the third is idle, and
    // the fourth has a rung reminder and is taken. If asking ranked higher, the fifth would have
    // won.
    order = {"hidden asking", "gone", "idle", "reminded", "asking"};
    EXPECT_EQ(store.cardIdSets().nextNeedsYouSessionId(), "reminded") << "a rung reminder ranks as asking: order decides";
    EXPECT_EQ(hiddenSeen, fixture.hidden);

    order = {"idle"};
    EXPECT_EQ(store.cardIdSets().nextNeedsYouSessionId(), std::nullopt);
}

TEST_F(AppStateDerivedStateTest, accountMapsTakeTheFirstAndTheLatestObservation) {
    // A map of its own, not the store's, because the two functions take their cards as an
    // argument.
    AppState::Sessions cards;
    const TorvelClock& clock = store.statusEngine().clock();
    SessionSnapshot both(fixture.now, clock);
    both.accountFirst = SessionAccountObservation{"first-account", "~/.claude", fixture.now, std::nullopt};
    both.accountLatest = SessionAccountObservation{"latest-account", "~/.claude", fixture.now, std::nullopt};
    SessionSnapshot latestOnly(fixture.now, clock);
    latestOnly.accountLatest = SessionAccountObservation{"other", "~/.codex", fixture.now, std::nullopt};
    cards.emplace("both", both);
    cards.emplace("latest only", latestOnly);
    cards.emplace("none", SessionSnapshot(fixture.now, clock));

    // A card without a first observation is left out and its latest one does not stand in for it.
    // In the second map the latest one is used, and the card with neither is in no map.
    EXPECT_EQ(sessionAccountMap(cards), (std::map<std::string, std::string>{{"both", "first-account"}}));
    EXPECT_EQ(sessionAccountLatestMap(cards),
              (std::map<std::string, std::string>{{"both", "latest-account"}, {"latest only", "other"}}));
}

TEST_F(AppStateDerivedStateTest, idSetChangesAreAnnouncedByTheRefreshOnlyWhenTheyChange) {
    int pinned = 0;
    int sealed = 0;
    int pending = 0;
    QObject::connect(&store, &AppState::pinnedSessionIdsChanged, [&] { ++pinned; });
    QObject::connect(&store, &AppState::sealedSessionIdsChanged, [&] { ++sealed; });
    QObject::connect(&store, &AppState::pendingSessionIdsChanged, [&] { ++pending; });
    // Both callbacks use one fixed key, so every card that comes is pinned at once and the pinned
    // set can change only with the cards.
    store.cardSets().organization.pinnedSessionKeys = [] { return std::vector<std::string>{"key"}; };
    store.cardSets().organization.pinKeys = [](const AppState::Sessions& sessions) {
        std::map<std::string, std::string> keys;
        for (const auto& [id, session] : sessions) keys[id] = "key";
        return keys;
    };

    card("s1");
    refresh();
    // The new card enters the pinned and pending sets and no other, so the counts read 1, 0, 1. A
    // refresh without a change must leave them so.
    EXPECT_EQ(std::tuple(pinned, sealed, pending), std::tuple(1, 0, 1));
    refresh();
    EXPECT_EQ(std::tuple(pinned, sealed, pending), std::tuple(1, 0, 1));

    // Marking the card done moves it from pending to sealed. Leaving a set is a change too, so
    // both counts rise by one, while the pinned count stays at 1.
    card("s1").manuallyDone = true;
    refresh();
    EXPECT_EQ(std::tuple(pinned, sealed, pending), std::tuple(1, 1, 2));
    EXPECT_EQ(store.property("pinnedSessionIds").toStringList(), QStringList{"s1"});
}

// What the refresh keeps card by card equals what a walk of every card finds, after each change
// of a run: a card that came, one card's write, a hidden card and one shown again, a pin that
// shows a card a folder rule hides, a card gone, every card written, more cards moved than the
// revisions remember, and time passing out of the flare window.
TEST_F(AppStateDerivedStateTest, whatTheRefreshKeepsPerCardEqualsAWalkOfEveryCard) {
    // A folder rule for paths that contain "secret". The step with the card in /work/secret relies
    // on it, and so does the one in which a pin overrides it.
    SettingsStore::defaults()->set(std::string("secret"), "hiddenSessionCwdPatterns");
    std::vector<std::string> pins;
    store.cardSets().organization.pinnedSessionKeys = [&] { return pins; };
    // Each card has a key of its own here, so pinning "key:secret" reaches just one card.
    store.cardSets().organization.pinKeys = [](const AppState::Sessions& sessions) {
        std::map<std::string, std::string> keys;
        for (const auto& [id, session] : sessions) keys[id] = "key:" + id;
        return keys;
    };
    std::set<std::string> live;
    store.creatureSeats.prune = [&](const std::set<std::string>& ids) { live = ids; };
    const TorvelClock& clock = store.statusEngine().clock();
    // Builds a new card and puts it in whole, replacing a card of the same id. Its last activity
    // equals the time it entered its status, so one number sets its age.
    const auto put = [&](const std::string& id, AgentActivity status, double secondsAgo, const std::string& source) {
        SessionSnapshot card(fixture.now, clock);
        card.status = status;
        card.source = source;
        card.enteredBucketAt = addingSeconds(fixture.now, -secondsAgo);
        card.lastActivity = card.enteredBucketAt;
        store.putSession(id, std::move(card));
    };
    // One card written on its own, as a topic's write is.
    const auto write = [&](const std::string& id, const std::function<void(SessionSnapshot&)>& change) {
        // The pointer is null when there is no such card. The assertion then leaves only this
        // lambda, not the test, but it keeps the change from being applied to nothing.
        SessionSnapshot* card = store.writableSession(id);
        ASSERT_NE(card, nullptr) << id;
        change(*card);
    };
    const std::optional<LimitStall> stall =
        LimitStall::make("rate_limit", "limit hit", std::nullopt, fixture.now, LimitStall::Source::transcript);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another: each starts from the cards the one before left, and a later
    // step may rely on a card an earlier one added. Inserting or moving a step changes what all
    // later ones test.
    const std::vector<Step> steps = {
        {"the first cards",
         [&] {
             put("ask", AgentActivity::needsInput, 40, "codex");
             put("flare", AgentActivity::finishedFlare, 1, "gemini");
             put("rest", AgentActivity::idle, 20, "cursor");
         }},
        {"a card comes",
         [&] {
             put("work", AgentActivity::working, 2, "claude");
             write("work", [&](SessionSnapshot& card) { card.limitStall = stall; });
         }},
        {"a status changes", [&] { write("ask", [](SessionSnapshot& card) { card.status = AgentActivity::working; }); }},
        {"a reminder rings", [&] { write("rest", [&](SessionSnapshot& card) { card.reminderFiredAt = fixture.now; }); }},
        {"a card is archived", [&] { write("rest", [](SessionSnapshot& card) { card.archived = true; }); }},
        {"and unarchived", [&] { write("rest", [](SessionSnapshot& card) { card.archived = false; }); }},
        {"a card asks the user", [&] { write("flare", [](SessionSnapshot& card) { card.status = AgentActivity::needsInput; }); }},
        {"a working card is hidden", [] {}},
        {"and shown again", [] {}},
        {"a card in a hidden folder",
         [&] {
             put("secret", AgentActivity::working, 60, "codex");
             write("secret", [](SessionSnapshot& card) { card.cwd = "/work/secret"; });
         }},
        {"its pin shows it", [&] { pins = {"key:secret"}; }},
        {"unpinned", [&] { pins.clear(); }},
        {"a stall ends", [&] { write("work", [](SessionSnapshot& card) { card.limitStall.reset(); }); }},
        {"a new flare", [&] { put("late", AgentActivity::finishedFlare, 0, "claude"); }},
        {"a card is gone", [&] { removeCard("ask"); }},
        {"every card is written",
         [&] {
             // Goes through the map that can be written, so the store cannot tell which cards
             // changed and has to treat all of them as moved.
             for (auto& [id, card] : store.sessions()) card.status = AgentActivity::workingBackground;
         }},
        {"more cards move than are remembered",
         [&] {
             // The loop includes the capacity itself, so it writes one card more than the store
             // can remember. That forces the case where the list of recent changes no longer
             // suffices.
             for (std::size_t index = 0; index <= CardRevisions::recentCapacity; ++index) {
                 // Ages run from 0 to 6 seconds and so fall on both sides of the five-second
                 // window. After the later advance by 4 seconds, only flares of age 0 are still
                 // inside it; after 10 more, none are.
                 put("many-" + std::to_string(index), index % 3 == 0 ? AgentActivity::finishedFlare : AgentActivity::needsInput,
                     static_cast<double>(index % 7), index % 2 == 0 ? "codex" : "claude");
             }
         }},
        {"then one of them", [&] { write("many-3", [](SessionSnapshot& card) { card.status = AgentActivity::idle; }); }},
        {"time passes out of the window", [&] { fixture.advance(4); }},
        {"and further", [&] { fixture.advance(10); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Two steps have an empty change because hiding is done here, by the step's name. Renaming
        // that step without this line would leave the card shown.
        fixture.hidden = std::string_view(step.name) == "a working card is hidden" ? std::set<std::string>{"work"}
                                                                                    : std::set<std::string>{};
        // Switched on before every refresh, as the refresh only ever has to switch it off here.
        // Its state afterwards then says whether some card still waits on its limit.
        store.setLimitFilterActive(true);
        refresh();

        // The hidden ids come from the store, with the folder rule and the pins already applied.
        // The walk below checks what follows from this set, not the set itself.
        const std::set<std::string> hidden = store.cardIdSets().hiddenSessionIds();
        AppState::Sessions shown;
        std::set<std::string> finishing;
        std::set<std::string> all;
        bool reminderStands = false;
        bool stalled = false;
        // Works the values out again from the cards alone. Hidden cards are left out of the
        // summary, but they count for the finishing set, the reminder mark, the stall and the live
        // ids.
        for (const auto& [id, card] : store.sessionMap()) {
            all.insert(id);
            if (!hidden.contains(id)) shown.emplace(id, card);
            // The same strict bound as in the flare test above: an age of exactly five seconds is
            // out.
            if (card.status == AgentActivity::finishedFlare && !card.flareSuppressed &&
                secondsBetween(card.enteredBucketAt, fixture.now) < 5) {
                finishing.insert(id);
            }
            reminderStands = reminderStands || (card.reminderHasRung() && !card.archived);
            // A stall counts only while nothing more pressing covers it: a failure, a request for
            // input or a rung reminder each take its place.
            stalled = stalled || (card.limitStall && !card.failure && card.status != AgentActivity::needsInput &&
                                  !card.reminderHasRung());
        }
        const SessionSummary summary = deriveSessionSummary(shown);
        EXPECT_EQ(store.status(), summary.status);
        EXPECT_EQ(store.primarySource(), summary.primarySource);
        EXPECT_EQ(store.activeSessionCount(), summary.activeSessionCount);
        EXPECT_EQ(store.totalSessionCount(), summary.totalSessionCount);
        // Counts the shown cards on the plate and keeps the earliest arrival. With none, the count
        // is 0 and the arrival stays empty, and the store's facts must match that too.
        PinnedPillFacts pill;
        for (const std::string& id : panelPlateIds(shown)) {
            const TimePoint arrived = plateArrivalReference(shown.at(id));
            ++pill.count;
            if (!pill.oldestArrival || arrived < *pill.oldestArrival) pill.oldestArrival = arrived;
        }
        EXPECT_EQ(store.pinnedPillFacts(), pill);
        EXPECT_EQ(store.focusFinishingSessionIds(), finishing);
        EXPECT_EQ(store.firedReminderStands(), reminderStands);
        EXPECT_EQ(store.limitFilterActive(), stalled);
        // The seats are given every card, hidden ones included, or a hidden card would lose its
        // seat.
        EXPECT_EQ(live, all);
    }
}

} // namespace
} // namespace torvel
