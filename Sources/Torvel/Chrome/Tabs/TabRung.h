#pragma once

#include <array>

namespace torvel {

// The density a run of tabs is laid out at: roomy first, tight when the row is short of width.
enum class TabRung { comfortable, tight };

namespace TabRungs {

inline constexpr std::array<TabRung, 2> allCases{TabRung::comfortable, TabRung::tight};

// Between two tabs.
constexpr double tabGap(TabRung rung) { return rung == TabRung::comfortable ? 6 : 4; }
// Left and right inside a tab.
constexpr double horizontalPadding(TabRung rung) { return rung == TabRung::comfortable ? 8 : 6; }
// After a tab's dot.
constexpr double dotGap(TabRung rung) { return rung == TabRung::comfortable ? 5 : 4; }

} // namespace TabRungs

} // namespace torvel
