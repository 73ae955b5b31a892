/*
 * Decides when the pointer opens or folds the island. The arrival filter turns raw moves and exits
 * into single arrivals and departures for islandHoverGate, which arms expandStep or passes exits
 * to pointerLeftIsland, which may arm collapseStep. These steps share the clock's one timer, so
 * arming one drops the other. openTheList and fold change the store's surface, and
 * surfaceDidChange brings the phase and the time marks into line with it. Popovers and menus hold
 * the island open, and their closing is handled as a late exit.
 */
#include "Torvel/Panel/Island/NotchHoverGate.h"

#include "Torvel/Card/NotchHoverInteraction.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/List/Conversation/ConversationPreviewCenter.h"
#include "Torvel/Menus/HeaderMenuTracking.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <cmath>
#include <cstdlib>

namespace torvel {

namespace {

using Kind = IslandSurface::Kind;

std::string flag(bool value) { return value ? "true" : "false"; }

// Cuts off the fraction, so 12.9 is logged as 12ms.
std::string wholeMilliseconds(double milliseconds) {
    return std::to_string(static_cast<long long>(std::trunc(milliseconds))) + "ms";
}

std::string integerText(double value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

bool isPromptCard(Kind kind) { return kind == Kind::approvalCard || kind == Kind::questionCard; }

int curveMilliseconds(double seconds) { return static_cast<int>(std::lround(seconds * 1000)); }

constexpr double microSeconds = 0.12;
constexpr double idleHoverOutSeconds = 0.3;
constexpr double slipForgiveness = 0.15;
constexpr double quickCloseWindow = 0.3;
constexpr double secondTapDelay = 0.05;

} // namespace

NotchHoverGate::NotchHoverGate(AppState& appState, std::function<Island()> island,
                               std::unique_ptr<NotchHoverClock> clock,
                               std::unique_ptr<NotchHoverSurroundings> surroundings,
                               std::unique_ptr<HapticPerformer> haptics, QObject* parent)
    : QObject(parent), appState(appState), island(std::move(island)), clock(std::move(clock)),
      surroundings(std::move(surroundings)), haptics(std::move(haptics)), lastSurface(appState.surface()),
      popoversWereOpen(!appState.popovers().panelPopoversOpen().empty()) {
    // The last surface and the popover state were taken from the store above, so the first signal
    // is compared with what was true at construction.
    connect(&appState, &AppState::surfaceChanged, this, &NotchHoverGate::surfaceDidChange);
    connect(&appState, &AppState::panelPopoversOpenChanged, this, &NotchHoverGate::popoversDidChange);
    connect(&appState, &AppState::cardMenuOpenChanged, this, &NotchHoverGate::cardMenusDidChange);
    connect(&HeaderMenuTracking::shared(), &HeaderMenuTracking::anyOpenChanged, this,
            &NotchHoverGate::cardMenusDidChange);
}

// A pending step holds a bare pointer to this gate and must not outlive it.
NotchHoverGate::~NotchHoverGate() { clock->cancel(); }

QString NotchHoverGate::phaseName() const { return QString::fromUtf8(rawValue(phaseValue).data()); }

void NotchHoverGate::record(const std::string& decision, bool hovering, const std::string& detail) {
    appState.records().recordHoverGate(decision, hovering, detail);
}

// Idle means no sessions while the island is set to stay visible anyway.
bool NotchHoverGate::isIdle() const {
    return appState.sessionMap().empty() && !SettingsStore::defaults()->boolForKey("hideWhenNoSession");
}

void NotchHoverGate::cancelTimer() { clock->cancel(); }

double NotchHoverGate::sinceMilliseconds(TimePoint then) const { return secondsBetween(then, clock->now()) * 1000; }

// ----- arrival filter

void NotchHoverGate::hoverEnded() {
    // One departure can be heard twice, from the view and from the window. Whichever comes first
    // sets the stay to away; a second one from the view is only recorded.
    if (stayValue != NotchHoverStay::away) {
        stayValue = NotchHoverStay::away;
        islandHoverGate(false, std::string(viewHoverSource));
        return;
    }
    record("exit-already-heard", false, "source=" + std::string(viewHoverSource));
}

void NotchHoverGate::hoverMoved(double y) {
    if (stayValue == NotchHoverStay::arrived) return;
    // After a card folded under the pointer, a move counts as an arrival only inside the notch
    // band. With a notch height of 32, y = 40 is ignored and y = 20 arrives. Without this, the
    // island would reopen under a pointer that was merely resting where the card had been.
    if (stayValue == NotchHoverStay::cardClosedUnder && y >= island().notchHeight &&
        appState.surface().kind() == Kind::collapsed) {
        return;
    }
    const NotchHoverStay old = stayValue;
    stayValue = NotchHoverStay::arrived;
    std::string source(viewHoverSource);
    if (old == NotchHoverStay::cardClosedUnder) source += "-after-card";
    islandHoverGate(true, source);
}

void NotchHoverGate::pointerLeftTheWindow() {
    // Told before the stay check, so it hears of window exits that the gate itself ignores.
    appState.justDoneCards().justDonePointerLeftWindow();
    if (stayValue == NotchHoverStay::away) return;
    stayValue = NotchHoverStay::away;
    islandHoverGate(false, std::string(windowExitSource));
}

// ----- the gate

void NotchHoverGate::islandHoverGate(bool hovering, const std::string& source) {
    const bool idle = isIdle();
    // Recorded before anything changes, so the entry shows the state the event met.
    record("received", hovering,
           "isHovered=" + flag(isHoveredValue) + " phase=" + std::string(rawValue(phaseValue)) +
               " appActive=" + flag(surroundings->applicationActive()) + " idle=" + flag(idle) + " source=" + source);

    if (hovering) {
        // A fresh arrival cancels the promise to swallow one exit; otherwise the next real
        // departure would be ignored.
        if (appState.rotation().islandMenuVerbExitPending()) appState.rotation().setIslandMenuVerbExitPending(false);
    } else {
        PanelTooltipCenter::shared().dismiss();
        ConversationPreviewCenter::shared().dismissHoverWell();
    }

    if (idle) {
        record("idle-indicator", hovering);
        // Drops a pending fade-out, so a pointer that returns within 0.3 seconds keeps the idle
        // indicator lit. The idle path touches neither the surface nor the phase.
        cancelTimer();
        if (hovering) {
            setIdleHovered(true);
        } else {
            clock->arm(idleHoverOutSeconds, [this] { setIdleHovered(false); });
        }
        return;
    }

    if (!hovering) {
        pointerLeftIsland(false);
        return;
    }

    const Kind kind = appState.surface().kind();
    if (isPromptCard(kind)) {
        record("blocked-by-prompt-surface", true);
        return;
    }
    if (kind == Kind::completionCard) {
        // Remembered because pointerLeftIsland treats a card the pointer has visited differently
        // from one it never reached.
        appState.completions().setCompletionHasBeenEntered(true);
        record("completion-card", true);
        return;
    }

    setIsHovered(true);
    const TimePoint now = clock->now();
    const bool collapsed = kind == Kind::collapsed;
    // A short slip off the closed island does not restart the stay. Leaving at 10.00 and returning
    // at 10.10 keeps the original start, while returning at 10.15 or later begins a new stay,
    // since the comparison is strict.
    const bool kept = hoverSlippedOffAt && secondsBetween(*hoverSlippedOffAt, now) < slipForgiveness &&
                      hoverStayBeganAt && collapsed;
    if (!kept) {
        hoverStayBeganAt = collapsed ? std::optional<TimePoint>(now) : std::nullopt;
    }
    hoverSlippedOffAt.reset();

    const UserDefaults& defaults = *SettingsStore::defaults();
    // Once the stay's start is kept, the time already spent on the island is passed on to the
    // wait. Over an open list there is no stay, so start and now are equal.
    const double wait = NotchHoverInteraction::expandWait(defaults, hoverStayBeganAt.value_or(now), now);
    // The intermediate phase is shown only when there is a delay to fill, and only from the
    // collapsed phase.
    if (NotchHoverInteraction::openDelay(defaults) > 0 && phaseValue == NotchHoverPhase::collapsed) {
        setPhase(NotchHoverPhase::prehover, curveMilliseconds(NotchHoverInteraction::prehoverDuration(defaults)));
    }
    // Also drops a collapse armed by an earlier exit.
    cancelTimer();
    clock->arm(wait, [this] { expandStep(); });
    record("expand-armed", true, kept ? "slip=kept wait=" + wholeMilliseconds(wait * 1000) : std::string());
}

void NotchHoverGate::expandStep() {
    if (!isHoveredValue) {
        record("expand-declined-not-hovered", false);
        return;
    }
    // Marks an opening caused by hover, which the quick-close check on exit relies on. If the list
    // is already open, the earlier mark stays.
    if (appState.surface().kind() == Kind::collapsed) {
        hoverOpenedAt = clock->now();
        hoverOpenShownAt.reset();
    }
    if (SettingsStore::defaults()->boolForKey("hapticOnHover")) playHaptic();
    if (phaseValue == NotchHoverPhase::prehover) setPhase(NotchHoverPhase::expanded, phaseMs);
    record("expanded", true);
    openTheList();
}

void NotchHoverGate::playHaptic() {
    switch (SettingsStore::defaults()->integerForKey("hapticIntensity")) {
    case 2: haptics->perform(HapticPerformer::Pattern::levelChange, false); break;
    case 3:
        haptics->perform(HapticPerformer::Pattern::levelChange, true);
        // The second tap follows 50 ms later through a separate shot, so cancelling the hover
        // timer does not remove it.
        clock->later(secondTapDelay, [this] { haptics->perform(HapticPerformer::Pattern::levelChange, true); });
        break;
    // Any intensity other than 2 or 3 gets the light pattern.
    default: haptics->perform(HapticPerformer::Pattern::alignment, false); break;
    }
}

// Handles a departure according to the surface. The flag is true when a popover or menu has just
// closed with the pointer off the panel; the exit then skips the menu-verb and held-open checks,
// which apply only to direct departures.
void NotchHoverGate::pointerLeftIsland(bool afterPopoverClosed) {
    const Kind kind = appState.surface().kind();
    if (isPromptCard(kind)) {
        record("blocked-by-prompt-surface", false);
        return;
    }

    if (kind == Kind::completionCard) {
        const auto collapseCompletion = [this] {
            cancelTimer();
            appState.completions().setDeferCollapseOnMouseLeave(false);
            appState.cancelCompletionQueue();
            fold();
        };
        if (!afterPopoverClosed && appState.rotation().islandMenuVerbExitPending()) {
            // Swallows exactly one exit; with the flag cleared, the next one is handled normally.
            appState.rotation().setIslandMenuVerbExitPending(false);
            record("menu-verb-exit-swallowed", false);
            cancelTimer();
            return;
        }
        // A card the pointer never entered stays up unless its collapse was deferred to the
        // pointer's leaving. A deferred one goes on to the popover check below on a direct exit,
        // and folds at once after a popover closed.
        if (!appState.completions().completionHasBeenEntered()) {
            const bool deferred = appState.completions().deferCollapseOnMouseLeave();
            if (!deferred || afterPopoverClosed) {
                record("completion-card-exit", false, "collapses=" + flag(deferred));
                if (deferred) collapseCompletion();
                return;
            }
        } else if (afterPopoverClosed) {
            record("completion-card-exit", false, "collapses=true");
            collapseCompletion();
            return;
        }
        if (heldOpen("completion-popover-open")) return;
        record("completion-card-exit", false, "collapses=true");
        collapseCompletion();
        return;
    }

    const UserDefaults& defaults = *SettingsStore::defaults();
    const bool collapsed = kind == Kind::collapsed;
    const int prehoverMs = curveMilliseconds(NotchHoverInteraction::prehoverDuration(defaults));
    if (!defaults.boolForKey("collapseOnMouseLeave")) {
        record("exit-setting-off", false);
        // Leaving the closed island starts the forgiveness period that the next arrival checks.
        if (hoverStayBeganAt && collapsed) hoverSlippedOffAt = clock->now();
        setIsHovered(false);
        // With the setting off an open list stays, but an opening still waiting on the timer is
        // dropped.
        cancelTimer();
        if (phaseValue == NotchHoverPhase::prehover) setPhase(NotchHoverPhase::collapsed, prehoverMs);
        return;
    }

    if (!afterPopoverClosed) {
        if (appState.rotation().islandMenuVerbExitPending()) {
            // This return comes before the hover flag is cleared, so the gate still counts as
            // hovered after a swallowed exit.
            appState.rotation().setIslandMenuVerbExitPending(false);
            record("menu-verb-exit-swallowed", false);
            cancelTimer();
            return;
        }
        // While something is open the exit is dropped here, and the reaction to its closing comes
        // back with the flag set.
        if (heldOpen("panel-popover-open")) return;
    }

    const TimePoint now = clock->now();
    // True for a hover opening that has not been shown yet or was shown less than 0.3 seconds ago.
    // Click openings clear the mark and so never qualify.
    const bool recentOpen = hoverOpenedAt && (!hoverOpenShownAt || secondsBetween(*hoverOpenShownAt, now) < quickCloseWindow);
    const std::optional<QRectF> frame = recentOpen && surroundings->hasPanelHost() ? surroundings->panelFrame()
                                                                                    : std::nullopt;
    // Without a pointer position the check cannot be made; nothing is recorded for it.
    const std::optional<QPointF> pointer = frame ? surroundings->pointerLocation() : std::nullopt;
    if (frame && pointer) {
        const double depth = pointer->y() - frame->top();
        const Island shape = island();
        // The pointer is still level with the notch band: with a notch height of 32, a depth of 10
        // passes and 40 does not.
        if (shape.notchHeight > depth) {
            std::optional<double> offset;
            if (const std::optional<QRectF> still = surroundings->panelFrame()) offset = pointer->x() - still->center().x();
            const std::string sinceShown =
                hoverOpenShownAt ? wholeMilliseconds(sinceMilliseconds(*hoverOpenShownAt)) : std::string("unshown");
            // Beside the panel rather than on it. With an open width of 620 the limit is 310, so
            // an offset of 350 folds at once, while 200 is recorded and goes on to the delayed
            // collapse.
            if (offset && std::abs(*offset) > shape.openPanelWidth / 2) {
                record("collapse-accidental-open", false,
                       "sinceOpen=" + wholeMilliseconds(sinceMilliseconds(*hoverOpenedAt)) + " sinceShown=" + sinceShown +
                           " depth=" + integerText(depth) + " offset=" + integerText(*offset));
                // Must precede the fold, because surfaceDidChange returns the phase to collapsed
                // only when the hover flag is clear.
                setIsHovered(false);
                cancelTimer();
                hoverOpenedAt.reset();
                hoverOpenShownAt.reset();
                fold();
                return;
            }
            record("quick-close-declined-pointer-on-island", false,
                   "sinceShown=" + sinceShown + " depth=" + integerText(depth) +
                       " offset=" + (offset ? integerText(*offset) : std::string("unknown")));
        }
    }

    setIsHovered(false);
    if (phaseValue == NotchHoverPhase::prehover) setPhase(NotchHoverPhase::collapsed, prehoverMs);
    if (hoverStayBeganAt && collapsed) hoverSlippedOffAt = now;
    armCollapseAfterExit();
}

void NotchHoverGate::armCollapseAfterExit() {
    // This also removes a pending expandStep, so an island left before it opened stays closed.
    cancelTimer();
    const double wait = NotchHoverInteraction::collapseDelay(*SettingsStore::defaults());
    clock->arm(wait, [this] { collapseStep(); });
    record("collapse-armed", false, "wait=" + std::to_string(std::llround(wait * 1000)) + "ms");
}

void NotchHoverGate::collapseStep() {
    // State is checked again when the timer fires, since the pointer may be back or a card may
    // have come up during the wait.
    if (isHoveredValue) {
        record("collapse-declined-hovered", true);
        return;
    }
    if (appState.surface().isCard()) {
        record("collapse-declined-surface", false);
        return;
    }
    if (phaseValue == NotchHoverPhase::expanded) setPhase(NotchHoverPhase::collapsed, phaseMs);
    record("collapsed", false);
    fold();
}

void NotchHoverGate::openFromClick() {
    if (appState.surface().kind() != Kind::collapsed || !island().showBar) return;
    // A press that dragged the panel is not a click, so it must not open the list.
    if (surroundings->hasPanelHost() && SettingsStore::defaults()->boolForKey("allowHorizontalDrag") &&
        surroundings->pressMovedPanel()) {
        record("click-declined-drag", isHoveredValue);
        return;
    }
    // A click overtakes a hover opening still waiting on the timer. Clearing the marks keeps the
    // quick-close rule away from this opening.
    cancelTimer();
    hoverOpenedAt.reset();
    hoverOpenShownAt.reset();
    record("click-open", isHoveredValue);
    openTheList();
}

void NotchHoverGate::noteHoverOpenShown() {
    // Only the first showing after a hover opening counts. Opened at 10.0 and shown at 10.2, the
    // list can be quick-closed until 10.5.
    if (!hoverOpenedAt || hoverOpenShownAt) return;
    hoverOpenShownAt = clock->now();
    record("list-shown", isHoveredValue, "afterOpen=" + wholeMilliseconds(sinceMilliseconds(*hoverOpenedAt)));
}

void NotchHoverGate::openTheList() {
    // The curve is set before the surface, so whatever reacts to the surface change finds the
    // matching one.
    setSurfaceCurve(QStringLiteral("open"));
    appState.setSurface(IslandSurface::sessionList());
    appState.cancelCompletionQueue();
    // A session that is already active is kept; the first drawable one is a fallback.
    if (!appState.activeSessionId()) appState.setActiveSessionId(appState.rotation().firstDrawableSessionKey());
}

void NotchHoverGate::fold() {
    setSurfaceCurve(QStringLiteral("close"));
    appState.setSurface(IslandSurface::collapsed());
}

// ----- reactions

void NotchHoverGate::surfaceDidChange() {
    const IslandSurface old = lastSurface;
    const IslandSurface now = appState.surface();
    // Updated before the signal, so a surface change made by a listener is compared with this
    // surface and not the previous one.
    lastSurface = now;
    Q_EMIT surfaceWillSettle();

    // The stay rule: a card folding under a resting pointer is not yet a new arrival.
    if (stayValue == NotchHoverStay::arrived && (now.kind() == Kind::collapsed || now.kind() == Kind::sessionList) &&
        old.isCard() && now.kind() == Kind::collapsed) {
        // From here hoverMoved demands a move into the notch band before it reports an arrival.
        stayValue = NotchHoverStay::cardClosedUnder;
    }

    PanelTooltipCenter::shared().dismiss();
    ConversationPreviewCenter::shared().dismissHoverWell();

    if (now.kind() != Kind::collapsed) {
        setPhase(NotchHoverPhase::expanded, phaseMs);
        // A card ends the quick-close rule, but the session list keeps the marks, because
        // expandStep sets them just before it opens the list.
        if (now.isCard()) {
            hoverOpenedAt.reset();
            hoverOpenShownAt.reset();
        }
        hoverStayBeganAt.reset();
        hoverSlippedOffAt.reset();
    } else {
        // With the pointer still on the island the phase is left as it is.
        if (!isHoveredValue) setPhase(NotchHoverPhase::collapsed, phaseMs);
        hoverOpenedAt.reset();
        hoverOpenShownAt.reset();
    }
}

void NotchHoverGate::popoversDidChange() {
    const bool open = !appState.popovers().panelPopoversOpen().empty();
    // Only the step between none and some matters; a second popover opening beside the first
    // changes nothing.
    if (open == popoversWereOpen) return;
    popoversWereOpen = open;
    if (open) {
        // Stops a collapse that was armed before the popover opened.
        cancelTimer();
        return;
    }
    // Closing through its own verb or by unmounting says nothing about the pointer, so neither
    // counts as an exit.
    if (appState.popovers().panelPopoverClosedByItsVerb()) {
        record("panel-popover-closed-by-its-verb", isHoveredValue);
        return;
    }
    if (appState.popovers().panelPopoverClosedByUnmount()) {
        record("panel-popover-closed-by-unmount", isHoveredValue);
        return;
    }
    // With the pointer still on the panel, nothing folds now and its later departure is handled as
    // a direct exit.
    if (appState.surface().kind() == Kind::collapsed || pointerStaysOnPanel()) return;
    record("panel-popover-closed", false);
    pointerLeftIsland(true);
}

bool NotchHoverGate::menuOpen() const { return appState.cardActions().cardMenuOpen() || HeaderMenuTracking::shared().anyOpen(); }

void NotchHoverGate::cardMenusDidChange() {
    if (menuOpen()) {
        cancelTimer();
        return;
    }
    // A popover still open holds the island on its own; its closing decides.
    if (!appState.popovers().panelPopoversOpen().empty()) return;
    if (appState.surface().kind() == Kind::collapsed || pointerStaysOnPanel()) return;
    record("card-menu-closed", false);
    pointerLeftIsland(true);
}

// Returns whether a popover or menu keeps the island open, and if so records the reason and stops
// the timer. A popover is named first when both are open.
bool NotchHoverGate::heldOpen(const char* popoverDecision) {
    const char* decision = !appState.popovers().panelPopoversOpen().empty() ? popoverDecision
                           : menuOpen()                           ? "card-menu-open"
                                                                  : nullptr;
    if (!decision) return false;
    record(decision, false);
    cancelTimer();
    return true;
}

bool NotchHoverGate::pointerStaysOnPanel() const {
    // Without a panel window to ask, the hover flag is the only evidence of where the pointer is.
    if (!surroundings->hasPanelHost()) return isHoveredValue;
    // A window the platform cannot name counts as the panel, so the island never folds under the pointer.
    return surroundings->panelFrame() && surroundings->panelVisible() &&
           surroundings->panelUnderPointer().value_or(true);
}

// ----- published state

void NotchHoverGate::setPhase(NotchHoverPhase phase, int milliseconds) {
    // Setting the same phase again also keeps the earlier duration, so a repeated call cannot
    // alter a running transition.
    if (phase == phaseValue) return;
    phaseValue = phase;
    // Stored before the signal, so a listener reads the phase together with its own duration.
    phaseMs = milliseconds;
    Q_EMIT phaseChanged();
}

void NotchHoverGate::setIsHovered(bool hovered) {
    if (hovered == isHoveredValue) return;
    isHoveredValue = hovered;
    Q_EMIT isHoveredChanged();
}

void NotchHoverGate::setIdleHovered(bool hovered) {
    if (hovered == idleHoveredValue) return;
    idleHoveredValue = hovered;
    Q_EMIT idleHoveredChanged();
}

void NotchHoverGate::setSurfaceCurve(const QString& curve) {
    if (curve == surfaceCurveValue) return;
    surfaceCurveValue = curve;
    Q_EMIT surfaceCurveChanged();
}

} // namespace torvel
