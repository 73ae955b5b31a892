/*
 * Checks the short texts around the tabs and the frame kept for the archived door. The residue
 * line, the empty line and the door turn plain counts or a selection into words through the lookup
 * they are given. The anchor key merges reported frames one at a time into a single rectangle.
 */
#include "Torvel/Liveness/ArchivedDoorAnchorKey.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Chrome/Tabs/TabBarDoor.h"
#include "Torvel/Chrome/Tabs/TabEmptyLine.h"
#include "Torvel/Chrome/Tabs/TabResidueLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

using Tabs = std::set<PanelTab>;

std::string english(std::string_view key) { return L10n::text(key, "en"); }

} // namespace

TEST(TabResidueLine, saysWhatTheOtherTabsHold) {
    struct Case {
        TabResidue residue;
        std::string words;
    };
    const std::vector<Case> cases{
        {{3, 12}, "3 groups · 12 cards in other tabs"},
        {{1, 0}, "1 group in other tabs"},
        {{0, 1}, "1 card in other tabs"},
        {{1, 1}, "1 group · 1 card in other tabs"},
        {{0, 2}, "2 cards in other tabs"},
        {{0, 0}, ""},
        {{-1, -3}, ""},
    };
    // A part that is zero or negative drops out together with the dot between the two: {1, 0}
    // gives only the group. With both gone, as in {-1, -3}, the whole line is empty.
    for (const Case& each : cases) EXPECT_EQ(TabResidueLine::words(each.residue, english), each.words);
}

TEST(TabEmptyLine, namesTheEmptyTabOrTheWholeSelection) {
    struct Case {
        TabSelection selection;
        std::string words;
    };
    const std::vector<Case> cases{
        {TabSelection::all(), ""},
        {TabSelection(Tabs{PanelTab::working}), "Nothing working right now"},
        {TabSelection(Tabs{PanelTab::pending}), "Nothing pending"},
        {TabSelection(Tabs{PanelTab::done}), "Nothing done yet"},
        {TabSelection(Tabs{PanelTab::priority}), "Mark a session as priority from its menu"},
        {TabSelection(Tabs{PanelTab::pending, PanelTab::done}), "Nothing in these tabs right now"},
    };
    // A single tab has its own sentence, a selection of two shares a general one, and All gives no
    // words.
    for (const Case& each : cases) EXPECT_EQ(TabEmptyLine::words(each.selection, english), each.words);
}

TEST(TabBarDoor, showsTheArchivedCountCappedButTellsTheExactNumber) {
    struct Case {
        long long count;
        bool live;
        std::string text;
        std::string value;
    };
    const std::vector<Case> cases{{0, false, "0", "0"}, {1, true, "1", "1"}, {250, true, "99+", "250"}};
    for (const Case& each : cases) {
        // The seat is live from the first archived session on; at zero the count text is still
        // "0".
        EXPECT_EQ(TabBarDoor::showsLiveSeat(each.count), each.live);
        EXPECT_EQ(TabBarDoor::countText(each.count), each.text);
        EXPECT_EQ(TabBarDoor::accessibilityValue(each.count), each.value);
    }
    EXPECT_EQ(TabBarDoor::accessibilityLabel(english), "Archived sessions");
}

TEST(ArchivedDoorAnchorKey, anEmptyFrameNeverReplacesARealOne) {
    QRectF anchor = ArchivedDoorAnchorKey::defaultValue();
    EXPECT_TRUE(anchor.isEmpty());
    // reduce changes its first argument in place. Among frames with an area the latest wins, as
    // the move from x 300 to x 280 shows at the end.
    ArchivedDoorAnchorKey::reduce(anchor, QRectF(300, 4, 40, 28));
    EXPECT_EQ(anchor, QRectF(300, 4, 40, 28));
    ArchivedDoorAnchorKey::reduce(anchor, QRectF());
    // This frame has a position and a height but no width, which QRectF counts as empty.
    ArchivedDoorAnchorKey::reduce(anchor, QRectF(10, 10, 0, 28));
    EXPECT_EQ(anchor, QRectF(300, 4, 40, 28));
    ArchivedDoorAnchorKey::reduce(anchor, QRectF(280, 4, 40, 28));
    EXPECT_EQ(anchor, QRectF(280, 4, 40, 28));
}
