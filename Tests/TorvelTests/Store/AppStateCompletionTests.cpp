/*
 * Checks how a finished turn reaches the user: as an opened card, as a glance over the closed
 * island, or not at all. A test enqueues completions by session id, and the store opens one at
 * once, queues it behind what is on screen or drops it, depending on the surface, the settings and
 * the host probes. Further tests cover what delays a card's end, namely the pointer on it or an
 * open popover, and the bookkeeping of popovers and card menus that this rests on. Timers and the
 * tab check need a running event loop, so those tests pump it and then read the surface.
 */
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <thread>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

class AppStateCompletion : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the fixture has to stand before
    // the reference taken from it.
    AppStateTestStore fixture;
    AppState& store = fixture.appState();

    UserDefaults& settings() { return *fixture.environment.settings; }
    // Compares the whole surface, so it is false both for another session's card and for an
    // approval or question card of the same session.
    bool shows(const std::string& sessionId) const {
        return store.surface() == IslandSurface::completionCard(sessionId);
    }
};

TEST_F(AppStateCompletion, styleSettingDecidesWhatAFinishedTurnShows) {
    enum class Shown { card, glance, nothing };
    struct Case {
        const char* name;
        std::optional<std::string> style;
        std::optional<bool> legacyAutoExpand;
        Shown shown;
    };
    // A known style wins over the old switch: "expand" opens the card though the switch is false,
    // and "off" shows nothing though it is true. With the style unset or unknown the switch
    // decides, and with neither set the card opens.
    const std::vector<Case> cases = {
        {"nothing set", std::nullopt, std::nullopt, Shown::card},
        {"expand", "expand", false, Shown::card},
        {"glance", "glance", std::nullopt, Shown::glance},
        {"off", "off", true, Shown::nothing},
        {"legacy switch off", std::nullopt, false, Shown::nothing},
        {"legacy switch on", std::nullopt, true, Shown::card},
        {"unknown style falls back to the legacy switch", "banner", false, Shown::nothing},
    };
    fixture.addCard("s1");
    for (const Case& each : cases) {
        // Opening the island ends any glance of the case before.
        store.setSurface(IslandSurface::sessionList());
        store.setSurface(IslandSurface::collapsed());
        // Settings last from one case to the next, so an absent value must be removed and not
        // merely left unwritten.
        if (each.style) settings().set(*each.style, "completionNotificationStyle");
        else settings().removeObject("completionNotificationStyle");
        if (each.legacyAutoExpand) settings().set(*each.legacyAutoExpand, "autoExpandOnCompletion");
        else settings().removeObject("autoExpandOnCompletion");

        store.completions().enqueueCompletion("s1");
        EXPECT_EQ(shows("s1"), each.shown == Shown::card) << each.name;
        EXPECT_EQ(store.completions().glanceCompletionActive(), each.shown == Shown::glance) << each.name;
        EXPECT_TRUE(store.completions().completionQueue().empty()) << each.name;
        // Stops the deadline of a card this case opened, so that it cannot run into the next one.
        store.cancelCompletionQueue();
    }
}

TEST_F(AppStateCompletion, completionsWaitBehindAnAskOnceEachAndDrainInArrivalOrder) {
    fixture.addCard("a");
    fixture.addCard("b");
    // An approval card holds the island, so every completion has to wait. No card with the id
    // "busy" is needed for that.
    store.setSurface(IslandSurface::approvalCard("busy"));
    // Queueing does not look the card up: "gone" gets a place though it has no card and is dropped
    // only when its turn comes. The second "a" adds nothing, because a is already waiting.
    for (const char* id : {"a", "gone", "b", "a"}) store.completions().enqueueCompletion(id);
    EXPECT_EQ(store.completions().completionQueue(), (std::vector<std::string>{"a", "gone", "b"}));

    // The ask left: the queue's front opens.
    EXPECT_TRUE(store.pendingAsks().showNextPending());
    EXPECT_TRUE(shows("a"));
    EXPECT_EQ(store.activeSessionId(), "a");
    store.completions().enqueueCompletion("a");
    EXPECT_EQ(store.completions().completionQueue(), (std::vector<std::string>{"gone", "b"})) << "a's card is already on screen";

    // A's time runs out; the removed card is skipped.
    ASSERT_TRUE(runEventLoopUntil([&] { return shows("b"); }, Completions::completionCardMilliseconds / 1000.0 + 3));
    EXPECT_TRUE(store.completions().completionQueue().empty());

    store.completions().showNextCompletionOrCollapse();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(AppStateCompletion, openSessionListShowsNoCardAndQueuesNothing) {
    fixture.addCard("s1");
    store.setSurface(IslandSurface::sessionList());
    store.completions().enqueueCompletion("s1");
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_TRUE(store.completions().completionQueue().empty());
    EXPECT_FALSE(store.activeSessionId());
}

TEST_F(AppStateCompletion, cardOverItsOwnFrontmostTerminalOpensOnlyWhenAnotherTabIsVisible) {
    SessionSnapshot& card = fixture.addCard("s1");
    card.termApp = "Terminal";
    // The terminal counts as being in front, which alone does not settle the matter: the store
    // then asks whether the session's own tab is visible, and this answer decides.
    store.hostProbes().terminalFrontmostProbe = [](const SessionSnapshot&) { return true; };
    const std::thread::id mainThread = std::this_thread::get_id();
    // These values are atomic because the probe runs on another thread while the test reads and
    // writes them.
    std::atomic<bool> askedOnMainThread = false;
    std::atomic<int> asks = 0;
    std::atomic<bool> tabVisible = true;
    store.hostProbes().sessionTabVisibleProbe = [&](const SessionSnapshot& session) {
        if (std::this_thread::get_id() == mainThread) askedOnMainThread = true;
        EXPECT_EQ(session.termApp, "Terminal");
        ++asks;
        return tabVisible.load();
    };

    store.completions().enqueueCompletion("s1");
    ASSERT_TRUE(runEventLoopUntil([&] { return asks == 1; }));
    // asks goes up before the probe has returned, so the event loop gets a little longer to bring
    // the answer back. Checked at once, the surface would be collapsed whatever the answer was.
    runEventLoopFor(0.1);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed()) << "the user is looking at the session's own tab";

    tabVisible = false;
    store.completions().enqueueCompletion("s1");
    EXPECT_TRUE(runEventLoopUntil([&] { return shows("s1"); }));
    EXPECT_FALSE(askedOnMainThread) << "asking the terminal may block";
}

TEST_F(AppStateCompletion, askThatTakesTheIslandDuringTheTabCheckKeepsIt) {
    SessionSnapshot& card = fixture.addCard("s1");
    card.termApp = "Terminal";
    store.hostProbes().terminalFrontmostProbe = [](const SessionSnapshot&) { return true; };
    std::atomic<bool> release = false;
    std::atomic<bool> answered = false;
    // The probe spins until it is released, which holds the tab check open while the test changes
    // the surface. Its answer, false, is the one that would otherwise open the card.
    store.hostProbes().sessionTabVisibleProbe = [&](const SessionSnapshot&) {
        while (!release) std::this_thread::yield();
        answered = true;
        return false;
    };

    store.completions().enqueueCompletion("s1");
    // The order is the point: the completion has started its tab check, the question takes the
    // island, and only then does the answer come in. The surface must therefore be looked at again
    // after the answer.
    store.setSurface(IslandSurface::questionCard("other"));
    release = true;
    ASSERT_TRUE(runEventLoopUntil([&] { return answered.load(); }));
    runEventLoopFor(0.1);
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("other"));
}

TEST_F(AppStateCompletion, desktopAppCardWithItsAppInFrontShowsNothing) {
    SessionSnapshot& card = fixture.addCard("chat");
    card.source = "claudechat";
    store.hostProbes().frontmostApplicationBundleId = [] { return std::optional<std::string>("com.anthropic.claudefordesktop"); };
    bool tabAsked = false;
    // The assignment is also the return value, so being asked at all leaves a trace and reports
    // the tab as visible.
    store.hostProbes().sessionTabVisibleProbe = [&](const SessionSnapshot&) { return tabAsked = true; };

    store.completions().enqueueCompletion("chat");
    runEventLoopFor(0.1);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    EXPECT_FALSE(tabAsked);

    store.hostProbes().frontmostApplicationBundleId = [] { return std::optional<std::string>("org.gnu.emacs"); };
    store.completions().enqueueCompletion("chat");
    // With another application in front the card opens within the call; no event loop has to run,
    // as no tab is asked about.
    EXPECT_TRUE(shows("chat"));
}

TEST_F(AppStateCompletion, pointerOnTheCardDefersTheCollapseToItsLeaving) {
    fixture.addCard("a");
    fixture.addCard("b");
    store.completions().enqueueCompletion("a");
    store.completions().enqueueCompletion("b");
    // Both holds are set up at once, the pointer on the card and an open popover, to show which of
    // them takes the postponed end.
    store.completions().setCompletionHasBeenEntered(true);
    store.popovers().panelPopoverDidOpen(PanelPopover::tips());

    store.completions().showNextCompletionOrCollapse();
    EXPECT_TRUE(shows("a"));
    EXPECT_TRUE(store.completions().deferCollapseOnMouseLeave());
    EXPECT_FALSE(store.completions().completionDeadlineHeldByPopover()) << "the pointer's hold comes first";
    EXPECT_EQ(store.completions().completionQueue(), std::vector<std::string>{"b"});

    // The next card starts with no holds of the one before.
    store.popovers().panelPopoverDidClose(PanelPopover::tips(), true, false);
    store.completions().setCompletionHasBeenEntered(false);
    store.completions().showNextCompletionOrCollapse();
    EXPECT_TRUE(shows("b"));
    store.completions().setCompletionHasBeenEntered(true);
    // Sets the holds on b by hand, then queues a behind it. Opening a must clear both, or a would
    // start as if the pointer had already been on it.
    store.completions().setDeferCollapseOnMouseLeave(true);
    store.completions().enqueueCompletion("a");
    EXPECT_TRUE(store.pendingAsks().showNextPending());
    EXPECT_TRUE(shows("a")) << "b's holds went with b's card";
    EXPECT_FALSE(store.completions().completionHasBeenEntered());
    EXPECT_FALSE(store.completions().deferCollapseOnMouseLeave());
}

TEST_F(AppStateCompletion, openPopoverHoldsTheDeadlineUntilTheLastOneCloses) {
    fixture.addCard("a");
    fixture.addCard("b");
    // One popover belongs to a card and one does not; both must hold the deadline alike.
    for (const PanelPopover& popover : {PanelPopover::rename("a"), PanelPopover::tips()}) {
        store.setSurface(IslandSurface::collapsed());
        store.completions().enqueueCompletion("a");
        store.completions().enqueueCompletion("b");
        store.popovers().panelPopoverDidOpen(popover);
        store.popovers().panelPopoverDidOpen(PanelPopover::archivedList());

        // Stands for the deadline running out. With two popovers open the call only notes that an
        // end is owed, and the close that empties the set carries it out: a stays after the first
        // close, b opens after the second.
        store.completions().showNextCompletionOrCollapse();
        EXPECT_TRUE(shows("a"));
        EXPECT_TRUE(store.completions().completionDeadlineHeldByPopover());
        store.popovers().panelPopoverDidClose(popover, true, false);
        EXPECT_TRUE(shows("a")) << "another popover is still open";

        store.popovers().panelPopoverDidClose(PanelPopover::archivedList(), true, false);
        EXPECT_TRUE(shows("b"));
        EXPECT_FALSE(store.completions().completionDeadlineHeldByPopover());

        // The same again with an empty queue, now closed with neither flag set: the owed end is
        // carried out however the popover closed, and here it collapses the island.
        store.popovers().panelPopoverDidOpen(popover);
        store.completions().showNextCompletionOrCollapse();
        store.popovers().panelPopoverDidClose(popover, false, false);
        EXPECT_EQ(store.surface(), IslandSurface::collapsed()) << "nothing left to show";
    }
}

TEST_F(AppStateCompletion, heldDeadlineOfACardThatLeftIsOnlyDropped) {
    fixture.addCard("a");
    store.completions().enqueueCompletion("a");
    store.popovers().panelPopoverDidOpen(PanelPopover::tips());
    store.completions().showNextCompletionOrCollapse();
    ASSERT_TRUE(store.completions().completionDeadlineHeldByPopover());

    // The approval card replaces a while a's end is still owed. Carrying it out at the close would
    // take the island away from the approval, so the close may only clear the mark.
    store.setSurface(IslandSurface::approvalCard("other"));
    store.popovers().panelPopoverDidClose(PanelPopover::tips(), false, true);
    EXPECT_FALSE(store.completions().completionDeadlineHeldByPopover());
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("other"));
}

TEST_F(AppStateCompletion, cancellingTheQueueStopsTheDeadlineAndLeavesTheCard) {
    fixture.addCard("a");
    fixture.addCard("b");
    store.completions().enqueueCompletion("a");
    store.completions().enqueueCompletion("b");
    // The pointer is on the card, so the next call records a postponed collapse. That gives the
    // cancel something to clear besides the queue.
    store.completions().setCompletionHasBeenEntered(true);
    store.completions().showNextCompletionOrCollapse();
    ASSERT_TRUE(store.completions().deferCollapseOnMouseLeave());

    store.cancelCompletionQueue();
    EXPECT_TRUE(store.completions().completionQueue().empty());
    EXPECT_FALSE(store.completions().deferCollapseOnMouseLeave());
    EXPECT_TRUE(store.completions().completionHasBeenEntered());
    // The pointer's hold is lifted by hand before the wait. Otherwise a deadline that still ran
    // could be held back by it, and the card's staying would prove nothing.
    store.completions().setCompletionHasBeenEntered(false);
    runEventLoopFor(Completions::completionCardMilliseconds / 1000.0 + 0.5);
    EXPECT_TRUE(shows("a"));
}

TEST_F(AppStateCompletion, glanceComesOnOverTheClosedIslandAndANewCompletionRestartsItsLifetime) {
    settings().set("glance", "completionNotificationStyle");
    // Two seconds leave room for a second completion well within the first lifetime.
    store.completions().glanceLifetimeMilliseconds = 2000;
    fixture.addCard("s1");

    store.setSurface(IslandSurface::sessionList());
    store.completions().enqueueCompletion("s1");
    EXPECT_FALSE(store.completions().glanceCompletionActive()) << "the panel is open";

    store.setSurface(IslandSurface::collapsed());
    store.completions().enqueueCompletion("s1");
    EXPECT_TRUE(store.completions().glanceCompletionActive());
    EXPECT_TRUE(store.completions().completionQueue().empty());
    // Half a second of the first lifetime passes. If the second completion did not restart it, the
    // glance would end about 1,500 ms after that completion, short of the 1,800 ms asked for
    // below.
    runEventLoopFor(0.5);
    ASSERT_TRUE(store.completions().glanceCompletionActive()) << "within its first lifetime";
    store.completions().enqueueCompletion("s1");
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.completions().glanceCompletionActive(); }, 10));
    // A timer may come late on a busy machine but never much early: a glance that kept its first
    // lifetime would have ended half a second or more sooner.
    EXPECT_GE(sinceRestart.elapsed(), 1800) << "the second completion restarted the lifetime";

    store.completions().enqueueCompletion("s1");
    store.setSurface(IslandSurface::sessionList());
    EXPECT_FALSE(store.completions().glanceCompletionActive()) << "opening the island consumes the glance";
}

// ===== Popovers

TEST_F(AppStateCompletion, closeFlagsTellOnlyHowTheLastPopoverClosed) {
    // A usage popover is told apart by its owner's id, so two owners make two entries and each
    // close has to name the right one.
    const UUID first = UUID::random();
    const UUID second = UUID::random();
    store.popovers().panelPopoverDidOpen(PanelPopover::rename("a"));
    store.popovers().panelPopoverDidOpen(PanelPopover::usage(first));
    store.popovers().panelPopoverDidOpen(PanelPopover::usage(second));
    EXPECT_EQ(store.popovers().panelPopoversOpenCount(), 3) << "each usage owner is an entry of its own";

    // The two flags of a close say that the popover's verb closed it and that it was unmounted.
    // They are recorded only by the close that empties the set: two closes by the verb leave no
    // trace while one usage popover is open.
    store.popovers().panelPopoverDidClose(PanelPopover::rename("a"), true, false);
    store.popovers().panelPopoverDidClose(PanelPopover::usage(second), true, false);
    EXPECT_FALSE(store.popovers().panelPopoverClosedByItsVerb()) << "a usage popover is still open";
    EXPECT_EQ(store.popovers().panelPopoversOpen(), std::set<PanelPopover>{PanelPopover::usage(first)});

    store.popovers().panelPopoverDidClose(PanelPopover::usage(first), false, true);
    EXPECT_FALSE(store.popovers().panelPopoverClosedByItsVerb());
    EXPECT_TRUE(store.popovers().panelPopoverClosedByUnmount());

    store.popovers().panelPopoverDidClose(PanelPopover::tips(), true, false);
    EXPECT_TRUE(store.popovers().panelPopoverClosedByUnmount()) << "a close of a popover that was not open";
    EXPECT_FALSE(store.popovers().panelPopoverClosedByItsVerb());

    // The panel reads the flags when the set empties, so they must already be set then.
    bool verbSeenAtEmptying = false;
    // Reads the flag inside the signal itself. A check after the close would also pass if the flag
    // were set too late for the listener.
    QObject::connect(&store, &AppState::panelPopoversOpenChanged, [&] {
        if (store.popovers().panelPopoversOpen().empty()) verbSeenAtEmptying = store.popovers().panelPopoverClosedByItsVerb();
    });
    store.popovers().panelPopoverDidOpen(PanelPopover::tips());
    EXPECT_FALSE(store.popovers().panelPopoverClosedByUnmount()) << "every open resets both";
    store.popovers().panelPopoverDidClose(PanelPopover::tips(), true, false);
    EXPECT_TRUE(verbSeenAtEmptying);
}

TEST_F(AppStateCompletion, cardMenusAndRenameAndReminderPopoversEngageTheirCards) {
    using Ids = std::set<std::string>;
    EXPECT_EQ(store.cardEngagement().engagedCardIds(), Ids{}) << "nothing open, nothing engaged";
    // Engaged cards are the union of two sources, open card menus and the popovers that name a
    // card.
    store.cardEngagement().cardMenu(CardMenu::context("menu"), true);
    store.popovers().panelPopoverDidOpen(PanelPopover::rename("a"));
    store.popovers().panelPopoverDidOpen(PanelPopover::reminderTime("b"));
    store.popovers().panelPopoverDidOpen(PanelPopover::usage(UUID::random()));
    store.popovers().panelPopoverDidOpen(PanelPopover::tips());
    EXPECT_EQ(store.cardEngagement().engagedCardIds(), (Ids{"a", "b", "menu"})) << "the usage and tips popovers engage no card";

    // b is now held twice, by its clock menu and its reminder popover, and it is let go only when
    // both have closed.
    store.cardEngagement().cardMenu(CardMenu::clock("b"), true);
    store.popovers().panelPopoverDidClose(PanelPopover::reminderTime("b"), true, false);
    EXPECT_EQ(store.cardEngagement().engagedCardIds(), (Ids{"a", "b", "menu"})) << "its clock menu still engages b";
    store.cardEngagement().cardMenu(CardMenu::clock("b"), false);
    store.popovers().panelPopoverDidClose(PanelPopover::rename("a"), true, false);
    EXPECT_EQ(store.cardEngagement().engagedCardIds(), Ids{"menu"});
    EXPECT_EQ(store.cardEngagement().openCardMenus(), std::set<CardMenu>{CardMenu::context("menu")});
}

TEST_F(AppStateCompletion, viewsReportPopoversByNameAndPayload) {
    const UUID owner = UUID::random();
    struct Case {
        std::string kind;
        std::string payload;
        std::optional<PanelPopover> popover;
    };
    // The name must match exactly, so "Tips" is unknown. A rename needs a card id and a usage
    // popover a readable UUID; without them the result is empty and no half-filled popover is
    // made.
    const std::vector<Case> cases = {
        {"archivedList", "", PanelPopover::archivedList()},
        {"rename", "s1", PanelPopover::rename("s1")},
        {"reminderTime", "s1", PanelPopover::reminderTime("s1")},
        {"usage", owner.uuidString(), PanelPopover::usage(owner)},
        {"tips", "", PanelPopover::tips()},
        {"rename", "", std::nullopt},
        {"usage", "not-a-uuid", std::nullopt},
        {"Tips", "", std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(PanelPopover::fromViews(each.kind, each.payload), each.popover) << each.kind << " " << each.payload;
    }
    EXPECT_NE(PanelPopover::rename("s1"), PanelPopover::reminderTime("s1"));

    // The string overloads the views call go through the same translation: the unreadable usage
    // owner is ignored and leaves no entry in the set.
    store.panelPopoverDidOpen(QStringLiteral("rename"), QStringLiteral("s1"));
    store.panelPopoverDidOpen(QStringLiteral("usage"), QStringLiteral("garbage"));
    EXPECT_EQ(store.popovers().panelPopoversOpen(), std::set<PanelPopover>{PanelPopover::rename("s1")});
    store.panelPopoverDidClose(QStringLiteral("rename"), QStringLiteral("s1"), true, false);
    EXPECT_TRUE(store.popovers().panelPopoversOpen().empty());
    EXPECT_TRUE(store.popovers().panelPopoverClosedByItsVerb());
}

} // namespace
} // namespace torvel
