/*
 * Covers the fixed tables and small rules of a settings window: page names, sidebar groups, scroll
 * targets and window sizes. Raw values convert to pages and back without loss, and the sidebar
 * groups, read one after another, give the full page list in the same order. A pending scroll
 * target survives the selection of its own page and is dropped by any other.
 */
#include "TorvelCore/SettingsUI/SettingsAnchor.h"
#include "TorvelCore/SettingsUI/SettingsPage.h"
#include "TorvelCore/SettingsUI/SettingsWindowSize.h"
#include "TorvelCore/SettingsUI/SidebarGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(SettingsPage, buildsOnlyFromAnExactRawValue) {
    EXPECT_EQ(SettingsPages::fromRaw("advanced"), SettingsPage::advanced);
    EXPECT_EQ(SettingsPages::fromRaw("appearance"), SettingsPage::appearance);
    // Neither case nor stray spaces are forgiven, and "panel" is refused because it is the title
    // key of the appearance page, not its raw value.
    for (const char* raw : {"Advanced", "", "panel", " general", "general "})
        EXPECT_EQ(SettingsPages::fromRaw(raw), std::nullopt) << raw;
    for (const SettingsPage page : SettingsPages::allCases())
        EXPECT_EQ(SettingsPages::fromRaw(SettingsPages::rawValue(page)), page);
}

TEST(SettingsPage, listsTenPagesInSidebarOrderEachInExactlyOneGroup) {
    std::vector<std::string> raws;
    for (const SettingsPage page : SettingsPages::allCases()) raws.emplace_back(SettingsPages::rawValue(page));
    EXPECT_EQ(raws, (std::vector<std::string>{"general", "mascots", "appearance", "cards", "notifications", "sound",
                                              "agents", "usage", "advanced", "about"}));

    std::map<SettingsPage, int> seen;
    std::vector<SettingsPage> grouped;
    for (const SidebarGroup& group : SidebarGroup::sidebarGroups()) {
        EXPECT_EQ(group.title, std::nullopt);
        for (const SettingsPage page : group.pages) {
            ++seen[page];
            grouped.push_back(page);
        }
    }
    EXPECT_EQ(SidebarGroup::sidebarGroups().size(), 3u);
    // Comparing the joined groups with the full list catches a missing or misplaced page, which
    // the count below cannot, as it sees just the pages that occur.
    EXPECT_EQ(grouped, std::vector<SettingsPage>(SettingsPages::allCases().begin(), SettingsPages::allCases().end()));
    for (const auto& [page, count] : seen) EXPECT_EQ(count, 1) << SettingsPages::rawValue(page);
}

TEST(SettingsPage, namesTitleKeysThatDifferFromRawValuesWhereTheTablesDo) {
    // The title key can differ from the raw value, so neither may be used in place of the other.
    EXPECT_EQ(SettingsPages::titleKey(SettingsPage::appearance), "panel");
    EXPECT_EQ(SettingsPages::titleKey(SettingsPage::cards), "cards_section");
    EXPECT_EQ(SettingsPages::titleKey(SettingsPage::advanced), "settings_advanced");
    EXPECT_EQ(SettingsPages::titleKey(SettingsPage::general), "general");
    EXPECT_EQ(SettingsPages::chipColor(SettingsPage::usage), SettingsChipColor::mint);
    EXPECT_EQ(SettingsPages::icon(SettingsPage::agents), "link.circle.fill");
}

TEST(SettingsAnchor, survivesOnlyTheSelectionOfItsOwnPage) {
    struct Case {
        std::optional<SettingsAnchor> pending;
        SettingsPage selected;
        std::optional<SettingsAnchor> kept;
    };
    // The island mascot target belongs to the mascots page and the usage target to the usage page.
    // With nothing pending, a selection leaves nothing pending.
    const Case cases[] = {
        {SettingsAnchor::islandMascot, SettingsPage::mascots, SettingsAnchor::islandMascot},
        {SettingsAnchor::islandMascot, SettingsPage::cards, std::nullopt},
        {SettingsAnchor::usage, SettingsPage::usage, SettingsAnchor::usage},
        {SettingsAnchor::usage, SettingsPage::mascots, std::nullopt},
        {std::nullopt, SettingsPage::general, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsAnchors::afterSelecting(c.pending, c.selected), c.kept);
    EXPECT_EQ(SettingsAnchors::fromRaw("islandMascot"), SettingsAnchor::islandMascot);
    EXPECT_EQ(SettingsAnchors::fromRaw("IslandMascot"), std::nullopt);
}

TEST(SettingsWindowSize, followsTheScreenUpToItsCaps) {
    struct Case {
        std::optional<SettingsWindowSize::Screen> screen;
        SettingsWindowSize size;
    };
    // The four numbers are 0.5 of the screen width, 0.85 of its height, 0.4 of its width and 0.5
    // of its height: 1280 by 800 gives 640, 680, 512 and 400. On the large screen they stop at
    // 660, 780, 600 and 640. Without a screen the result equals that for 1440 by 900, where 0.5 *
    // 1440 = 720 is cut to 660.
    const Case cases[] = {
        {SettingsWindowSize::Screen{1280, 800}, {640, 680, 512, 400}},
        {SettingsWindowSize::Screen{3008, 1692}, {660, 780, 600, 640}},
        {std::nullopt, {660, 765, 576, 450}},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsWindowSize::forScreen(c.screen), c.size);
}

} // namespace
} // namespace torvel
