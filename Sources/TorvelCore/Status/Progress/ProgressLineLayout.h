#pragma once

#include "TorvelCore/Status/Progress/ProgressChildKey.h"
#include "TorvelCore/Status/Progress/ProgressCounts.h"
#include "TorvelCore/Status/Progress/ProgressEntry.h"
#include "TorvelCore/Status/Progress/ProgressOutcome.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace torvel {

// One mark of a progress strip: a child's tile, or a badge counting children not drawn (no
// outcome: running and completed together).
struct ProgressGlyph {
    enum class Kind { child, overflow };
    Kind kind = Kind::child;
    ProgressChildKey key;
    std::optional<ProgressOutcome> outcome;
    std::int64_t count = 0;
    bool operator==(const ProgressGlyph&) const = default;
};

// One tile of a progress grid: a child's, or the gear of background tasks.
struct ProgressGridCell {
    enum class Kind { child, cog };
    Kind kind = Kind::child;
    ProgressChildKey key;
    ProgressOutcome outcome = ProgressOutcome::running;
    bool operator==(const ProgressGridCell&) const = default;
};

// Which of a ledger's children a strip or a grid draws, newest kept, in ledger order.
namespace ProgressLineLayout {

inline constexpr double childWidth = 9;
inline constexpr double overflowWidth = 12;
inline constexpr int gridMaxChildren = 7;
inline constexpr int gridColumns = 4;

// The newest children that fit, with up to three badges for the counted children left over.
std::vector<ProgressGlyph> derive(const std::vector<ProgressEntry>& entries, const ProgressCounts& counts,
                                  double availableWidth, int maxChildren);

// The same with the counts taken from the entries themselves.
std::vector<ProgressGlyph> derive(const std::vector<ProgressEntry>& entries, double availableWidth, int maxChildren);

// The width that always holds a full strip: every child and all three badges.
double rowBudget(int maxChildren);

std::vector<ProgressGlyph> gridChildren(const std::vector<ProgressEntry>& entries, int max,
                                        std::optional<ProgressOutcome> only);

// On the plate only stopped children, and no gear; rows of `columns` cells.
std::vector<std::vector<ProgressGridCell>> gridRows(const std::vector<ProgressEntry>& entries,
                                                    std::int64_t backgroundCount, bool plate, int maxChildren,
                                                    int columns);

} // namespace ProgressLineLayout

} // namespace torvel
