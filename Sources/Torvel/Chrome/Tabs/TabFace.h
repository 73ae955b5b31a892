#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "Torvel/Chrome/Tabs/TabRung.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <QFont>

#include <string>
#include <string_view>

namespace torvel {

// The label of one tab: dot, word and count on a raised key when selected, on a wash otherwise. Every
// face reserves a two-digit count in the selected weight, so tabs keep their width when a count or the
// selection changes.
struct TabFace {
    enum class Dot {
        // the ghost line's seat: takes the dot's room only
        clear,
        // an empty tab: an outlined ring
        ring,
        // a tab with cards: filled, with a glow
        lit,
    };
    enum class Backing { key, wash };

    static constexpr double height = 28;
    static constexpr double cornerRadius = 7;
    static constexpr double keyRadius = 7;
    static constexpr double dotSize = 7;
    static constexpr double dotLift = 0.25;
    static constexpr double ringLineWidth = 1.5;
    static constexpr double textSize = 12.5;
    static constexpr double countGap = 4.5;
    static constexpr std::string_view ghostCountText = "00";

    // The count in decimal up to 99, "99+" above.
    static std::string countText(long long count);
    // All shows its word only.
    static bool showsDotAndCount(PanelTab tab) { return tab != PanelTab::all; }
    static Dot dot(long long count) { return count >= 1 ? Dot::lit : Dot::ring; }
    static Backing backing(bool selected) { return selected ? Backing::key : Backing::wash; }
    static QFont::Weight countWeight(bool selected) { return selected ? QFont::DemiBold : QFont::Medium; }
    // The colour of the whole line: a selected tab keeps the primary ink whatever the pointer does.
    static ThemeColor lineColor(bool selected, bool hovered, bool pressed);
};

} // namespace torvel
