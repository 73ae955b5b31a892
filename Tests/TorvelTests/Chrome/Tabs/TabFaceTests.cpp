/*
 * Checks how a tab's face looks in each state, using plain functions and no view. Selection
 * decides the ink and the backing first; hover and press matter only while the tab is unselected,
 * where they choose the wash. The dot and the count text depend on the number of cards alone.
 */
#include "Torvel/Chrome/Tabs/TabFace.h"
#include "Torvel/Chrome/Tabs/TabWash.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace torvel;

TEST(TabFace, keepsThePrimaryInkWhileSelectedAndLightensUnderThePointerOtherwise) {
    struct Case {
        bool selected;
        bool hovered;
        // Works without hovered too: a press by itself gives the same ink and wash as a press
        // under the pointer.
        bool pressed;
        ThemeColor ink;
        TabFace::Backing backing;
        std::optional<ThemeColor> wash;
    };
    const std::vector<Case> cases{
        {false, false, false, TorvelTheme::textTertiary, TabFace::Backing::wash, std::nullopt},
        {false, true, false, TorvelTheme::textSecondary, TabFace::Backing::wash, TorvelTheme::surface},
        {false, true, true, TorvelTheme::textSecondary, TabFace::Backing::wash, TorvelTheme::surfaceHover},
        {false, false, true, TorvelTheme::textSecondary, TabFace::Backing::wash, TorvelTheme::surfaceHover},
        {true, true, false, TorvelTheme::textPrimary, TabFace::Backing::key, std::nullopt},
        {true, false, true, TorvelTheme::textPrimary, TabFace::Backing::key, std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(TabFace::lineColor(each.selected, each.hovered, each.pressed), each.ink);
        // TabWash::fill is not told about selection, so the caller has to ask for the backing
        // first and skip the wash for a key.
        const TabFace::Backing backing = TabFace::backing(each.selected);
        EXPECT_EQ(backing, each.backing);
        // No wash is drawn under a key.
        const std::optional<ThemeColor> wash =
            backing == TabFace::Backing::wash ? TabWash::fill(each.hovered, each.pressed) : std::nullopt;
        EXPECT_EQ(wash, each.wash);
    }
}

TEST(TabFace, litDotOnlyForATabWithCards) {
    EXPECT_EQ(TabFace::dot(0), TabFace::Dot::ring);
    // A count below zero is treated like an empty tab.
    EXPECT_EQ(TabFace::dot(-1), TabFace::Dot::ring);
    EXPECT_EQ(TabFace::dot(1), TabFace::Dot::lit);
    EXPECT_FALSE(TabFace::showsDotAndCount(PanelTab::all));
    EXPECT_TRUE(TabFace::showsDotAndCount(PanelTab::priority));
    EXPECT_EQ(TabFace::countText(120), "99+");
}
