#pragma once

#include <optional>
#include <vector>

// The conversation page's two layouts. The column of turns is sized so that, pinned to the page's
// bottom, the page's top edge falls on a turn's top or between two of its lines, never through a
// line; the tail window shows the last lines of one long reply with a fade where it is cut.
namespace torvel::ConversationPageLayout {

inline constexpr double probeWidth = 100000;
inline constexpr double nominalLineHeight = 16;

// The line pitch from the rows' single-line heights.
double linePitch(const std::vector<double>& singles);

struct Plan {
    std::vector<double> offsets;
    double total = 0;
    bool operator==(const Plan&) const = default;
};
Plan plan(const std::vector<double>& heights, const std::vector<double>& singleLineHeights, double spacing, double page);

struct TailCap {
    // A line count; none: as many whole lines as fit `page`.
    std::optional<int> lines;
    double page = 0;
};
struct Tail {
    double height = 0;
    // Where the full text starts, relative to the window's top (its last line on the bottom).
    double textOffset = 0;
    double fadeHeight = 0;
    bool operator==(const Tail&) const = default;
};
Tail tail(const TailCap& cap, double fullHeight, double pitch, double fadeLines);

} // namespace torvel::ConversationPageLayout
