#pragma once

#include <QVariant>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class QScreen;

// Finds where other applications' status icons sit in a screen's menu bar, so the island can
// keep clear of them.
namespace torvel::MenuBarIconAvoidance {

// A closed interval of horizontal positions in points, in the global screen space.
struct Range {
    double lower = 0;
    double upper = 0;

    bool operator==(const Range&) const = default;
};

inline constexpr std::int64_t statusIconLayer = 25;
inline constexpr double bandSlack = 1;
inline constexpr double mergeGap = 8;

// Keys of one window-info map; "bounds" is a map of "X", "Y", "Width" and "Height".
inline constexpr std::string_view layerKey = "layer";
inline constexpr std::string_view ownerPIDKey = "ownerPID";
inline constexpr std::string_view boundsKey = "bounds";

// A screen in bottom-up global coordinates (y grows upward, as screen frames do).
struct ScreenFrame {
    double left = 0;
    double right = 0;
    double top = 0;
    double visibleTop = 0;

    bool operator==(const ScreenFrame&) const = default;
};

// What the window server tells about the on-screen windows and the screens.
struct WindowServerView {
    // A list of window-info maps, top-down y from the primary screen's top edge; anything else reads as none.
    QVariant windowList;
    // Top edge of the primary screen's frame; none without screens.
    std::optional<double> primaryTop;
    double statusBarThickness = 0;
    std::int64_t ownPid = 0;
};

// Ranges of other processes' status-icon windows in `on`'s menu bar, in the list's order.
std::vector<Range> occupiedMenuBarRanges(const ScreenFrame& on, const WindowServerView& view);
// The same for a Qt screen, over this desktop's window list.
std::vector<Range> occupiedMenuBarRanges(const QScreen& on);

// Sorted by lower bound, with ranges at most `mergeGap` apart merged.
std::vector<Range> mergeRanges(std::vector<Range> ranges);

} // namespace torvel::MenuBarIconAvoidance
