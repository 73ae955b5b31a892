#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;
using PanelPopover = AppState::PanelPopover;

class AppStateCompletion : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    AppState& store = *fixture.store;

    UserDefaults& settings() { return *fixture.environment.settings; }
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
        if (each.style) settings().set(*each.style, "completionNotificationStyle");
        else settings().removeObject("completionNotificationStyle");
        if (each.legacyAutoExpand) settings().set(*each.legacyAutoExpand, "autoExpandOnCompletion");
        else settings().removeObject("autoExpandOnCompletion");

        store.enqueueCompletion("s1");
        EXPECT_EQ(shows("s1"), each.shown == Shown::card) << each.name;
        EXPECT_EQ(store.glanceCompletionActive(), each.shown == Shown::glance) << each.name;
        EXPECT_TRUE(store.completionQueue().empty()) << each.name;
        store.cancelCompletionQueue();
    }
}

TEST_F(AppStateCompletion, completionsWaitBehindAnAskOnceEachAndDrainInArrivalOrder) {
    fixture.addCard("a");
    fixture.addCard("b");
    store.setSurface(IslandSurface::approvalCard("busy"));
    for (const char* id : {"a", "gone", "b", "a"}) store.enqueueCompletion(id);
    EXPECT_EQ(store.completionQueue(), (std::vector<std::string>{"a", "gone", "b"}));

    // The ask left: the queue's front opens.
    EXPECT_TRUE(store.pendingAsks().showNextPending());
    EXPECT_TRUE(shows("a"));
    EXPECT_EQ(store.activeSessionId(), "a");
    store.enqueueCompletion("a");
    EXPECT_EQ(store.completionQueue(), (std::vector<std::string>{"gone", "b"})) << "a's card is already on screen";

    // A's time runs out; the removed card is skipped.
    ASSERT_TRUE(runEventLoopUntil([&] { return shows("b"); }, AppState::completionCardMilliseconds / 1000.0 + 3));
    EXPECT_TRUE(store.completionQueue().empty());

    store.showNextCompletionOrCollapse();
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(AppStateCompletion, openSessionListShowsNoCardAndQueuesNothing) {
    fixture.addCard("s1");
    store.setSurface(IslandSurface::sessionList());
    store.enqueueCompletion("s1");
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_TRUE(store.completionQueue().empty());
    EXPECT_FALSE(store.activeSessionId());
}

TEST_F(AppStateCompletion, cardOverItsOwnFrontmostTerminalOpensOnlyWhenAnotherTabIsVisible) {
    SessionSnapshot& card = fixture.addCard("s1");
    card.termApp = "Terminal";
    store.hostProbes().terminalFrontmostProbe = [](const SessionSnapshot&) { return true; };
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> askedOnMainThread = false;
    std::atomic<int> asks = 0;
    std::atomic<bool> tabVisible = true;
    store.hostProbes().sessionTabVisibleProbe = [&](const SessionSnapshot& session) {
        if (std::this_thread::get_id() == mainThread) askedOnMainThread = true;
        EXPECT_EQ(session.termApp, "Terminal");
        ++asks;
        return tabVisible.load();
    };

    store.enqueueCompletion("s1");
    ASSERT_TRUE(runEventLoopUntil([&] { return asks == 1; }));
    runEventLoopFor(0.1);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed()) << "the user is looking at the session's own tab";

    tabVisible = false;
    store.enqueueCompletion("s1");
    EXPECT_TRUE(runEventLoopUntil([&] { return shows("s1"); }));
    EXPECT_FALSE(askedOnMainThread) << "asking the terminal may block";
}

TEST_F(AppStateCompletion, askThatTakesTheIslandDuringTheTabCheckKeepsIt) {
    SessionSnapshot& card = fixture.addCard("s1");
    card.termApp = "Terminal";
    store.hostProbes().terminalFrontmostProbe = [](const SessionSnapshot&) { return true; };
    std::atomic<bool> release = false;
    std::atomic<bool> answered = false;
    store.hostProbes().sessionTabVisibleProbe = [&](const SessionSnapshot&) {
        while (!release) std::this_thread::yield();
        answered = true;
        return false;
    };

    store.enqueueCompletion("s1");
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
    store.hostProbes().sessionTabVisibleProbe = [&](const SessionSnapshot&) { return tabAsked = true; };

    store.enqueueCompletion("chat");
    runEventLoopFor(0.1);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    EXPECT_FALSE(tabAsked);

    store.hostProbes().frontmostApplicationBundleId = [] { return std::optional<std::string>("org.gnu.emacs"); };
    store.enqueueCompletion("chat");
    EXPECT_TRUE(shows("chat"));
}

TEST_F(AppStateCompletion, pointerOnTheCardDefersTheCollapseToItsLeaving) {
    fixture.addCard("a");
    fixture.addCard("b");
    store.enqueueCompletion("a");
    store.enqueueCompletion("b");
    store.setCompletionHasBeenEntered(true);
    store.panelPopoverDidOpen(PanelPopover::tips());

    store.showNextCompletionOrCollapse();
    EXPECT_TRUE(shows("a"));
    EXPECT_TRUE(store.deferCollapseOnMouseLeave());
    EXPECT_FALSE(store.completionDeadlineHeldByPopover()) << "the pointer's hold comes first";
    EXPECT_EQ(store.completionQueue(), std::vector<std::string>{"b"});

    // The next card starts with no holds of the one before.
    store.panelPopoverDidClose(PanelPopover::tips(), true, false);
    store.setCompletionHasBeenEntered(false);
    store.showNextCompletionOrCollapse();
    EXPECT_TRUE(shows("b"));
    store.setCompletionHasBeenEntered(true);
    store.setDeferCollapseOnMouseLeave(true);
    store.enqueueCompletion("a");
    EXPECT_TRUE(store.pendingAsks().showNextPending());
    EXPECT_TRUE(shows("a")) << "b's holds went with b's card";
    EXPECT_FALSE(store.completionHasBeenEntered());
    EXPECT_FALSE(store.deferCollapseOnMouseLeave());
}

TEST_F(AppStateCompletion, openPopoverHoldsTheDeadlineUntilTheLastOneCloses) {
    fixture.addCard("a");
    fixture.addCard("b");
    for (const PanelPopover& popover : {PanelPopover::rename("a"), PanelPopover::tips()}) {
        store.setSurface(IslandSurface::collapsed());
        store.enqueueCompletion("a");
        store.enqueueCompletion("b");
        store.panelPopoverDidOpen(popover);
        store.panelPopoverDidOpen(PanelPopover::archivedList());

        store.showNextCompletionOrCollapse();
        EXPECT_TRUE(shows("a"));
        EXPECT_TRUE(store.completionDeadlineHeldByPopover());
        store.panelPopoverDidClose(popover, true, false);
        EXPECT_TRUE(shows("a")) << "another popover is still open";

        store.panelPopoverDidClose(PanelPopover::archivedList(), true, false);
        EXPECT_TRUE(shows("b"));
        EXPECT_FALSE(store.completionDeadlineHeldByPopover());

        store.panelPopoverDidOpen(popover);
        store.showNextCompletionOrCollapse();
        store.panelPopoverDidClose(popover, false, false);
        EXPECT_EQ(store.surface(), IslandSurface::collapsed()) << "nothing left to show";
    }
}

TEST_F(AppStateCompletion, heldDeadlineOfACardThatLeftIsOnlyDropped) {
    fixture.addCard("a");
    store.enqueueCompletion("a");
    store.panelPopoverDidOpen(PanelPopover::tips());
    store.showNextCompletionOrCollapse();
    ASSERT_TRUE(store.completionDeadlineHeldByPopover());

    store.setSurface(IslandSurface::approvalCard("other"));
    store.panelPopoverDidClose(PanelPopover::tips(), false, true);
    EXPECT_FALSE(store.completionDeadlineHeldByPopover());
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("other"));
}

TEST_F(AppStateCompletion, cancellingTheQueueStopsTheDeadlineAndLeavesTheCard) {
    fixture.addCard("a");
    fixture.addCard("b");
    store.enqueueCompletion("a");
    store.enqueueCompletion("b");
    store.setCompletionHasBeenEntered(true);
    store.showNextCompletionOrCollapse();
    ASSERT_TRUE(store.deferCollapseOnMouseLeave());

    store.cancelCompletionQueue();
    EXPECT_TRUE(store.completionQueue().empty());
    EXPECT_FALSE(store.deferCollapseOnMouseLeave());
    EXPECT_TRUE(store.completionHasBeenEntered());
    store.setCompletionHasBeenEntered(false);
    runEventLoopFor(AppState::completionCardMilliseconds / 1000.0 + 0.5);
    EXPECT_TRUE(shows("a"));
}

TEST_F(AppStateCompletion, glanceComesOnOverTheClosedIslandAndANewCompletionRestartsItsLifetime) {
    settings().set("glance", "completionNotificationStyle");
    store.glanceLifetimeMilliseconds = 1000;
    fixture.addCard("s1");

    store.setSurface(IslandSurface::sessionList());
    store.enqueueCompletion("s1");
    EXPECT_FALSE(store.glanceCompletionActive()) << "the panel is open";

    store.setSurface(IslandSurface::collapsed());
    store.enqueueCompletion("s1");
    EXPECT_TRUE(store.glanceCompletionActive());
    EXPECT_TRUE(store.completionQueue().empty());
    runEventLoopFor(0.6);
    store.enqueueCompletion("s1");
    runEventLoopFor(0.6);
    EXPECT_TRUE(store.glanceCompletionActive()) << "the second completion restarted the lifetime";
    EXPECT_TRUE(runEventLoopUntil([&] { return !store.glanceCompletionActive(); }, 3));

    store.enqueueCompletion("s1");
    store.setSurface(IslandSurface::sessionList());
    EXPECT_FALSE(store.glanceCompletionActive()) << "opening the island consumes the glance";
}

// ===== Popovers

TEST_F(AppStateCompletion, closeFlagsTellOnlyHowTheLastPopoverClosed) {
    const UUID first = UUID::random();
    const UUID second = UUID::random();
    store.panelPopoverDidOpen(PanelPopover::rename("a"));
    store.panelPopoverDidOpen(PanelPopover::usage(first));
    store.panelPopoverDidOpen(PanelPopover::usage(second));
    EXPECT_EQ(store.panelPopoversOpenCount(), 3) << "each usage owner is an entry of its own";

    store.panelPopoverDidClose(PanelPopover::rename("a"), true, false);
    store.panelPopoverDidClose(PanelPopover::usage(second), true, false);
    EXPECT_FALSE(store.panelPopoverClosedByItsVerb()) << "a usage popover is still open";
    EXPECT_EQ(store.panelPopoversOpen(), std::set<PanelPopover>{PanelPopover::usage(first)});

    store.panelPopoverDidClose(PanelPopover::usage(first), false, true);
    EXPECT_FALSE(store.panelPopoverClosedByItsVerb());
    EXPECT_TRUE(store.panelPopoverClosedByUnmount());

    store.panelPopoverDidClose(PanelPopover::tips(), true, false);
    EXPECT_TRUE(store.panelPopoverClosedByUnmount()) << "a close of a popover that was not open";
    EXPECT_FALSE(store.panelPopoverClosedByItsVerb());

    // The panel reads the flags when the set empties, so they must already be set then.
    bool verbSeenAtEmptying = false;
    QObject::connect(&store, &AppState::panelPopoversOpenChanged, [&] {
        if (store.panelPopoversOpen().empty()) verbSeenAtEmptying = store.panelPopoverClosedByItsVerb();
    });
    store.panelPopoverDidOpen(PanelPopover::tips());
    EXPECT_FALSE(store.panelPopoverClosedByUnmount()) << "every open resets both";
    store.panelPopoverDidClose(PanelPopover::tips(), true, false);
    EXPECT_TRUE(verbSeenAtEmptying);
}

TEST_F(AppStateCompletion, cardMenusAndRenameAndReminderPopoversEngageTheirCards) {
    using Ids = std::set<std::string>;
    EXPECT_EQ(store.engagedCardIds(), Ids{}) << "nothing open, nothing engaged";
    store.cardMenu(AppState::CardMenu::context("menu"), true);
    store.panelPopoverDidOpen(PanelPopover::rename("a"));
    store.panelPopoverDidOpen(PanelPopover::reminderTime("b"));
    store.panelPopoverDidOpen(PanelPopover::usage(UUID::random()));
    store.panelPopoverDidOpen(PanelPopover::tips());
    EXPECT_EQ(store.engagedCardIds(), (Ids{"a", "b", "menu"})) << "the usage and tips popovers engage no card";

    store.cardMenu(AppState::CardMenu::clock("b"), true);
    store.panelPopoverDidClose(PanelPopover::reminderTime("b"), true, false);
    EXPECT_EQ(store.engagedCardIds(), (Ids{"a", "b", "menu"})) << "its clock menu still engages b";
    store.cardMenu(AppState::CardMenu::clock("b"), false);
    store.panelPopoverDidClose(PanelPopover::rename("a"), true, false);
    EXPECT_EQ(store.engagedCardIds(), Ids{"menu"});
    EXPECT_EQ(store.openCardMenus(), std::set<AppState::CardMenu>{AppState::CardMenu::context("menu")});
}

TEST_F(AppStateCompletion, viewsReportPopoversByNameAndPayload) {
    const UUID owner = UUID::random();
    struct Case {
        std::string kind;
        std::string payload;
        std::optional<PanelPopover> popover;
    };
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

    store.panelPopoverDidOpen(QStringLiteral("rename"), QStringLiteral("s1"));
    store.panelPopoverDidOpen(QStringLiteral("usage"), QStringLiteral("garbage"));
    EXPECT_EQ(store.panelPopoversOpen(), std::set<PanelPopover>{PanelPopover::rename("s1")});
    store.panelPopoverDidClose(QStringLiteral("rename"), QStringLiteral("s1"), true, false);
    EXPECT_TRUE(store.panelPopoversOpen().empty());
    EXPECT_TRUE(store.panelPopoverClosedByItsVerb());
}

} // namespace
} // namespace torvel
