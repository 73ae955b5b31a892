/*
 * Chooses which child tiles and count badges fit a strip, and which tiles fill a grid. The strip
 * starts from the largest number of children that could fit, works out the badges for those left
 * over, and drops the oldest drawn child until tiles and badges fit together. The grid filters by
 * outcome first, keeps the tail of the list, and cuts it into rows. Both take the end of the
 * entries as the newest and keep their order.
 */
#include "TorvelCore/Status/Progress/ProgressLineLayout.h"

#include <algorithm>
#include <cmath>

namespace torvel::ProgressLineLayout {

namespace {

ProgressGlyph child(const ProgressEntry& entry) {
    return {ProgressGlyph::Kind::child, entry.key, entry.outcome, 0};
}

// Subtracts the drawn children from the totals and gives a badge to each remainder above zero. The
// totals may exceed the entries, so children counted but not listed also appear here. With 4
// running, 2 completed and 3 of those drawn, the shared badge says 3.
std::vector<ProgressGlyph> overflow(const std::vector<ProgressEntry>& drawn, const ProgressCounts& counts) {
    std::int64_t runningOrCompleted = counts.running + counts.completed;
    std::int64_t stopped = counts.stopped;
    std::int64_t unknown = counts.unknown;
    for (const ProgressEntry& entry : drawn) {
        switch (entry.outcome) {
        case ProgressOutcome::running:
        case ProgressOutcome::completed: --runningOrCompleted; break;
        case ProgressOutcome::stopped: --stopped; break;
        case ProgressOutcome::unknown: --unknown; break;
        }
    }
    std::vector<ProgressGlyph> badges;
    if (runningOrCompleted > 0) badges.push_back({ProgressGlyph::Kind::overflow, {}, std::nullopt, runningOrCompleted});
    if (stopped > 0) badges.push_back({ProgressGlyph::Kind::overflow, {}, ProgressOutcome::stopped, stopped});
    if (unknown > 0) badges.push_back({ProgressGlyph::Kind::overflow, {}, ProgressOutcome::unknown, unknown});
    return badges;
}

} // namespace

std::vector<ProgressGlyph> derive(const std::vector<ProgressEntry>& entries, const ProgressCounts& counts,
                                  double availableWidth, int maxChildren) {
    // A width that is negative, infinite or NaN draws nothing; this also keeps the conversion to
    // an integer below well defined.
    if (entries.empty() || !std::isfinite(availableWidth) || availableWidth < 0) return {};
    const double fitting = std::floor(availableWidth / childWidth);
    // The smallest of the three limits wins, and a negative maxChildren counts as 0.
    std::size_t n = static_cast<std::size_t>(
        std::max(0.0, std::min({static_cast<double>(std::max(maxChildren, 0)), static_cast<double>(entries.size()), fitting})));
    // Dropping a tile can add a badge, so the badges are worked out again on each pass. With 5
    // running entries, width 40 and maxChildren 7, n starts at 4: 36 + 12 = 48 is too wide. At n =
    // 3, 27 + 12 = 39 fits, giving three tiles and a badge for 2.
    for (;; --n) {
        const std::vector<ProgressEntry> drawn(entries.end() - static_cast<std::ptrdiff_t>(n), entries.end());
        std::vector<ProgressGlyph> badges = overflow(drawn, counts);
        const double width = childWidth * static_cast<double>(n) + overflowWidth * static_cast<double>(badges.size());
        if (width <= availableWidth) {
            std::vector<ProgressGlyph> glyphs;
            for (const ProgressEntry& entry : drawn) glyphs.push_back(child(entry));
            glyphs.insert(glyphs.end(), badges.begin(), badges.end());
            return glyphs;
        }
        // Not even the badges fit: a strip drawn past its room would overlap its neighbours.
        if (n == 0) return {};
    }
}

// Badges from this overload can only count children present in the entries.
std::vector<ProgressGlyph> derive(const std::vector<ProgressEntry>& entries, double availableWidth, int maxChildren) {
    ProgressCounts counts;
    for (const ProgressEntry& entry : entries) {
        switch (entry.outcome) {
        case ProgressOutcome::running: ++counts.running; break;
        case ProgressOutcome::completed: ++counts.completed; break;
        case ProgressOutcome::stopped: ++counts.stopped; break;
        case ProgressOutcome::unknown: ++counts.unknown; break;
        }
    }
    return derive(entries, counts, availableWidth, maxChildren);
}

// Three is the most badges overflow() can return. For 7 children this gives 7 * 9 + 3 * 12 = 99.
double rowBudget(int maxChildren) {
    return static_cast<double>(std::max(maxChildren, 0)) * childWidth + 3 * overflowWidth;
}

std::vector<ProgressGlyph> gridChildren(const std::vector<ProgressEntry>& entries, int max,
                                        std::optional<ProgressOutcome> only) {
    std::vector<ProgressGlyph> glyphs;
    // Returning early also keeps the casts of max to an unsigned size below from wrapping.
    if (max <= 0) return glyphs;
    std::vector<const ProgressEntry*> kept;
    for (const ProgressEntry& entry : entries) {
        if (!only || entry.outcome == *only) kept.push_back(&entry);
    }
    // The limit applies after the filter: with 10 kept entries and a max of 7, drawing starts at
    // index 3.
    const std::size_t from = kept.size() > static_cast<std::size_t>(max) ? kept.size() - static_cast<std::size_t>(max) : 0;
    for (std::size_t at = from; at < kept.size(); ++at) glyphs.push_back(child(*kept[at]));
    return glyphs;
}

std::vector<std::vector<ProgressGridCell>> gridRows(const std::vector<ProgressEntry>& entries,
                                                    std::int64_t backgroundCount, bool plate, int maxChildren,
                                                    int columns) {
    std::vector<ProgressGridCell> cells;
    const auto only = plate ? std::optional<ProgressOutcome>(ProgressOutcome::stopped) : std::nullopt;
    for (const ProgressGlyph& glyph : gridChildren(entries, maxChildren, only)) {
        // The outcome can be dereferenced because child() sets it on every glyph gridChildren
        // returns.
        cells.push_back({ProgressGridCell::Kind::child, glyph.key, *glyph.outcome});
    }
    // The gear comes after the children and is not counted against maxChildren, so a grid can hold
    // maxChildren + 1 cells.
    if (!plate && backgroundCount > 0) cells.push_back({ProgressGridCell::Kind::cog, {}, ProgressOutcome::running});
    // At least one column, since a step of 0 would never end the loop below. Eight cells in 4
    // columns give two full rows; nine give rows of 4, 4 and 1.
    const std::size_t width = static_cast<std::size_t>(columns < 2 ? 1 : columns);
    std::vector<std::vector<ProgressGridCell>> rows;
    for (std::size_t at = 0; at < cells.size(); at += width) {
        rows.emplace_back(cells.begin() + static_cast<std::ptrdiff_t>(at),
                          cells.begin() + static_cast<std::ptrdiff_t>(std::min(at + width, cells.size())));
    }
    return rows;
}

} // namespace torvel::ProgressLineLayout
