/*
 * Checks how a row of mode segments settles after a click, with no window around it. Each case
 * clicks a segment, lets a callback play the owner, and compares what the row shows while it asks
 * with what it shows once the answer is in. The second test takes the same path through JavaScript
 * functions.
 */
#include "Torvel/SettingsUI/Mascots/MascotModeSegments.h"

#include <gtest/gtest.h>

#include <QJSEngine>

#include <vector>

namespace torvel {
namespace {

// A clicked segment shows at once; the owner's answer keeps it or snaps the row back.
TEST(MascotModeSegments, aRefusedPickSnapsBackAndATakenOneWaitsForTheOwner) {
    struct Case {
        const char* name;
        int click;
        bool taken;
        // The owner's selection after the pick, as its redraw sets it.
        int ownerAfter;
        int shownAfter;
    };
    const Case cases[] = {
        {"taken, then confirmed", 3, true, 3, 3},
        {"refused", 3, false, 1, 1},
        {"taken but the owner keeps another", 2, true, 0, 0},
        {"the selected one again", 1, true, 1, 1},
        {"outside the row", 7, true, 1, 1},
    };
    for (const Case& test : cases) {
        MascotModeSegments segments;
        segments.setTitles({"Per session", "Per project", "Per agent", "One mascot"});
        segments.setSelectedIndex(1);
        std::vector<int> asked;
        std::vector<int> shownWhileAsked;
        segments.onPick = [&](int index) {
            asked.push_back(index);
            shownWhileAsked.push_back(segments.shownIndex());
            // The owner redraws inside the callback, before the answer is returned. In the third
            // case the click is 2 and the owner sets 0, so a row that went back to its click on
            // true would wrongly show 2.
            if (test.taken) segments.setSelectedIndex(test.ownerAfter);
            return test.taken;
        };
        segments.picked(test.click);
        EXPECT_EQ(segments.shownIndex(), test.shownAfter) << test.name;
        // Four titles make 0 to 3 the valid indexes, so a click of 7 must not reach the callback.
        if (test.click < 4) {
            EXPECT_EQ(asked, std::vector<int>{test.click}) << test.name;
            EXPECT_EQ(shownWhileAsked, std::vector<int>{test.click}) << test.name << ": the click shows before the answer";
        } else {
            EXPECT_TRUE(asked.empty()) << test.name;
        }
    }
}

TEST(MascotModeSegments, aViewFunctionAnswersThePickAndNoFunctionRefusesIt) {
    QJSEngine engine;
    MascotModeSegments segments;
    segments.setTitles({"a", "b"});
    segments.setSelectedIndex(0);
    // With no function set the pick counts as refused.
    segments.picked(1);
    EXPECT_EQ(segments.shownIndex(), 0);

    segments.setPick(engine.evaluate("(function(index) { return index === 1 })"));
    segments.picked(1);
    EXPECT_EQ(segments.shownIndex(), 1);
    segments.setSelectedIndex(0);
    segments.setPick(engine.evaluate("(function(index) { return false })"));
    segments.picked(1);
    EXPECT_EQ(segments.shownIndex(), 0);
}

} // namespace
} // namespace torvel
