/*
 * Chooses the island's screen and works out the sizes at its top edge. preferred() reduces the
 * screens to candidates, lets autoPreferredIndex() pick an index and maps it back, so both lists
 * must keep the same order. The top band's height also depends on the settings store, while the
 * other results follow from the arguments alone. signature() and screen() let a screen be named by
 * its frame and found again.
 */
#include "Torvel/Panel/Screens/ScreenDetector.h"

#include "TorvelCore/Panel/NotchHeightMode.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <algorithm>

namespace torvel::ScreenDetector {

namespace {

constexpr double leastNotchGap = 160;
constexpr double mostNotchGap = 240;
constexpr double notchGapShare = 0.14;
constexpr double customHeightFallback = 37;
constexpr double leastCustomHeight = 15;
constexpr double mostCustomHeight = 60;
constexpr double leastMenuBarBand = 5;
constexpr double menuBarFallback = 25;

// Half-open containment: the top and left edges belong to the rectangle, the bottom and right
// edges to its neighbour, so a point on a shared edge picks one screen.
bool containsPoint(const QRectF& rect, QPointF point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

double overlapArea(const QRectF& frame, const QRectF& bounds) {
    const QRectF overlap = frame.intersected(bounds);
    // Rectangles that merely touch share no area and count as not overlapping.
    if (overlap.isEmpty()) return 0;
    return overlap.width() * overlap.height();
}

} // namespace

std::optional<std::size_t> autoPreferredIndex(const std::vector<Candidate>& candidates,
                                              std::optional<QRectF> activeWindowBounds) {
    if (candidates.empty()) return std::nullopt;
    if (activeWindowBounds) {
        // The middle decides before the area does. A window whose centre lies in a gap between
        // screens, or off the desktop, goes on to the overlap test.
        const QPointF middle = activeWindowBounds->center();
        for (std::size_t index = 0; index < candidates.size(); ++index) {
            if (containsPoint(candidates[index].frame, middle)) return index;
        }
        std::size_t best = 0;
        double bestArea = 0;
        for (std::size_t index = 0; index < candidates.size(); ++index) {
            const double area = overlapArea(candidates[index].frame, *activeWindowBounds);
            // Strictly greater, so the earlier screen wins a tie and a screen with no overlap is
            // not picked.
            if (area > bestArea) {
                best = index;
                bestArea = area;
            }
        }
        // A window that overlaps no screen is treated like no window at all, and the tests below
        // decide.
        if (bestArea > 0) return best;
    }
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (candidates[index].hasNotch) return index;
    }
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (candidates[index].isMain) return index;
    }
    return 0;
}

PanelScreen preferred(const std::vector<PanelScreen>& screens, std::optional<std::size_t> mainScreenIndex,
                      std::optional<QRectF> frontmostWindowBounds) {
    if (screens.empty()) return PanelScreen{};
    std::vector<Candidate> candidates;
    candidates.reserve(screens.size());
    for (std::size_t index = 0; index < screens.size(); ++index) {
        // An empty mainScreenIndex equals no index, so then no candidate is marked as main.
        candidates.push_back({screens[index].frame, screens[index].hasNotch(), mainScreenIndex == index});
    }
    const std::optional<std::size_t> chosen = autoPreferredIndex(candidates, frontmostWindowBounds);
    if (chosen && *chosen < screens.size()) return screens[*chosen];
    if (mainScreenIndex && *mainScreenIndex < screens.size()) return screens[*mainScreenIndex];
    return screens.front();
}

double notchWidth(const PanelScreen& screen) {
    const double left = screen.auxiliaryTopLeftArea ? screen.auxiliaryTopLeftArea->width() : 0;
    const double right = screen.auxiliaryTopRightArea ? screen.auxiliaryTopRightArea->width() : 0;
    // One area is enough, the other counting as 0. A screen 1500 points wide with 650 on each side
    // leaves a notch of 200.
    if (left > 0 || right > 0) return screen.frame.width() - left - right;
    // The share is held between 160 and 240 points: a width of 1000 gives 140 and is raised to
    // 160, 1500 gives 210, and 1920 gives 268.8 and is cut to 240.
    return std::min(std::max(screen.frame.width() * notchGapShare, leastNotchGap), mostNotchGap);
}

double topBarHeight(const PanelScreen& screen, const std::optional<PanelScreen>& mainScreen) {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    const NotchHeightMode mode = NotchHeightModes::fromRaw(defaults->stringForKey("notchHeightMode").value_or(""))
                                     .value_or(NotchHeightMode::matchNotch);
    if (mode == NotchHeightMode::custom) {
        double height = defaults->doubleForKey("customNotchHeight");
        // Written as a negation so that NaN takes the fallback too, along with zero and negative
        // heights.
        if (!(height > 0)) height = customHeightFallback;
        // A stored height of 80 becomes 60, and one of 10 becomes 15.
        return std::max(std::min(height, mostCustomHeight), leastCustomHeight);
    }
    if (mode == NotchHeightMode::matchNotch && screen.safeAreaTop > 0) return screen.safeAreaTop;
    // A band of 5 points or less counts as no top panel. The main screen's band is tried next, and
    // 25 is used when that is no better.
    if (screen.menuBarHeight() > leastMenuBarBand) return screen.menuBarHeight();
    if (!mainScreen) return menuBarFallback;
    if (mainScreen->menuBarHeight() > leastMenuBarBand) return mainScreen->menuBarHeight();
    return menuBarFallback;
}

std::string signature(const PanelScreen& screen) {
    // toAlignedRect() rounds outwards: a frame from x 0.5 to 100.5 gives x 0 and width 101.
    const QRect whole = screen.frame.toAlignedRect();
    return std::to_string(whole.x()) + ":" + std::to_string(whole.y()) + ":" + std::to_string(whole.width()) + ":" +
           std::to_string(whole.height());
}

std::optional<PanelScreen> screen(std::string_view matching, const std::vector<PanelScreen>& in) {
    for (const PanelScreen& candidate : in) {
        if (signature(candidate) == matching) return candidate;
    }
    return std::nullopt;
}

} // namespace torvel::ScreenDetector
