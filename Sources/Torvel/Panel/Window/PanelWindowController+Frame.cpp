/*
 * Works out where the panel belongs from the platform's screens and the saved settings, and
 * applies it to the window. panelSize feeds panelFrame, and setPanelFrame writes the result in
 * whole pixels. panelScreen prefers the screen the panel is already on and falls back to
 * chosenScreen. Both refreshFrameIfChanged and windowDidMove stand back while a drag or a screen
 * hop is moving the window.
 */
#include "Torvel/Panel/Window/PanelWindowController+State.h"

#include "Torvel/Panel/Height/PanelChromeCharge.h"
#include "Torvel/Panel/Screens/PanelFrameGeometry.h"
#include "Torvel/Panel/Screens/ScreenDetector.h"
#include "Torvel/Store/AppState.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <cmath>

namespace torvel {

namespace {

std::string displayChoice() {
    return SettingsStore::defaults()->stringForKey("displayChoice").value_or("auto");
}

QRect wholeFrame(const QRectF& frame) {
    return QRect(static_cast<int>(std::lround(frame.x())), static_cast<int>(std::lround(frame.y())),
                 static_cast<int>(std::lround(frame.width())), static_cast<int>(std::lround(frame.height())));
}

} // namespace

std::vector<PanelScreen> PanelWindowController::screens() const {
    return platform().screens();
}

std::optional<PanelScreen> PanelWindowController::mainScreen() const {
    const std::vector<PanelScreen> all = screens();
    const std::optional<std::size_t> index = platform().mainScreenIndex();
    // The list and the index come from separate calls, so an index past the end counts as no main
    // screen.
    if (!index || *index >= all.size()) return std::nullopt;
    return all[*index];
}

double PanelWindowController::topBarHeight(const PanelScreen& screen) const {
    return ScreenDetector::topBarHeight(screen, mainScreen());
}

PanelScreen PanelWindowController::chosenScreen() const {
    const std::vector<PanelScreen> all = screens();
    // The index refers to this same list. If the saved choice gives none, the main screen and the
    // frontmost window's bounds guide the pick.
    const std::optional<std::size_t> chosen = PanelFrameGeometry::chosenScreenIndex(displayChoice(), all, std::nullopt);
    if (chosen) return all[*chosen];
    return ScreenDetector::preferred(all, platform().mainScreenIndex(), platform().frontmostWindowBounds());
}

PanelScreen PanelWindowController::panelScreen() const {
    const Live& state = *live;
    const std::vector<PanelScreen> all = screens();
    if (state.panel) {
        const QRectF frame(state.panel->geometry());
        const PanelScreen* best = nullptr;
        double bestArea = 0;
        // The largest overlap wins: a panel 100 tall with 400 of its width on one screen and 200
        // on the next scores 40000 against 20000. A tie keeps the earlier screen, and no overlap
        // at all selects none.
        for (const PanelScreen& screen : all) {
            const QRectF overlap = screen.frame.intersected(frame);
            const double area = overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
            if (area > bestArea) {
                best = &screen;
                bestArea = area;
            }
        }
        if (best) return *best;
    }
    // With no panel, or one lying off every screen, the last chosen screen is used if it is still
    // in the list.
    if (std::optional<PanelScreen> last = ScreenDetector::screen(state.lastChosenScreenSignature, all)) return *last;
    return chosenScreen();
}

QSizeF PanelWindowController::panelSize(const PanelScreen& screen) const {
    const std::int64_t maxVisible = SettingsStore::defaults()->integerForKey("maxVisibleSessions");
    return PanelFrameGeometry::panelSize(screen, topBarHeight(screen), maxVisible, *live->heightBudget,
                                         PanelChromeCharge::storeFacts(live->appState.archiveUndo()))
        .size;
}

QRectF PanelWindowController::panelFrame(const PanelScreen& screen) const {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    // Holds `screen` by reference, so it must not be kept beyond this call.
    const PanelFrameGeometry::OccupiedRanges ranges = [this, &screen] {
        return live->environment.occupiedMenuBarRanges(screen);
    };
    return PanelFrameGeometry::panelFrame(screen, panelSize(screen), defaults->boolForKey("allowHorizontalDrag"),
                                          defaults->doubleForKey("panelHorizontalOffset"),
                                          defaults->boolForKey("avoidMenuBarIcons"), ranges);
}

void PanelWindowController::setPanelFrame(const QRectF& frame) {
    if (!live->panel) return;
    const QRect whole = wholeFrame(frame);
    // Compared after rounding, since the window's geometry is in whole pixels; an unchanged frame
    // causes no further move or resize.
    if (live->panel->geometry() != whole) live->panel->setGeometry(whole);
}

void PanelWindowController::refreshFrameIfChanged() {
    const Live& state = *live;
    if (!state.panel || state.isAnimatingScreenHop || state.isDraggingPanel) return;
    setPanelFrame(panelFrame(panelScreen()));
}

void PanelWindowController::windowDidMove() {
    const Live& state = *live;
    if (state.isDraggingPanel || state.isAnimatingScreenHop || !state.panel) return;
    if (!PanelFrameGeometry::needsRepin(state.panel->y(), panelScreen())) return;
    // Never inside the window's own move notification: after the current event.
    later([](PanelWindowController& self) {
        // Checks everything again, because a drag or hop may have begun, or the panel gone, since
        // this was queued. The frame is also computed afresh here.
        const Live& now = *self.live;
        if (now.isDraggingPanel || now.isAnimatingScreenHop || !now.panel) return;
        self.setPanelFrame(self.panelFrame(self.panelScreen()));
    });
}

} // namespace torvel
