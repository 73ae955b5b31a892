/*
 * Works out where a conversation column may be cut so that whole lines show. The plan stacks the
 * turns, finds how far they overflow the page and pads the total so the page's top edge meets a
 * line boundary; the tail does the like for one long reply.
 */
#include "TorvelCore/List/Conversation/ConversationPageLayout.h"

#include <algorithm>
#include <cmath>

namespace torvel::ConversationPageLayout {

namespace {

constexpr double singleLineLimit = 22;
constexpr double nothing = 1;
constexpr double fadeTolerance = 0.5;

// Never below one, since callers divide by the result.
double wholeLines(double height, double pitch) { return std::max(std::round(height / pitch), 1.0); }

} // namespace

// Heights of 1 or less count as unmeasured. A smallest height above 22 is taken as several lines:
// 34 is about two nominal lines of 16, so the pitch is 17.
double linePitch(const std::vector<double>& singles) {
    double smallest = 0;
    bool found = false;
    for (double value : singles) {
        if (value > nothing && (!found || value < smallest)) {
            smallest = value;
            found = true;
        }
    }
    if (!found) return nominalLineHeight;
    if (smallest <= singleLineLimit) return smallest;
    return smallest / wholeLines(smallest, nominalLineHeight);
}

Plan plan(const std::vector<double>& heights, const std::vector<double>& singleLineHeights, double spacing, double page) {
    Plan result;
    if (heights.empty()) {
        result.total = page;
        return result;
    }
    double next = 0;
    for (double height : heights) {
        result.offsets.push_back(next);
        next += height + spacing;
    }
    const double content = result.offsets.back() + heights.back();
    if (page >= content) {
        result.total = page;
        return result;
    }
    // Turns of 80 and 60 with spacing 10 on a page of 100 overflow by 50. At pitch 20 the cut
    // moves down to 60, the total becomes 160, and the pinned page starts exactly at 60.
    const double overflow = content - page;
    const double pitch = linePitch(singleLineHeights);
    double cut = content;
    for (std::size_t at = 0; at < heights.size(); ++at) {
        const double offset = result.offsets[at];
        // An overflow that ends in the gap between turns lands here, on the next turn's top.
        if (offset >= overflow) {
            cut = offset;
            break;
        }
        if (offset + heights[at] > overflow) {
            const double line = heights[at] / wholeLines(heights[at], pitch);
            cut = std::min(offset + std::ceil((overflow - offset) / line) * line, offset + heights[at]);
            break;
        }
    }
    result.total = content + (cut - overflow);
    return result;
}

// Needs a pitch above 0. Pitch 16 on a page of 100 gives six lines, 96; a full height of 160 then
// starts at -64.
Tail tail(const TailCap& cap, double fullHeight, double pitch, double fadeLines) {
    Tail result;
    const double height = cap.lines ? pitch * std::max(*cap.lines, 1)
                                    : std::max(std::floor(cap.page / pitch) * pitch, pitch);
    result.height = std::min(height, fullHeight);
    result.textOffset = result.height - fullHeight;
    result.fadeHeight = result.height + fadeTolerance < fullHeight ? fadeLines * pitch : 0;
    return result;
}

} // namespace torvel::ConversationPageLayout
