/*
 * Drives a real application store from outside and checks what comes back: signals, cards, queues,
 * surface, sounds, hook replies and the saved file. Hook events and asks go in through the
 * handlers, while the `driver...` callbacks and side effects are also called directly to test one
 * decision at a time. The fixture gives the clock, sound list, hidden set and reply log, so a test
 * arranges state there and reads results there. Order matters in many tests: a queue entry, the
 * active card and the engaged prompt are set before the call that reads them. The debounced save
 * and deferred announcements need real event loop time, which the fixture's settable clock does
 * not move.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelTests/Claude/ClaudeChildProcessFactsTable.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Store/Asks/ShownAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/SessionListModel.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopFor;
using testing::ClaudeChildProcessTable;
using testing::TemporaryFolder;

// Counts the emissions of one of the store's signals.
template <typename Signal>
class Announcements {
public:
    // The lambda holds this object's address and the connection names no receiver, so it is not
    // cut when the counter goes away. Keep a counter in place, uncopied, for as long as the store
    // may still emit the signal.
    Announcements(AppState& store, Signal signal) {
        QObject::connect(&store, signal, [this] { ++count; });
    }
    // Counting starts at construction, so a counter made after the set-up does not see the signals
    // the set-up caused.
    int count = 0;
};

// Gives each test its own store with nothing carried over from the test before, plus builders for
// requests that can be pushed straight on to a queue without going through the intake handlers.
class AppStateTest : public ::testing::Test {
protected:
    // Must stay declared before `store`: members are initialised in order, and the reference below
    // is taken from this object.
    AppStateTestStore fixture;
    // Refers into the fixture, so it dangles once a test calls `fixture.endStore()`.
    AppState& store = fixture.appState();

    // Inherits the fixture's defaults: without a "session_id" the event belongs to "s1", and an
    // explicit null gives an event with no session at all.
    HookEvent event(const std::string& name, JSON fields = JSON::object()) {
        return AppStateTestStore::event(name, std::move(fields));
    }

    // The prompt id is also the key of the reply slot, so `fixture.replies().at(promptId)` holds
    // what this request's hook was answered.
    PermissionRequest permission(const std::string& sessionId, const std::string& promptId) {
        return PermissionRequest{event("PermissionRequest", {{"session_id", sessionId}}), fixture.slot(promptId),
                                 promptId, true, false, std::nullopt};
    }

    // `fromPermission` marks a question that arrived as a permission request. It decides which
    // body the waiting hook gets when the question is abandoned, so tests of replies must set it
    // on purpose.
    QuestionRequest question(const std::string& sessionId, const std::string& promptId, bool fromPermission = false) {
        return QuestionRequest{event("Notification", {{"session_id", sessionId}}),
                               QuestionPayload("Go on?", std::nullopt, std::nullopt, std::nullopt, false),
                               QuestionResolution::hook(fixture.slot(promptId)),
                               promptId,
                               fromPermission,
                               std::nullopt};
    }
};

// ===== Observation

TEST_F(AppStateTest, comparableValuesAnnounceOnlyRealChanges) {
    // One counter for each signal, all connected before the first assignment, so a signal sent on
    // the wrong property would show up as well.
    Announcements active(store, &AppState::activeSessionIdChanged);
    Announcements engaged(store, &AppState::engagedPromptIdChanged);
    Announcements surface(store, &AppState::surfaceChanged);

    // The first call changes the value and is announced, the second finds it equal and is not. The
    // two surfaces below are separate objects, so the comparison has to be by content.
    store.setActiveSessionId("s1");
    store.setActiveSessionId("s1");
    store.setEngagedPromptId("p1");
    store.setEngagedPromptId("p1");
    store.setSurface(IslandSurface::sessionList());
    store.setSurface(IslandSurface::sessionList());

    EXPECT_EQ(active.count, 1);
    EXPECT_EQ(engaged.count, 1);
    EXPECT_EQ(surface.count, 1);
}

// Unlike the values above, the card map is not compared with its old content: putting an empty map
// over an empty one is announced both times. Listeners must therefore not take the signal as proof
// of a difference.
TEST_F(AppStateTest, everyAssignmentOfTheCardsAnnounces) {
    Announcements sessions(store, &AppState::sessionsChanged);
    store.setSessions({});
    store.setSessions({});
    EXPECT_EQ(sessions.count, 2);
}

// No event loop runs here, so the count of 1 shows that the signal is sent inside `handleEvent`,
// and that the several changes one event makes are gathered into a single signal.
TEST_F(AppStateTest, anEventAnnouncesItsChangesOnceBeforeItReturns) {
    Announcements sessions(store, &AppState::sessionsChanged);
    store.handleEvent(event("UserPromptSubmit", {{"prompt", "fix the build"}}));
    EXPECT_EQ(sessions.count, 1);
    EXPECT_TRUE(store.sessionMap().contains("s1"));
}

// Outside an event there is no closing step to announce the change, so the signal waits for the
// loop. Code that calls a driver operation cannot rely on listeners having run when it returns.
TEST_F(AppStateTest, aDriverOperationCalledDirectlyIsAnnouncedOnTheNextLoopTurn) {
    fixture.addCard("s1");
    // Adding the card has its own announcement. The loop runs first so that a pending one is
    // delivered before the counter exists and is not mistaken for the toggle's.
    runEventLoopFor(0.05);
    Announcements sessions(store, &AppState::sessionsChanged);
    EXPECT_TRUE(store.toggleCardDone("s1"));
    EXPECT_EQ(sessions.count, 0);
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return sessions.count > 0; }));
    // The wait above ends at the first signal. This extra time gives a second one the chance to
    // arrive and fail the count.
    runEventLoopFor(0.05);
    EXPECT_EQ(sessions.count, 1);
}

TEST_F(AppStateTest, cardListFollowsTheCards) {
    // The model is fetched before the first event, so both cards reach a list that is already
    // being watched.
    SessionListModel& list = *store.sessionList();
    int resets = 0;
    int inserted = 0;
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    // Two cards but one reset and one insert: the first card comes with the reset, the second as a
    // row. A reset for every card would make a bound view rebuild all its rows.
    store.handleEvent(event("UserPromptSubmit", {{"prompt", "go"}, {"cwd", "/srv/app"}}));
    store.handleEvent(event("UserPromptSubmit", {{"session_id", "s2"}, {"prompt", "go"}, {"_source", "gemini"}}));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(resets, 1) << "the list's first look reads every card";
    EXPECT_EQ(inserted, 1) << "a card that came after is a row of its own";
    const QModelIndex second = list.index(1);
    EXPECT_EQ(list.data(second, SessionListModel::idRole).toString(), "s2");
    EXPECT_EQ(list.data(second, SessionListModel::statusRole).toString(), "working");
    EXPECT_EQ(list.data(second, SessionListModel::sourceRole).toString(), "gemini");
    EXPECT_EQ(list.data(list.index(0), SessionListModel::titleRole).toString(), "s1") << "a bare folder name gives way to the id";

    // Connected only now, so refreshes from the two events that made the cards are not counted. At
    // least one is asked for rather than exactly one, since a single event may refresh rows more
    // than once.
    int rows = 0;
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&] { ++rows; });
    store.handleEvent(event("Stop", {{"session_id", "s2"}}));
    EXPECT_EQ(resets, 1) << "the same cards refresh their rows";
    EXPECT_EQ(inserted, 1);
    EXPECT_GE(rows, 1);
}

// The card handed out for writing is the map's own entry of that id after any change of the map,
// however the last lookup went.
TEST_F(AppStateTest, aCardHandedOutForWritingIsTheMapsOwnAfterEveryChangeOfTheMap) {
    // A named change of the map; the name goes into the failure trace, because the steps share one
    // set of checks.
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const auto fresh = [&] { return SessionSnapshot(fixture.now, store.statusEngine().clock()); };
    // The steps build on each other, so their order matters. From {s1} the map goes to {s1, s2},
    // {s2}, {s1, s2}, {s1, s3}, {s1}, empty and {s1} again. "s1" leaves and returns as a new
    // object, which an address remembered from before would miss.
    const Step steps[] = {
        {"a card came", [&] { store.putSession("s2", fresh()); }},
        {"the looked-up card went", [&] { store.sessions().erase("s1"); }},
        {"it came back", [&] { store.putSession("s1", fresh()); }},
        {"the map was replaced", [&] {
             // The new map has an "s1" too, but as another entry. A lookup kept by id alone would
             // look right here and still point into the map that was replaced.
             AppState::Sessions cards;
             cards.emplace("s1", fresh());
             cards.emplace("s3", fresh());
             store.setSessions(std::move(cards));
         }},
        {"another card went", [&] { store.sessions().erase("s3"); }},
        {"every card went", [&] { store.setSessions({}); }},
        {"a card came to the empty map", [&] { store.putSession("s1", fresh()); }},
    };
    // The first step assumes exactly this one card.
    fixture.addCard("s1");
    for (const Step& step : steps) {
        // Names the step in each failure below, which would otherwise show only the card's id.
        SCOPED_TRACE(step.name);
        // Every id is looked up before the change, "s1" last, so the change follows a kept lookup.
        for (const char* id : {"s3", "s2", "s1"}) (void)store.writableSession(id);
        // Runs right after the lookup of "s1", so a remembered result for that card is at its most
        // likely to be stale.
        step.change();
        for (const char* id : {"s3", "s2", "s1"}) {
            const auto card = store.sessionMap().find(id);
            // Read from the map itself before the store is asked. A missing card must give null,
            // and a lookup that made a card would fail here, since the expected value was settled
            // first.
            const SessionSnapshot* expected = card == store.sessionMap().end() ? nullptr : &card->second;
            // Compares addresses, not contents: an equal copy would fail, because writes to it
            // would never reach the map.
            EXPECT_EQ(static_cast<const SessionSnapshot*>(store.writableSession(id)), expected) << id;
            EXPECT_EQ(static_cast<const SessionSnapshot*>(store.writableSession(id)), expected) << id << ", asked again";
        }
    }
}

// ===== Event intake and driver callbacks

TEST_F(AppStateTest, providerIdentityIsRepairedOnlyByTheEventsOwnTranscript) {
    // `expectedStamp` uses "nil" for a card that ends without a stamp, so the table can hold plain
    // strings.
    struct Case {
        const char* name;
        std::optional<std::string> stamped;
        std::string source;
        std::optional<std::string> remoteHost;
        std::string transcript;
        std::string expectedStamp;
    };
    // Only the first row repairs the stamp. Each other row changes one condition: the transcript
    // is named after another id, lacks the ".jsonl" ending, the card had no stamp to contradict,
    // its source is not "claude", or it lives on a remote host.
    const std::vector<Case> cases = {
        {"own transcript", "old", "claude", std::nullopt, "/p/s1.jsonl", "s1"},
        {"another id's transcript", "old", "claude", std::nullopt, "/p/other.jsonl", "old"},
        {"transcript without the suffix", "old", "claude", std::nullopt, "/p/s1", "old"},
        {"no stamp", std::nullopt, "claude", std::nullopt, "/p/s1.jsonl", "nil"},
        {"not Claude Code", "old", "codex", std::nullopt, "/p/s1.jsonl", "old"},
        {"remote card", "old", "claude", "host", "/p/s1.jsonl", "old"},
    };
    for (const Case& each : cases) {
        // Replaces the "s1" of the previous row with a fresh card, so a repaired stamp or path
        // cannot leak into the next row.
        SessionSnapshot& card = fixture.addCard("s1");
        card.providerSessionId = each.stamped;
        card.source = each.source;
        card.remoteHostId = each.remoteHost;
        card.transcriptPath = "/p/old.jsonl";
        // The event carries session "s1" by default, and it is this id that the transcript's file
        // name has to match.
        store.repairProviderIdentityIfContradicted(event("PreToolUse", {{"transcript_path", each.transcript}}));
        EXPECT_EQ(store.sessionMap().at("s1").providerSessionId.value_or("nil"), each.expectedStamp) << each.name;
        // A repair moves the transcript path along with the stamp; otherwise the card would name
        // one session and read another's file.
        if (each.expectedStamp == "s1") {
            EXPECT_EQ(store.sessionMap().at("s1").transcriptPath, each.transcript);
        }
    }
    // Asks only that something was logged over the whole table, not which row logged it.
    EXPECT_EQ(fixture.environment.logSink->lines().size() > 0, true);
}

// The round's end is judged from the status the card still has when `driverEventDone` runs, so
// each row sets the status first and then reports the "Stop".
TEST_F(AppStateTest, roundCompleteSoundPlaysOnlyAtAHumanRoundEdgeOfAShownCard) {
    struct Case {
        const char* name;
        AgentActivity status;
        bool human;
        bool hidden;
        bool folded;
        bool plays;
    };
    // Only the second row plays. The hidden and folded rows have a status other than idle and a
    // turn started by a human, so their silence comes from the hidden set and from the
    // `_folded_child` field alone.
    const std::vector<Case> cases = {
        {"stop that left the card idle", AgentActivity::idle, true, false, false, false},
        {"stop with background work", AgentActivity::workingBackground, true, false, false, true},
        {"machine-woken turn", AgentActivity::workingBackground, false, false, false, false},
        {"hidden card", AgentActivity::working, true, true, false, false},
        {"folded child's stop", AgentActivity::working, true, false, true, false},
    };
    for (const Case& each : cases) {
        // Each row must start from an empty list, or the one sound that plays would be counted
        // again in the rows after it.
        fixture.sounds.clear();
        SessionSnapshot& card = fixture.addCard("s1");
        card.status = each.status;
        card.turnStartedByHuman = each.human;
        fixture.hidden = each.hidden ? std::set<std::string>{"s1"} : std::set<std::string>{};
        JSON fields = JSON::object();
        if (each.folded) fields["_folded_child"] = true;
        store.driverEventDone(event("Stop", fields), "s1", "Stop");
        // Counts this one sound by name, so other sounds of a "Stop" do not disturb the result. A
        // sound played twice gives 2 and also fails the row that expects it.
        const bool played = std::count(fixture.sounds.begin(), fixture.sounds.end(), "Torvel.RoundComplete") == 1;
        EXPECT_EQ(played, each.plays) << each.name;
    }
}

// Holds nest. With two holds and three requests, the first release leaves one hold and runs
// nothing; the second brings it to none and runs one refresh for all three. Each hold therefore
// needs its own release, or the refresh stays pending.
TEST_F(AppStateTest, heldRefreshRunsOnceAtTheOutermostRelease) {
    const std::int64_t before = store.derivedStateRefreshCount();
    store.holdDerivedRefresh();
    store.holdDerivedRefresh();
    store.driverRefresh();
    store.driverRefresh();
    store.driverRefresh();
    store.releaseDerivedRefresh();
    EXPECT_EQ(store.derivedStateRefreshCount(), before);
    store.releaseDerivedRefresh();
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 1);

    // Releasing is not a request in itself: only a refresh asked for during the hold makes the
    // release run one.
    store.holdDerivedRefresh();
    store.releaseDerivedRefresh();
    EXPECT_EQ(store.derivedStateRefreshCount(), before + 1) << "a batch without a request runs none";
}

TEST_F(AppStateTest, removingACardForgetsItsMarksButKeepsDraftsOfACardMintedAgain) {
    fixture.addCard("s1");
    fixture.addCard("s2");
    // The queue is what ties prompt ids to sessions: "q1" belongs to "s1" and "q2" to "s2", which
    // is how forgetting one card can drop only its own dismissal.
    store.questionQueue().push_back(question("s1", "q1"));
    store.questionQueue().push_back(question("s2", "q2"));
    store.setDismissedQuestionPromptIds({"q1", "q2"});
    // "s1" is listed twice on purpose: the removal has to take out every entry, not just the first
    // it finds.
    store.completions().setCompletionQueue({"s1", "s2", "s1"});
    store.setActiveSessionId("s1");
    // The draft is saved under the prompt id but bound to a session, so it can be matched to the
    // card and outlive a card that returns.
    store.promptDrafts().bind("q1", {"s1", "question", "legacy"});
    store.promptDrafts().save(PromptDraft{"half an answer", {}, 0}, "q1");

    // The card is back under its id (a new event minted it again) before the removal ends.
    store.driverSessionRemoved("s1");
    EXPECT_EQ(store.dismissedQuestionPromptIds(), std::set<std::string>{"q2"});
    EXPECT_EQ(store.completions().completionQueue(), std::vector<std::string>{"s2"});
    EXPECT_TRUE(store.promptDrafts().draft("q1")) << "a card with that id still exists";

    // This time the card has really left the map when the callback runs. The draft goes with it,
    // and the focus, which was on "s1", ends on the one card that remains.
    AppState::Sessions cards = store.sessionMap();
    cards.erase("s1");
    store.setSessions(cards);
    store.driverSessionRemoved("s1");
    EXPECT_FALSE(store.promptDrafts().draft("q1"));
    EXPECT_EQ(store.activeSessionId(), "s2");
}

TEST_F(AppStateTest, spareAgentViewEventMakesNoCardButQuestionsAreStillProjected) {
    // Counts projections and ignores everything else. It claims no session, so the event takes the
    // store's ordinary path.
    struct CountingController : CodexCLIQuestionsController {
        int projections = 0;
        void projectPendingQuestions() override { ++projections; }
        void submit(const QuestionResolution::Answers&, const std::string&) override {}
        void returnToCodex(const std::string&) override {}
        void abandon(const std::string&) override {}
        bool ownsSession(const std::string&) const override { return false; }
        void receiveRolloutEvents(const std::vector<CodexQuestionLifecycleEvent>&, const std::string&, bool,
                                  const std::optional<std::string>&) override {}
    } controller;
    // The service holds a bare pointer to a local object, which is why the test sets it back to
    // null before that object ends; the store lives longer.
    store.services().codexCLIQuestionsController = &controller;
    fixture.addCard("other");
    const SessionSnapshot before = store.sessionMap().at("other");
    // An agent-view spare nobody typed into: registered as a spare, its process a spare-born job.
    const TemporaryFolder profile;
    // Three places have to agree for the process to count as a spare: the pid in this record, the
    // key in the process table and the event's `_ppid`, all 4242.
    profile.write("sessions/spare.json", R"({"pid":4242,"sessionId":"spare","spare":true})");
    ClaudeChildProcessTable table;
    table.processes[4242] = {1, timePointFromSecondsSince1970(1'700'000'000), std::vector<std::string>{"claude"},
                             std::map<std::string, std::string>{{"CLAUDE_CODE_SESSION_KIND", "bg"},
                                                                {"CLAUDE_BG_SOURCE", "spare"}}};
    // Replaces the process lookup with the table, so the result does not depend on what runs under
    // that pid on the machine.
    store.claudeAgentListCards().claudeChildProcessFacts = torvel::testing::claudeChildProcessFacts(table);

    store.handleEvent(event("SessionStart", {{"session_id", "spare"}, {"_ppid", 4242}, {"_claude_config_dir", profile.path()}}));
    EXPECT_FALSE(store.sessionMap().contains("spare"));
    EXPECT_EQ(store.sessionMap().size(), 1u);
    // Dropping the event makes no card, but the projection must still run once, or pending
    // questions would wait for the next event that does make one.
    EXPECT_EQ(controller.projections, 1);
    store.services().codexCLIQuestionsController = nullptr;
}

// A prompt is protected either by being the engaged one or by a draft with content; one of the two
// is enough.
TEST_F(AppStateTest, engagementAndNonEmptyDraftsProtectAPrompt) {
    store.promptDrafts().bind("p1", {"s1", "question", "legacy"});
    EXPECT_FALSE(store.isPromptEngaged("p1"));
    store.promptDrafts().save(PromptDraft{"  \n", {}, 2}, "p1");
    EXPECT_FALSE(store.isPromptEngaged("p1")) << "white space only is an empty draft";
    // A draft without text still counts when an option has been answered, so emptiness cannot be
    // judged by the text alone.
    store.promptDrafts().save(PromptDraft{"", {{"0", "yes"}}, 0}, "p1");
    EXPECT_TRUE(store.isPromptEngaged("p1"));
    // "p2" has no draft, so this protection comes from the engagement only.
    store.setEngagedPromptId("p2");
    EXPECT_TRUE(store.isPromptEngaged("p2"));

    store.setDismissedQuestionPromptIds({"p1"});
    // Ending a prompt clears its marks in all three places. "p1" loses its protection and its
    // dismissal, while the engagement with "p2" stays until that prompt ends as well.
    store.driverPromptEnded("p1");
    EXPECT_FALSE(store.isPromptEngaged("p1"));
    EXPECT_TRUE(store.dismissedQuestionPromptIds().empty());
    store.driverPromptEnded("p2");
    EXPECT_FALSE(store.engagedPromptId());
}

TEST_F(AppStateTest, cursorEventsReadItsAutoRunModeOncePerCard) {
    int reads = 0;
    // Replaces the real detection, and must be set before the first event, since the read happens
    // while the event is handled.
    store.detectCursorYoloMode = [&] {
        ++reads;
        return true;
    };
    store.handleEvent(event("UserPromptSubmit", {{"prompt", "go"}, {"_source", "cursor"}}));
    store.handleEvent(event("PreToolUse", {{"tool_name", "Bash"}, {"_source", "cursor"}}));
    store.handleEvent(event("UserPromptSubmit", {{"session_id", "s2"}, {"prompt", "go"}}));
    // Two cursor events on "s1" cost one read, and the event of "s2", which names no cursor
    // source, costs none. The unset value on "s2" means the mode was never looked up, which is not
    // the same as false.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(store.sessionMap().at("s1").isYoloMode, true);
    EXPECT_EQ(store.sessionMap().at("s2").isYoloMode, std::nullopt);
}

// ===== Side effects

TEST_F(AppStateTest, soundsOfHiddenCardsStaySilentButDecisionsAreHeard) {
    fixture.addCard("hidden");
    fixture.hidden = {"hidden"};
    struct Case {
        std::string sound;
        std::string card;
        bool plays;
    };
    // Neither "visible" nor "no-such-card" is in the map. The first row is thus silent because of
    // the sound itself, which belongs to the round's end and not to this effect, and the last
    // shows that a missing card does not count as hidden. "PermissionRequest" is heard even from a
    // hidden card, as someone waits for the decision.
    const std::vector<Case> cases = {
        {"Torvel.RoundComplete", "visible", false},
        {"PermissionRequest", "hidden", true},
        {"Stop", "hidden", false},
        {"Stop", "no-such-card", true},
    };
    for (const Case& each : cases) {
        fixture.sounds.clear();
        store.executeEffect(SideEffect::playSound(each.sound), each.card);
        EXPECT_EQ(!fixture.sounds.empty(), each.plays) << each.sound << " on " << each.card;
    }
}

TEST_F(AppStateTest, completionIsQueuedOnlyWhenEarnedAndShown) {
    // An approval card occupies the surface throughout, so an earned completion can be observed
    // waiting in the queue.
    store.setSurface(IslandSurface::approvalCard("busy"));
    struct Case {
        const char* name;
        AgentActivity status;
        bool suppressed;
        std::string source;
        bool hidden;
        bool queued;
    };
    // Rows two and three differ only in the source: a suppressed flare queues nothing for "claude"
    // but is still queued for the desktop app. The last row has a valid flare and fails on
    // visibility alone.
    const std::vector<Case> cases = {
        {"finished flare", AgentActivity::finishedFlare, false, "claude", false, true},
        {"suppressed flare", AgentActivity::finishedFlare, true, "claude", false, false},
        {"suppressed flare of a clean desktop-app end", AgentActivity::finishedFlare, true, "google-antigravity",
         false, true},
        {"idle card", AgentActivity::idle, false, "claude", false, false},
        {"hidden card", AgentActivity::finishedFlare, false, "claude", true, false},
    };
    for (const Case& each : cases) {
        // Emptied for each row, so the size after the effect is this row's own result, 0 or 1.
        store.completions().setCompletionQueue({});
        SessionSnapshot& card = fixture.addCard("s1");
        card.status = each.status;
        card.flareSuppressed = each.suppressed;
        card.source = each.source;
        fixture.hidden = each.hidden ? std::set<std::string>{"s1"} : std::set<std::string>{};
        store.executeEffect(SideEffect::enqueueCompletion("s1"), "s1");
        EXPECT_EQ(store.completions().completionQueue().size(), each.queued ? 1u : 0u) << each.name;
    }
    store.executeEffect(SideEffect::enqueueCompletion("gone"), "gone");
    EXPECT_TRUE(store.completions().completionQueue().empty()) << "a card that is gone queues nothing";
}

TEST_F(AppStateTest, focusMovesOnlyWhenTheIslandMayChange) {
    fixture.addCard("s1");
    // The queued question, the surface, the active card and the engaged prompt all point at "q1"
    // of "s1". Together they make the state in which the user counts as busy.
    store.questionQueue().push_back(question("s1", "q1"));
    store.setSurface(IslandSurface::questionCard("s1"));
    store.setActiveSessionId("s1");
    store.setEngagedPromptId("q1");

    // The effect is dropped, not postponed: it has to be executed again below to take hold.
    store.executeEffect(SideEffect::setActiveSession(std::nullopt), "s1");
    EXPECT_EQ(store.activeSessionId(), "s1") << "the user is busy with the question on screen";

    // Only the engagement is lifted and the question card is still on the surface, so it is the
    // engagement that kept the focus in place.
    store.setEngagedPromptId(std::nullopt);
    store.executeEffect(SideEffect::setActiveSession(std::nullopt), "s1");
    EXPECT_EQ(store.activeSessionId(), std::nullopt);

    fixture.hidden = {"s1"};
    store.executeEffect(SideEffect::setActiveSession("s1"), "s1");
    EXPECT_EQ(store.activeSessionId(), std::nullopt) << "a hidden card never takes the focus";
}

// ===== Ask bookkeeping

TEST_F(AppStateTest, abandoningAQuestionAnswersItsOwnChannel) {
    // The two requests differ only in the flag for permission origin and in their prompt id;
    // session and reason are the same, so different replies can come only from the flag.
    const QuestionRequest fromPermission = question("s1", "ask", true);
    const QuestionRequest plain = question("s1", "plain");
    store.abandonQuestion(fromPermission, "s1", "peer-disconnect");
    store.abandonQuestion(plain, "s1", "peer-disconnect");

    EXPECT_EQ(fixture.replies().at("ask"), std::vector<std::string>{StatusReplies::deny()});
    // Pins the length of the denial, so an accidental change of the body is noticed even though
    // the line above compares it with its own source.
    EXPECT_EQ(StatusReplies::deny().size(), 91u);
    EXPECT_EQ(fixture.replies().at("plain"), std::vector<std::string>{"{}"});
    const std::vector<LogLine> lines = fixture.environment.logSink->lines();
    // Searches all lines for the exact text, since abandoning may log other things too. Only the
    // permission-born question is a denial, and the line names the reason it was abandoned.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.category == "AppState" &&
               line.message == "⚠️ permission deny reason=drainQuestions(peer-disconnect) session=s1 tool=AskUserQuestion";
    }));

    // Starts with a value on purpose. If it began empty, a callback that never ran would look the
    // same as one called with no answer.
    std::optional<QuestionResolution::Answers> appServerAnswer = QuestionResolution::Answers{{"x", {"y"}}};
    const QuestionRequest appServer{event("Notification"), QuestionPayload("Go on?", std::nullopt, std::nullopt, std::nullopt, false),
                                    QuestionResolution::codexAppServer(
                                        [&](std::optional<QuestionResolution::Answers> answers) {
                                            appServerAnswer = std::move(answers);
                                        }),
                                    "app", false, std::nullopt};
    store.abandonQuestion(appServer, "s1", "drain");
    EXPECT_EQ(appServerAnswer, std::nullopt);
}

TEST_F(AppStateTest, firstPermissionOverTheOpenListFocusesButLeavesTheList) {
    fixture.addCard("s1");
    store.setSurface(IslandSurface::sessionList());
    // The permission queue is empty here: the callback works from the session id it is given. Over
    // the user's list it moves the focus and plays the sound but leaves the surface alone.
    store.driverFirstAskQueued(PromptKind::permission, "s1", event("PermissionRequest"));
    EXPECT_EQ(store.activeSessionId(), "s1");
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"PermissionRequest"});

    // The same call with the island closed opens the card, so the open list was the only thing
    // that held it back.
    store.setSurface(IslandSurface::collapsed());
    store.driverFirstAskQueued(PromptKind::permission, "s1", event("PermissionRequest"));
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s1"));
}

// The launch peek is the app's own glance, not the user's list: an ask that comes while it shows
// opens at once, and the peek's fold then leaves the ask's card standing.
TEST_F(AppStateTest, anAskDuringTheLaunchPeekOpensAtOnceAndThePeekLeavesItStanding) {
    fixture.addCard("s1");
    fixture.addCard("s2");
    // The peek shows the same surface value as the user's list, so the surface alone cannot tell
    // them apart; `listHoldsAsksBack` can.
    store.surfaceRules().openLaunchPeek();
    ASSERT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_FALSE(store.surfaceRules().listHoldsAsksBack());
    store.driverFirstAskQueued(PromptKind::permission, "s1", event("PermissionRequest"));
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s1"));
    // The fold may close only what the peek itself opened. By now the surface is an approval card,
    // so a fold that collapsed without looking would hide an ask.
    store.surfaceRules().foldLaunchPeek();
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s1"));

    // A question over the peek opens too, and is not held back as over the user's list.
    store.setSurface(IslandSurface::collapsed());
    store.surfaceRules().openLaunchPeek();
    // The question is queued before the callback, unlike the permission above, and belongs to
    // "s2", so the card that opens cannot be a leftover of "s1".
    store.questionQueue().push_back(question("s2", "q2"));
    store.driverFirstAskQueued(PromptKind::question, "s2", event("Notification", {{"session_id", "s2"}}));
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("s2"));
    EXPECT_TRUE(store.surfaceRules().deferredQuestionPromptIds().empty());

    // Once the user has the list (any assignment after the peek's own), it holds asks back again,
    // and the peek's fold no longer closes it.
    store.questionQueue().clear();
    // The question was removed first, so closing the island starts the next part with no question
    // waiting.
    store.setSurface(IslandSurface::collapsed());
    store.surfaceRules().openLaunchPeek();
    // This assigns the value the surface already has. No change is announced for it, yet it hands
    // the list to the user, so `setSurface` must not skip that step when the values are equal.
    store.setSurface(IslandSurface::sessionList());
    EXPECT_TRUE(store.surfaceRules().listHoldsAsksBack());
    store.driverFirstAskQueued(PromptKind::permission, "s1", event("PermissionRequest"));
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    store.surfaceRules().foldLaunchPeek();
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());

    // With nothing asked, the peek folds back to the closed island.
    store.setSurface(IslandSurface::collapsed());
    store.surfaceRules().openLaunchPeek();
    // The peek still owns the list and nothing replaced it, so here the fold does close the
    // island.
    store.surfaceRules().foldLaunchPeek();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(AppStateTest, firstQuestionBehindAnEngagedAskOnlyPlaysItsSound) {
    fixture.addCard("s1");
    fixture.addCard("s2");
    // Queue, surface, focus and engagement all name the permission of "s1", which makes it the ask
    // the user is working on.
    store.permissionQueue().push_back(permission("s1", "p1"));
    store.setSurface(IslandSurface::approvalCard("s1"));
    store.setActiveSessionId("s1");
    store.setEngagedPromptId("p1");
    store.questionQueue().push_back(question("s2", "q2"));

    // The question stays queued behind the permission; neither focus nor surface moves, and the
    // sound is the only sign of it. Questions share the "PermissionRequest" sound.
    store.driverFirstAskQueued(PromptKind::question, "s2", event("Notification", {{"session_id", "s2"}}));
    EXPECT_EQ(store.activeSessionId(), "s1");
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s1"));
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"PermissionRequest"});
}

// The callback runs with an empty permission queue. It closes the island only when an approval
// card is showing, since a question card does not depend on that queue.
TEST_F(AppStateTest, questionCardStaysWhenTheLastPermissionLeaves) {
    store.setSurface(IslandSurface::questionCard("s1"));
    store.driverPermissionHeadLeft();
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("s1"));
    store.setSurface(IslandSurface::approvalCard("s1"));
    store.driverPermissionHeadLeft();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(AppStateTest, questionOverTheOpenListWaitsAndOpensWhenTheListFolds) {
    // Reads the decisions in the order they were recorded, so `back()` is the latest one.
    const auto decisions = [&] {
        std::vector<std::string> seen;
        for (const auto& record : store.records().recentHoverGates()) seen.push_back(record.decision);
        return seen;
    };
    fixture.addCard("s1");
    store.questionQueue().push_back(question("s1", "q1"));
    store.setSurface(IslandSurface::sessionList());
    store.driverFirstAskQueued(PromptKind::question, "s1", event("Notification", {{"session_id", "s1"}}));
    // Reporting the same question twice must leave one record, so the store has to remember which
    // prompt ids it has already deferred.
    store.driverFirstAskQueued(PromptKind::question, "s1", event("Notification", {{"session_id", "s1"}}));
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_EQ(decisions(), std::vector<std::string>{"question-deferred-list-open"}) << "recorded once per question";

    // Closing the list replays the question within the assignment itself, so the surface read on
    // the next line is not the value just assigned.
    store.setSurface(IslandSurface::collapsed());
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("s1"));
    EXPECT_EQ(decisions().back(), "question-replayed-at-fold");

    // A deferred question whose gate has shut meanwhile is replayed quietly.
    store.setSurface(IslandSurface::sessionList());
    store.driverFirstAskQueued(PromptKind::question, "s1", event("Notification", {{"session_id", "s1"}}));
    // Switched off after the question was deferred and before the list folds. The setting is
    // therefore read at the replay, not remembered from the deferral, and the island stays closed.
    SettingsStore::defaults()->set(false, "autoOpenOnQuestion");
    store.setSurface(IslandSurface::collapsed());
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    EXPECT_EQ(decisions().back(), "question-replay-quiet");
}

// ===== Ask intake

TEST_F(AppStateTest, askWithoutSessionIdIsHeldUnderDefault) {
    // The null removes "session_id" from the payload, so the store has to choose a card id itself.
    const HookEvent ask = event("PermissionRequest", {{"session_id", nullptr}, {"tool_name", "Bash"}});
    store.handlePermissionRequest(ask, "conn:1", fixture.slot("conn:1"));
    ASSERT_EQ(store.permissions().size(), 1u);
    EXPECT_TRUE(store.sessionMap().contains("default"));
    // A hang-up has to arrive at the same fallback id as the intake did, or the held ask would
    // never be found and withdrawn.
    EXPECT_EQ(store.peerDisconnectSessionId(ask), "default");
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("default"));
    EXPECT_TRUE(store.permissions()[0].allowsPersistentApproval);
}

// An ask of another source is offered persistent approval, as the test above shows for Bash. This
// one names "codex" and a transcript that does not exist, and the offer is withheld while the ask
// itself is held as usual.
TEST_F(AppStateTest, codexAskOffersNoAlwaysAllowUntilItsRulesCanBeStored) {
    store.handlePermissionRequest(event("PermissionRequest", {{"_source", "codex"}, {"tool_name", "Bash"},
                                                              {"transcript_path", "/nowhere/r.jsonl"}}),
                                  "conn:1", fixture.slot("conn:1"));
    ASSERT_EQ(store.permissions().size(), 1u);
    EXPECT_FALSE(store.permissions()[0].allowsPersistentApproval);
}

TEST_F(AppStateTest, dismissingThePermissionPromptKeepsTheAskHeld) {
    // The count of refreshes shows that the call returned early, which the unchanged state alone
    // could not.
    const std::int64_t refreshes = store.derivedStateRefreshCount();
    store.dismissPermissionPrompt();
    EXPECT_EQ(store.derivedStateRefreshCount(), refreshes) << "an empty queue changes nothing";

    store.handlePermissionRequest(event("PermissionRequest", {{"tool_name", "Bash"}}), "conn:1", fixture.slot("c1"));
    ASSERT_EQ(store.surface(), IslandSurface::approvalCard("s1"));
    store.dismissPermissionPrompt();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    // The dismissal is kept by session, not by prompt, so it covers every ask that session has
    // waiting.
    EXPECT_EQ(store.dismissedPermissionSessionIds(), std::set<std::string>{"s1"});
    EXPECT_EQ(store.permissions().size(), 1u);
    EXPECT_TRUE(fixture.replies().empty()) << "the connection stays open";

    // A new ask of the same session lifts the dismissal for the whole session. The older "conn:1"
    // thus becomes visible again and, being first in the queue, is at index 0 ahead of "conn:2".
    store.handlePermissionRequest(event("PermissionRequest", {{"tool_name", "Write"}}), "conn:2", fixture.slot("c2"));
    EXPECT_TRUE(store.dismissedPermissionSessionIds().empty());
    EXPECT_EQ(store.shownAsks().nextVisiblePermissionIndex(), std::optional<std::size_t>(0));
}

// Dismissing closes the approval card it was shown on, not whatever happens to be open, so the
// list the user opened stays.
TEST_F(AppStateTest, dismissingOverTheOpenListLeavesTheList) {
    store.setSurface(IslandSurface::sessionList());
    store.handlePermissionRequest(event("PermissionRequest", {{"tool_name", "Bash"}}), "conn:1", fixture.slot("c1"));
    store.dismissPermissionPrompt();
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
}

TEST_F(AppStateTest, processLookupPrefersActiveThenEarliestRecentCards) {
    // Times are given as seconds before the fixture's now, so a larger `startedAgo` means an
    // earlier start.
    const auto card = [&](const std::string& id, AgentActivity status, double startedAgo, double activeAgo,
                          std::int32_t pid = 42) {
        SessionSnapshot& session = fixture.addCard(id);
        session.source = "opencode";
        session.status = status;
        session.cliPid = pid;
        session.startTime = addingSeconds(fixture.now, -startedAgo);
        session.lastActivity = addingSeconds(fixture.now, -activeAgo);
    };
    // Each card can lose for a different reason. "idle-early" started before the two busy ones but
    // is idle, "stale" started earlier still but was last active 301 s ago, and "other-pid" has
    // pid 7. `needsInput` counts as active, which leaves 50 s against 20 s, and the earlier start
    // wins.
    card("idle-early", AgentActivity::idle, 100, 10);
    card("working-late", AgentActivity::working, 50, 10);
    card("working-later", AgentActivity::needsInput, 20, 10);
    card("stale", AgentActivity::working, 500, 301);
    card("other-pid", AgentActivity::working, 900, 1, 7);

    EXPECT_EQ(store.findSessionId("opencode", 42, std::nullopt, false), "working-late");
    // The third argument leaves out one card, so the next best is returned.
    EXPECT_EQ(store.findSessionId("opencode", 42, "working-late", false), "working-later");
    EXPECT_EQ(store.findSessionId("claude", 42, std::nullopt, false), std::nullopt);
    // This number has the same low 32 bits as 42. Cutting it down to the card's 32-bit pid before
    // comparing would give a false match.
    EXPECT_EQ(store.findSessionId("opencode", 42 + (std::int64_t(1) << 32), std::nullopt, false), std::nullopt);

    AppState::Sessions cards = store.sessionMap();
    cards.erase("working-late");
    cards.erase("working-later");
    store.setSessions(cards);
    // With no active recent card left, an idle one is accepted, unless the last argument is true;
    // then there is no match at all.
    EXPECT_EQ(store.findSessionId("opencode", 42, std::nullopt, false), "idle-early");
    EXPECT_EQ(store.findSessionId("opencode", 42, std::nullopt, true), std::nullopt);

    // Moves the card from 301 s to exactly 300 s, so the limit itself is inside the window. The
    // idle card is erased next, leaving "stale" as the only candidate.
    store.sessions().at("stale").lastActivity = addingSeconds(fixture.now, -300);
    store.sessions().erase("idle-early");
    EXPECT_EQ(store.findSessionId("opencode", 42, std::nullopt, false), "stale") << "300 s is still recent";
}

// The second ask is held without taking the surface from the first. Answering the first then
// brings up the next one and moves the focus with it.
TEST_F(AppStateTest, secondSessionsAskWaitsBehindTheFirst) {
    store.handlePermissionRequest(event("PermissionRequest", {{"tool_name", "Bash"}}), "conn:1", fixture.slot("c1"));
    store.handlePermissionRequest(event("PermissionRequest", {{"session_id", "s2"}, {"tool_name", "Bash"}}),
                                  "conn:2", fixture.slot("c2"));
    ASSERT_EQ(store.permissions().size(), 2u);
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s1"));

    // The ask is chosen by prompt id, and its hook gets exactly one reply under its own key.
    store.approvePermission(false, "conn:1");
    EXPECT_EQ(fixture.replies().at("c1"), std::vector<std::string>{StatusReplies::allow()});
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s2"));
    EXPECT_EQ(store.activeSessionId(), "s2");
}

TEST_F(AppStateTest, asksHangingUpTogetherAreWithdrawnInOneRefresh) {
    // Each connection id is built from the session id, so a hang-up can name both halves of the
    // pair.
    for (const char* id : {"s1", "s2", "s3"}) {
        store.handlePermissionRequest(event("PermissionRequest", {{"session_id", id}, {"tool_name", "Bash"}}),
                                      std::string("conn:") + id, fixture.slot(id));
    }
    ASSERT_EQ(store.permissions().size(), 3u);
    const std::int64_t refreshes = store.derivedStateRefreshCount();
    // The first and last asks leave and the middle one stays, so removal has to go by id; an index
    // noted before the first removal would be off for the second. Passing both at once is what
    // keeps it to one refresh.
    store.handlePeerDisconnects({{"s1", "conn:s1"}, {"s3", "conn:s3"}});
    EXPECT_EQ(store.derivedStateRefreshCount(), refreshes + 1);
    ASSERT_EQ(store.permissions().size(), 1u);
    EXPECT_EQ(store.permissions()[0].promptId, "conn:s2");
}

// ===== Start-up and the save debounce

class AppStateSaveTest : public AppStateTest {
protected:
    // Built from the temporary home, so the tests look at the file on disk and not at the store's
    // own idea of it.
    std::string sessionsFile() const { return fixture.environment.file("home") + "/.torvel/sessions.json"; }
    bool fileExists() const { return std::filesystem::exists(sessionsFile()); }
};

// Timed in real seconds: requests at 0 and 1 s, a look at 2.5 s. A save counted from the first
// request would be due at 2 s and already be there; counted from the last it is due at 3 s.
TEST_F(AppStateSaveTest, burstOfRequestsSavesOnceTwoSecondsAfterTheLast) {
    fixture.addCard("s1");
    store.scheduleSave();
    runEventLoopFor(1.0);
    store.scheduleSave();
    runEventLoopFor(1.5);
    EXPECT_FALSE(fileExists()) << "2 s have not passed since the second request";
    // Waits up to 10 s and stops as soon as the file appears, so a slow machine does not fail the
    // test.
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return fileExists(); }, 10));
}

TEST_F(AppStateSaveTest, aCardMadeOnlyByAnAskIsSaved) {
    // Each case is one of the three intake paths for asks. None goes through `handleEvent`, so
    // each has to request the save itself.
    struct Case {
        const char* sessionId;
        std::function<void(const char* sessionId)> ask;
    };
    const Case cases[] = {
        {"permission",
         [&](const char* id) {
             store.handlePermissionRequest(event("PermissionRequest", {{"session_id", id}, {"tool_name", "Bash"}}),
                                           "conn:1", fixture.slot("c1"));
         }},
        {"question",
         [&](const char* id) {
             store.handleQuestion(event("Notification", {{"session_id", id}, {"question", "Which branch?"}}),
                                  "conn:2", fixture.slot("c2"));
         }},
        {"askUserQuestion",
         [&](const char* id) {
             store.handleAskUserQuestion(event("PermissionRequest",
                                               {{"session_id", id},
                                                {"tool_name", "AskUserQuestion"},
                                                {"tool_input", {{"questions", {{{"question", "Tabs?"}}}}}}}),
                                         "conn:3", fixture.slot("c3"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sessionId);
        // Removed before each ask, so the file's return proves a save caused by this case and not
        // by the one before.
        std::filesystem::remove(sessionsFile());
        c.ask(c.sessionId);
        ASSERT_TRUE(store.sessionMap().contains(c.sessionId));
        // The limit leaves room for the 2 s of the debounce and the writing.
        EXPECT_TRUE(testing::runEventLoopUntil([&] { return fileExists(); }, 3.5));
        std::ifstream in(sessionsFile());
        const std::string saved(std::istreambuf_iterator<char>(in), {});
        // Cards of earlier cases are in the file as well, so the check is for this id. It matches
        // raw text and so relies on the file having no space after the colon.
        EXPECT_NE(saved.find(std::string(R"("sessionId":")") + c.sessionId + "\""), std::string::npos) << saved;
    }
}

// Stopping cancels the timer and does not write in its place. The wait of 2.5 s is longer than the
// debounce, so a save that was still pending would have appeared.
TEST_F(AppStateSaveTest, quittingDropsAPendingSave) {
    fixture.addCard("s1");
    store.scheduleSave();
    store.stopSessionDiscovery();
    runEventLoopFor(2.5);
    EXPECT_FALSE(fileExists());
}

TEST_F(AppStateSaveTest, savedCardsComeBackAtStartUp) {
    store.handleEvent(event("UserPromptSubmit", {{"prompt", "go"}, {"cwd", "/srv/app"}}));
    store.promptDrafts().bind("q", {"s1", "question", "legacy"});
    store.promptDrafts().save(PromptDraft{"draft", {}, 0}, "q");
    // Writes at once, without the debounce, so the second store below finds the file.
    store.saveNow();

    // A second store over the same home and clock plays the restarted app. It has only the saved
    // files to learn the card and the draft from.
    AppState restarted([this] { return fixture.now; });
    // The liveness sweeps are emptied before discovery starts, so the card loaded from the file is
    // not judged by processes that do not exist here.
    restarted.services().liveness.sweepWatchedProcesses = [](const AppState::Sessions&) {};
    restarted.services().liveness.sweepUnwatchedProcesses = [](const AppState::Sessions&) {};
    restarted.services().liveness.sweepIdleSessions = [](const AppState::Sessions&) {};
    restarted.startSessionDiscovery();
    ASSERT_TRUE(restarted.sessionMap().contains("s1"));
    EXPECT_EQ(restarted.sessionMap().at("s1").cwd, "/srv/app");
    EXPECT_EQ(restarted.sessionMap().at("s1").lastUserPrompt, "go");
    EXPECT_EQ(restarted.totalSessionCount(), 1);
    // The draft comes back under the kind and key given to `bind`, joined as "question:legacy".
    // The prompt id "q" is not part of it, so an ask with a new id can find the draft again.
    EXPECT_EQ(restarted.promptDrafts().allDraftsBySession().at("s1").at("question:legacy").text, "draft");
    restarted.stopSessionDiscovery();
}

TEST_F(AppStateSaveTest, oneBadRecordCostsOnlyThatCardAndTheFileIsKeptBeforeTheNextSave) {
    const std::string folder = fixture.environment.file("home") + "/.torvel";
    std::filesystem::create_directories(folder);
    // The first record is complete; the second has only its id and source. The text as a whole is
    // valid JSON, so the failure is limited to one record.
    const std::string text =
        R"([{"sessionId":"kept","source":"claude","startTime":"2025-03-01T09:15:02Z","lastActivity":"2025-03-01T09:15:02Z","lastUserPrompt":"go"},)"
        R"({"sessionId":"broken","source":"claude"}])";
    { std::ofstream(sessionsFile()) << text; }
    // The stream above ended with its block, so the text is on disk before the store reads it.
    store.startSessionDiscovery();
    EXPECT_EQ(store.sessionMap().size(), 1u);
    EXPECT_TRUE(store.sessionMap().contains("kept"));

    // Saving writes only the one card that was loaded. By now the original text must lie beside it
    // in a file of its own, or the record that could not be read would be lost.
    store.saveNow();
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Only the prefix is matched, because the rest of the name is not fixed.
        if (name.starts_with("sessions.json.bad-")) kept.push_back(entry.path().string());
    }
    // Stops the test unless there is exactly one such file, as the lines below open the first
    // entry.
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept.front());
    // The kept file has to be the original text byte for byte, the good record included, not just
    // the part that failed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    store.stopSessionDiscovery();
}

// Here the text is not JSON at all, so there is no single record to skip. Start-up must go on with
// an empty map and an idle status instead of failing.
TEST_F(AppStateSaveTest, unreadableSessionsFileStartsWithNoCards) {
    std::filesystem::create_directories(fixture.environment.file("home") + "/.torvel");
    { std::ofstream(sessionsFile()) << "[{not json"; }
    store.startSessionDiscovery();
    EXPECT_TRUE(store.sessionMap().empty());
    EXPECT_EQ(store.status(), AgentActivity::idle);
    store.stopSessionDiscovery();
}

} // namespace
} // namespace torvel
