/*
 * Drives the hover gate with pointer events, clicks and hand-moved time, and checks what it does
 * to a test store. The gate answers an event by arming its timer, changing the store's surface or
 * declining, and leaves decision records on the way. Tests compare those records, the surface and
 * the gate's phase. The fixture builds the gate on first use, and time can be advanced only after
 * that, because the fake clock is made along with it.
 */
#include "TorvelTests/Panel/Island/FakeHoverParts.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Torvel/Panel/Island/NotchHoverGate.h"
#include "Torvel/Menus/HeaderMenuTracking.h"
#include "Torvel/Settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::FakeHoverClock;
using testing::FakeHoverSurroundings;
using testing::FakeSurroundingsState;
using testing::RecordingHaptics;
using Pattern = HapticPerformer::Pattern;

// One decision as the records keep it.
struct Decision {
    std::string decision;
    bool hovering = false;
    std::string detail;

    // Lets EXPECT_EQ compare whole lists of decisions, order included.
    bool operator==(const Decision&) const = default;
};

// GoogleTest uses this operator to print a decision when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Decision& d) {
    return out << "{" << d.decision << ", " << (d.hovering ? "hovering" : "away") << ", \"" << d.detail << "\"}";
}

class NotchHoverGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests that set nothing run on these defaults, such as the 0.2 s open delay.
        SettingsManager::registerDefaults(*settings());
        *now = fixture.now;
    }

    std::shared_ptr<UserDefaults> settings() const { return fixture.environment.settings; }

    // Builds the gate on the first call. After made.reset() the next call builds a fresh gate and
    // clock, while the store, settings, surroundings and current time carry on.
    NotchHoverGate& gate() {
        if (!made) {
            auto clockPart = std::make_unique<FakeHoverClock>(now);
            // Taken before the clock is moved into the gate. The pointer dangles after
            // made.reset() until gate() is called again.
            clock = clockPart.get();
            made = std::make_unique<NotchHoverGate>(
                appState, [this] { return island; }, std::move(clockPart),
                std::make_unique<FakeHoverSurroundings>(surroundings), std::make_unique<RecordingHaptics>(haptics));
        }
        return *made;
    }

    void addSession() {
        // Without a card the records say idle=true and hovering doesn't open the list. The refresh
        // lets the store's derived state take in the new card.
        fixture.addCard("s1").status = AgentActivity::working;
        store.refreshDerivedState(fixture.now);
    }

    // The records written since the last call.
    std::vector<Decision> decisions() {
        std::vector<Decision> out;
        const auto& records = store.records().recentHoverGates();
        // seen counts the records already returned, so this relies on new ones being appended.
        // Tests also call decisions() just to discard what the setup wrote.
        for (std::size_t index = seen; index < records.size(); ++index) {
            out.push_back({records[index].decision, records[index].hovering, records[index].detail});
        }
        seen = records.size();
        return out;
    }

    void advance(double seconds) { clock->advance(seconds); }

    // Builds the detail of a "received" record. isHovered is the state before the event, so a
    // first arrival has hovering true but isHovered=false. appActive=true matches the default in
    // FakeSurroundingsState.
    static std::string received(bool isHovered, const char* phase, bool idle, const std::string& source = "view-hover") {
        return std::string("isHovered=") + (isHovered ? "true" : "false") + " phase=" + phase +
               " appActive=true idle=" + (idle ? "true" : "false") + " source=" + source;
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::shared_ptr<TimePoint> now = std::make_shared<TimePoint>();
    std::shared_ptr<FakeSurroundingsState> surroundings = std::make_shared<FakeSurroundingsState>();
    std::shared_ptr<std::vector<std::pair<Pattern, bool>>> haptics =
        std::make_shared<std::vector<std::pair<Pattern, bool>>>();
    NotchHoverGate::Island island{32, 580, true};
    FakeHoverClock* clock = nullptr;
    // Declared after the store, the island and the shared state, so it is destroyed before them
    // and the gate's references stay valid to the end.
    std::unique_ptr<NotchHoverGate> made;
    std::size_t seen = 0;
};

TEST_F(NotchHoverGateTest, theIdleIslandWidensUnderThePointerAndNarrowsAfterItLeavesButNeverOpens) {
    gate().hoverMoved(4);
    EXPECT_EQ(decisions(), (std::vector<Decision>{{"received", true, received(false, "collapsed", true)},
                                                  {"idle-indicator", true, ""}}));
    EXPECT_TRUE(gate().idleHovered());

    gate().hoverEnded();
    // The narrowing is due at 0.3 s, so 0.1 s is left when the pointer comes back. The 0.5 s that
    // follow would run past that deadline if the arrival had not cancelled it.
    advance(0.2);
    EXPECT_TRUE(gate().idleHovered()) << "narrowing waits 0.3 s";
    gate().hoverMoved(4);
    advance(0.5);
    EXPECT_TRUE(gate().idleHovered()) << "an arrival within the 0.3 s cancels the narrowing";

    gate().hoverEnded();
    advance(0.3);
    EXPECT_FALSE(gate().idleHovered());
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(NotchHoverGateTest, restingOpensTheListAfterTheDelayAndLeavingFoldsItAfterTheCollapseDelay) {
    addSession();
    gate().hoverMoved(4);
    EXPECT_EQ(gate().phase(), NotchHoverPhase::prehover);
    EXPECT_EQ(gate().phaseMilliseconds(), 120) << "0.6 × the 0.2 s open delay";
    // 0.19 s stops just short of the 0.2 s delay, and the next 0.01 s reaches it.
    advance(0.19);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    advance(0.01);
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    EXPECT_EQ(gate().phase(), NotchHoverPhase::expanded);
    EXPECT_EQ(store.activeSessionId(), std::optional<std::string>("s1")) << "the first drawable card becomes active";
    // No time has passed since the opening, hence afterOpen=0ms in the record.
    gate().noteHoverOpenShown();

    advance(1);
    // No pointer position is set here, so the exit takes the ordinary route through the 200 ms
    // collapse delay.
    gate().hoverEnded();
    advance(0.2);
    EXPECT_EQ(decisions(), (std::vector<Decision>{
                               {"received", true, received(false, "collapsed", false)},
                               {"expand-armed", true, ""},
                               {"expanded", true, ""},
                               {"list-shown", true, "afterOpen=0ms"},
                               {"received", false, received(true, "expanded", false)},
                               {"collapse-armed", false, "wait=200ms"},
                               {"collapsed", false, ""},
                           }));
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    EXPECT_EQ(gate().phase(), NotchHoverPhase::collapsed);
}

TEST_F(NotchHoverGateTest, aQuickSlipOffKeepsTheStayStartAndALongerOneRestartsTheDelay) {
    addSession();
    gate().hoverMoved(4);
    // 0.1 s on the island and 0.1 s off it add up to the 0.2 s open delay. The slip is short
    // enough to keep the first arrival, so the remaining wait is 0.
    advance(0.1);
    gate().hoverEnded();
    advance(0.1);
    decisions();
    gate().hoverMoved(4);
    EXPECT_EQ(decisions(), (std::vector<Decision>{{"received", true, received(false, "collapsed", false)},
                                                  {"expand-armed", true, "slip=kept wait=0ms"}}));
    // Moves no time, but fires the timer that is already due.
    advance(0);
    EXPECT_EQ(store.surface(), IslandSurface::sessionList()) << "the open delay counted from the first arrival";

    store.setSurface(IslandSurface::collapsed());
    gate().hoverEnded();
    gate().hoverMoved(4);
    // Now the pointer is away for 0.2 s. Had the stay start been kept, 0.25 s would have passed
    // and the wait would be 0; the full 0.2 s shows that it was dropped.
    advance(0.05);
    gate().hoverEnded();
    advance(0.2);
    decisions();
    gate().hoverMoved(4);
    EXPECT_EQ(decisions().back(), (Decision{"expand-armed", true, ""}));
    EXPECT_DOUBLE_EQ(clock->armedSeconds.back(), 0.2);
}

TEST_F(NotchHoverGateTest, storedDelaysAreClampedAndTheCollapseNeverComesSoonerThanATenthOfASecond) {
    addSession();
    struct Case {
        UserDefaults::Value openDelay;
        int prehoverMs;
        // The open delay is held between 0 and 1 s, and a value that isn't a number gives the
        // default 0.2 s. The prehover time is 0.6 of the delay, at most 210 ms: 0.5 s would give
        // 300 and is cut to 210, while 0.2 s gives 120.
        double expandWait;
    } cases[] = {{5.0, 210, 1.0}, {-1.0, 0, 0.0}, {std::string("soon"), 120, 0.2}, {0.5, 210, 0.5}};
    for (const Case& c : cases) {
        // A fresh gate for each case, so no stay from the previous delay shortens the wait.
        made.reset();
        settings()->set(c.openDelay, "hoverOpenDelay");
        gate().hoverMoved(4);
        SCOPED_TRACE(c.expandWait);
        // With a delay of 0 there is no prehover phase, yet the timer is still armed, with a wait
        // of 0.
        EXPECT_EQ(gate().phase() == NotchHoverPhase::prehover, c.prehoverMs > 0);
        if (c.prehoverMs > 0) {
            EXPECT_EQ(gate().phaseMilliseconds(), c.prehoverMs);
        }
        EXPECT_DOUBLE_EQ(clock->armedSeconds.back(), c.expandWait);
        gate().hoverEnded();
    }
    // A stored 0 is raised to the 100 ms minimum.
    settings()->set(0.0, "hoverCollapseDelay");
    decisions();
    gate().hoverMoved(4);
    gate().hoverEnded();
    EXPECT_EQ(decisions().back(), (Decision{"collapse-armed", false, "wait=100ms"}));
}

TEST_F(NotchHoverGateTest, askCardsNeverReactToThePointer) {
    addSession();
    for (const IslandSurface& surface : {IslandSurface::approvalCard("s1"), IslandSurface::questionCard("s1")}) {
        store.setSurface(surface);
        gate().hoverMoved(4);
        gate().hoverEnded();
        const std::vector<Decision> got = decisions();
        // Each of the two events writes "received" and then the refusal, which puts the refusals
        // at 1 and 3. The assert stops the test before it can index a shorter list.
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[1], (Decision{"blocked-by-prompt-surface", true, ""}));
        EXPECT_EQ(got[3], (Decision{"blocked-by-prompt-surface", false, ""}));
        EXPECT_EQ(store.surface(), surface);
        EXPECT_FALSE(gate().timerArmed());
    }
}

TEST_F(NotchHoverGateTest, aCompletionCardStaysUntilEnteredOrDeferredAndFoldsOnceLeftAfterEntering) {
    addSession();
    store.setSurface(IslandSurface::completionCard("s1"));
    // Calls the gate directly to report an exit that no arrival preceded. The card hasn't been
    // entered, so it stays.
    gate().islandHoverGate(false, "view-hover");
    EXPECT_EQ(decisions().back(), (Decision{"completion-card-exit", false, "collapses=false"}));
    EXPECT_EQ(store.surface(), IslandSurface::completionCard("s1"));

    gate().hoverMoved(4);
    EXPECT_EQ(decisions().back(), (Decision{"completion-card", true, ""}));
    EXPECT_TRUE(store.completions().completionHasBeenEntered());
    gate().hoverEnded();
    EXPECT_EQ(decisions().back(), (Decision{"completion-card-exit", false, "collapses=true"}));
    // The clock was not advanced: leaving an entered card folds it without the collapse delay.
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

TEST_F(NotchHoverGateTest, aMenuVerbSwallowsTheNextExitAndAnOpenPopoverHoldsTheIslandOpen) {
    addSession();
    gate().hoverMoved(4);
    advance(0.2);
    // The flag covers a single exit. The gate clears it while swallowing that exit and arms no
    // collapse timer.
    store.rotation().setIslandMenuVerbExitPending(true);
    gate().islandHoverGate(false, "view-hover");
    EXPECT_EQ(decisions().back(), (Decision{"menu-verb-exit-swallowed", false, ""}));
    EXPECT_FALSE(store.rotation().islandMenuVerbExitPending());
    EXPECT_FALSE(gate().timerArmed());

    store.popovers().panelPopoverDidOpen(PanelPopover::tips());
    // With the flag used up, this exit gets as far as the popover check, which keeps the list
    // open.
    gate().islandHoverGate(false, "view-hover");
    EXPECT_EQ(decisions().back(), (Decision{"panel-popover-open", false, ""}));
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
}

TEST_F(NotchHoverGateTest, theCollapseSettingOffKeepsThePanelOpenButCancelsAPendingOpen) {
    addSession();
    settings()->set(false, "collapseOnMouseLeave");
    gate().hoverMoved(4);
    // The setting stops the fold, but the exit still cancels the pending open. The surface
    // therefore stays collapsed a second later, well past the 0.2 s delay.
    gate().hoverEnded();
    EXPECT_EQ(decisions().back(), (Decision{"exit-setting-off", false, ""}));
    EXPECT_EQ(gate().phase(), NotchHoverPhase::collapsed);
    advance(1);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());

    // Now the list is open before the pointer leaves, and the same setting keeps it open.
    gate().openFromClick();
    gate().hoverEnded();
    advance(1);
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
}

TEST_F(NotchHoverGateTest, brushingTheNotchAndLeavingSidewaysFoldsAtOnce) {
    addSession();
    struct Case {
        const char* name;
        std::optional<QPointF> pointer;
        bool frameGoes;
        // The decision expected right after "received"; empty where the exit takes the ordinary
        // delayed collapse.
        std::optional<Decision> quickClose;
        bool foldsAtOnce;
    } cases[] = {
        {"sideways, far from the middle", QPointF(1100, 10), false,
         Decision{"collapse-accidental-open", false, "sinceOpen=50ms sinceShown=30ms depth=10 offset=380"}, true},
        {"sideways, near the middle", QPointF(1000, 10), false,
         Decision{"quick-close-declined-pointer-on-island", false, "sinceShown=30ms depth=10 offset=280"}, false},
        {"window gone while looking", QPointF(1100, 10), true,
         Decision{"quick-close-declined-pointer-on-island", false, "sinceShown=30ms depth=10 offset=unknown"}, false},
        {"no pointer position", std::nullopt, false, std::nullopt, false},
        {"below the notch band", QPointF(1100, 40), false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the list open; each case has to open it by hovering.
        store.setSurface(IslandSurface::collapsed());
        made.reset();
        surroundings->pointer = c.pointer;
        surroundings->frameGoesAfterFirstRead = c.frameGoes;
        surroundings->frameReads = 0;
        gate().hoverMoved(4);
        advance(0.2);
        // The list is shown 20 ms after it opens and left 30 ms later, which gives sinceShown=30ms
        // and sinceOpen=50ms.
        advance(0.02);
        gate().noteHoverOpenShown();
        advance(0.03);
        decisions();
        gate().hoverEnded();
        std::vector<Decision> got = decisions();
        ASSERT_GE(got.size(), 2u);
        if (c.quickClose) {
            EXPECT_EQ(got[1], *c.quickClose);
        } else {
            EXPECT_EQ(got[1].decision, "collapse-armed");
        }
        // Checked without advancing the clock, so a collapse that is merely armed doesn't count as
        // folding at once.
        EXPECT_EQ(store.surface() == IslandSurface::collapsed(), c.foldsAtOnce);
    }
}

TEST_F(NotchHoverGateTest, aClickOpensAtOnceUnlessThePressDraggedThePanel) {
    addSession();
    settings()->set(true, "allowHorizontalDrag");
    surroundings->pressMoved = true;
    // The fake reports that the press moved the panel, so the click counts as a drag and opens
    // nothing.
    gate().openFromClick();
    EXPECT_EQ(decisions(), (std::vector<Decision>{{"click-declined-drag", false, ""}}));
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());

    surroundings->pressMoved = false;
    gate().openFromClick();
    EXPECT_EQ(decisions(), (std::vector<Decision>{{"click-open", false, ""}}));
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    // A click open is never taken for an accidental hover open.
    surroundings->pointer = QPointF(1100, 10);
    // The pointer is where a hover-opened list would fold at once. After a click the exit just
    // arms the delayed collapse.
    gate().islandHoverGate(false, "view-hover");
    EXPECT_EQ(decisions()[1].decision, "collapse-armed");
}

TEST_F(NotchHoverGateTest, aCardClosingUnderTheRestingPointerIsNotANewArrivalUntilThePointerMovesIntoTheBand) {
    addSession();
    store.setSurface(IslandSurface::approvalCard("s1"));
    // 60 is below the 32-point band, so the pointer rests on the card and not on the notch.
    gate().hoverMoved(60);
    store.setSurface(IslandSurface::collapsed());
    EXPECT_EQ(gate().stay(), NotchHoverStay::cardClosedUnder);
    decisions();
    // Movement still outside the band writes no record. At 10 the pointer is inside it and counts
    // as an arrival, with a source of its own in the record.
    gate().hoverMoved(60);
    EXPECT_TRUE(decisions().empty());
    gate().hoverMoved(10);
    EXPECT_EQ(decisions().front(), (Decision{"received", true, received(false, "collapsed", false, "view-hover-after-card")}));
}

TEST_F(NotchHoverGateTest, theLastPopoverClosingFoldsOnlyWhenThePointerIsKnownToBeElsewhere) {
    addSession();
    gate().openFromClick();
    struct Case {
        const char* name;
        std::optional<bool> underPointer;
        bool recordsClose;
    } cases[] = {{"pointer over the panel", true, false},
                 {"platform cannot say", std::nullopt, false},
                 {"pointer elsewhere", false, true}};
    // Only a definite "elsewhere" records the close. An empty answer is treated like a pointer
    // over the panel, so the island isn't folded on a guess.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surroundings->underPointer = c.underPointer;
        store.popovers().panelPopoverDidOpen(PanelPopover::tips());
        decisions();
        store.popovers().panelPopoverDidClose(PanelPopover::tips(), false, false);
        const std::vector<Decision> got = decisions();
        // The emptiness check comes first because front() on an empty vector is undefined.
        EXPECT_EQ(!got.empty() && got.front().decision == "panel-popover-closed", c.recordsClose);
    }
    store.popovers().panelPopoverDidOpen(PanelPopover::tips());
    // The second argument is now true, and the close gets its own decision although the pointer is
    // still reported elsewhere.
    store.popovers().panelPopoverDidClose(PanelPopover::tips(), true, false);
    EXPECT_EQ(decisions().back(), (Decision{"panel-popover-closed-by-its-verb", false, ""}));
}

// An open menu takes the pointer on X11: the panel sees it leave while the user still chooses.
TEST_F(NotchHoverGateTest, anOpenCardMenuHoldsTheIslandOpenAndItsClosingFoldsOnlyWithThePointerElsewhere) {
    addSession();
    gate().openFromClick();
    store.cardEngagement().cardMenu(CardMenu::context("s1"), true);
    gate().islandHoverGate(false, "view-hover");
    EXPECT_EQ(decisions().back(), (Decision{"card-menu-open", false, ""}));
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());

    // Set before the menu closes, because the gate asks where the pointer is at that moment.
    surroundings->underPointer = true;
    store.cardEngagement().cardMenu(CardMenu::context("s1"), false);
    EXPECT_TRUE(decisions().empty()) << "the pointer came back to the panel";
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());

    store.cardEngagement().cardMenu(CardMenu::context("s1"), true);
    surroundings->underPointer = false;
    store.cardEngagement().cardMenu(CardMenu::context("s1"), false);
    const std::vector<Decision> got = decisions();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().decision, "card-menu-closed");

    gate().openFromClick();
    // This tracker is reached through shared() and not through the fixture, so the closing call
    // below also keeps an open menu from leaking into later tests.
    HeaderMenuTracking::shared().tracking("api", true);
    gate().islandHoverGate(false, "view-hover");
    EXPECT_EQ(decisions().back(), (Decision{"card-menu-open", false, ""})) << "a group header's menu holds it too";
    EXPECT_EQ(store.surface(), IslandSurface::sessionList());
    HeaderMenuTracking::shared().tracking("api", false);
    EXPECT_EQ(decisions().front().decision, "card-menu-closed");
}

TEST_F(NotchHoverGateTest, hapticsFollowTheIntensityAndTheThirdTapsTwice) {
    addSession();
    settings()->set(true, "hapticOnHover");
    const struct {
        std::int64_t intensity;
        // Each pair is the pattern and its immediate flag. Intensity 3 expects two immediate taps,
        // the others one that isn't immediate.
        std::vector<std::pair<Pattern, bool>> calls;
    } cases[] = {{1, {{Pattern::alignment, false}}},
                 {2, {{Pattern::levelChange, false}}},
                 {3, {{Pattern::levelChange, true}, {Pattern::levelChange, true}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        // The gate and its list of calls live through all the cases, so earlier taps have to be
        // cleared.
        haptics->clear();
        settings()->set(c.intensity, "hapticIntensity");
        gate().hoverMoved(4);
        // 0.3 s passes the 0.2 s open delay. The same wait after the exit passes the collapse
        // delay, so the next case starts from a folded island.
        advance(0.3);
        EXPECT_EQ(*haptics, c.calls);
        gate().hoverEnded();
        advance(0.3);
    }
}

} // namespace
} // namespace torvel
