/*
 * Decides which screen the panel goes on, how large it is and where its frame sits. The height is
 * the chrome plus the larger of the card budget and the list column, within a least height and the
 * screen's usable height. The frame then hangs from the screen's top edge, centred unless a drag
 * offset, menu bar icons or the screen's sides shift it. Sizing through a PanelHeightBudget also
 * writes the usable height and top chrome back to it.
 */
#include "Torvel/Panel/Screens/PanelFrameGeometry.h"

#include "Torvel/Panel/Height/PanelHeightBudget.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace torvel::PanelFrameGeometry {

namespace {

using MenuBarIconAvoidance::Range;

// Touching counts as overlapping.
bool overlaps(double left, double width, const Range& range) {
    return !(left + width < range.lower || left > range.upper);
}

bool overlapsAny(double left, double width, const std::vector<Range>& ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const Range& range) { return overlaps(left, width, range); });
}

// The nearest position beside the icons that stays on the screen, moves at most a quarter of the
// screen's width and covers no other icons; none when there is no such place.
std::optional<double> iconDodgingLeft(const PanelScreen& screen, double left, double width,
                                      const std::vector<Range>& ranges) {
    // None also stands for no move being needed; the caller keeps its position in both cases.
    if (!overlapsAny(left, width, ranges)) return std::nullopt;
    std::optional<double> best;
    for (const Range& range : ranges) {
        // A range of 100 to 140 and a width of 50 give the candidates 50 - iconClearance and 140 +
        // iconClearance.
        for (const double candidate : {range.lower - iconClearance - width, range.upper + iconClearance}) {
            const bool kept = screen.frame.left() <= candidate && candidate + width <= screen.frame.right() &&
                              std::abs(candidate - left) <= mostIconDodgeShare * screen.frame.width() &&
                              !overlapsAny(candidate, width, ranges);
            // The strict comparison keeps the earlier candidate on a tie, so the left side of a
            // range wins over its right.
            if (kept && (!best || std::abs(candidate - left) < std::abs(*best - left))) best = candidate;
        }
    }
    return best;
}

} // namespace

std::optional<std::size_t> chosenScreenIndex(std::string_view displayChoice, const std::vector<PanelScreen>& screens,
                                             std::optional<std::size_t> preferred) {
    if (!displayChoice.starts_with(screenChoicePrefix)) return preferred;
    const std::string_view rest = displayChoice.substr(screenChoicePrefix.size());
    long long index = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
    // The whole rest has to parse as a number: "1" is taken, but an empty rest, "1x" or " 1" falls
    // back to the preferred screen.
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) return preferred;
    if (index < 0 || static_cast<unsigned long long>(index) >= screens.size()) return preferred;
    return static_cast<std::size_t>(index);
}

PanelSize panelSize(const PanelScreen& screen, double topBarHeight, std::int64_t maxVisibleSessions,
                    const PanelListColumn& listColumn, double chromeCharge) {
    PanelSize result;
    result.topChrome = topBarHeight + PanelHeightLayout::hairline;
    result.usable = screen.visibleFrame.bottom() - screen.frame.top();
    const double cards = PanelHeightLayout::cardBudget(maxVisibleSessions);
    // With a bar of 32, a usage height of 40 and no undo row, the charge is 72 plus the hairline,
    // topChrome 32 plus the hairline, and the extra 40.
    const double chromeExtra = chromeCharge - result.topChrome;
    const double column = PanelHeightLayout::naturalColumnHeight(listColumn);
    const double height =
        std::max(PanelHeightLayout::leastWindowHeight, result.topChrome + chromeExtra + std::max(cards, column));
    // The usable height caps last, so on a short screen the window may end up below
    // leastWindowHeight.
    result.size = QSizeF(std::min(screen.frame.width() - PanelHeightLayout::panelWidthMargin,
                                  PanelHeightLayout::panelWidth),
                         std::min(result.usable, height));
    return result;
}

PanelSize panelSize(const PanelScreen& screen, double topBarHeight, std::int64_t maxVisibleSessions,
                    PanelHeightBudget& budget, const PanelChromeCharge::StoreFacts& storeFacts) {
    const double chromeCharge = PanelChromeCharge::current(topBarHeight, storeFacts, budget.usageNaturalHeight());
    const PanelSize result = panelSize(screen, topBarHeight, maxVisibleSessions, budget.listColumn(), chromeCharge);
    budget.setUsable(result.usable);
    budget.setTopChrome(result.topChrome);
    return result;
}

QRectF panelFrame(const PanelScreen& screen, QSizeF size, bool allowHorizontalDrag, double horizontalOffset,
                  bool avoidMenuBarIcons, const OccupiedRanges& occupiedRanges) {
    const double width = size.width();
    const double offset = allowHorizontalDrag ? horizontalOffset : 0;
    double left = screen.frame.center().x() - width / 2 + offset;

    // On a notched screen the panel always stays centred under the notch.
    if (avoidMenuBarIcons && offset == 0 && !screen.hasNotch() && occupiedRanges) {
        // A panel dragged off centre is not moved away from icons, and the ranges are asked for
        // only when they can matter.
        const std::vector<Range> ranges = MenuBarIconAvoidance::mergeRanges(occupiedRanges());
        if (const std::optional<double> dodged = iconDodgingLeft(screen, left, width, ranges)) left = *dodged;
    }

    left = std::max(left, screen.frame.left());
    // The right clamp runs last, so a panel wider than the screen lines up with the right edge and
    // sticks out on the left.
    left = std::min(left, screen.frame.right() - width);
    return QRectF(left, screen.frame.top(), width, size.height());
}

bool needsRepin(double panelTop, const PanelScreen& screen) {
    return std::abs(panelTop - screen.frame.top()) > repinTolerance;
}

} // namespace torvel::PanelFrameGeometry
