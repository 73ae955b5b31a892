/*
 * Covers the character grids the figure is drawn from and the motion that picks and moves their
 * frames. Parsing turns rows of digits into coloured runs, eye rectangles and bounds, and a table
 * then checks the stored grid of each scene and key. The motion tests ask for a pose at a given
 * time and seed, and the frame key in that pose is what selects a grid.
 */
#include "TorvelCore/Creatures/Rivad/RivadArt.h"
#include "TorvelCore/Creatures/Rivad/RivadMotion.h"

#include <gtest/gtest.h>

#include <array>

namespace torvel {

TEST(RivadArt, parsesRunsEyesAndBounds) {
    using enum RivadArt::Tone;
    // Neighbouring cells of one tone merge into a run of row, column, width and tone. Here 11,
    // 222222, 1 and 2 start at columns 3, 5, 11 and 12.
    constexpr std::array<std::string_view, 1> paws{"...1122222212..."};
    EXPECT_EQ(RivadArt::parse(paws).runs, (std::vector<RivadArt::Run>{{0, 3, 2, body}, {0, 5, 6, shade}, {0, 11, 1, body}, {0, 12, 1, shade}}));
    constexpr std::array<std::string_view, 1> face{"....11311312...."};
    // Eye cells (3) count as body in the runs, so columns 4 to 10 form one unbroken run and the
    // eyes are reported separately.
    EXPECT_EQ(RivadArt::parse(face).runs, (std::vector<RivadArt::Run>{{0, 4, 7, body}, {0, 11, 1, shade}}));

    EXPECT_EQ(RivadArt::parse(std::span<const std::string_view>{}), RivadArt::Frame{});
    constexpr std::array<std::string_view, 2> blank{"......", "......"};
    EXPECT_EQ(RivadArt::parse(blank), RivadArt::Frame{});

    constexpr std::array<std::string_view, 3> block{"33..", "33.3", "..3."};
    const RivadArt::Frame eyes = RivadArt::parse(block);
    // Touching eye cells join into one rectangle, but cells that meet only at a corner stay apart.
    // The list is ordered by column, so the eye in column 2 comes before the one in column 3,
    // although it lies a row lower.
    EXPECT_EQ(eyes.eyes, (std::vector<CreatureRect>{{0, 0, 2, 2}, {2, 2, 1, 1}, {3, 1, 1, 1}}));
    EXPECT_EQ(eyes.bounds, (CreatureRect{0, 0, 4, 3}));
    constexpr std::array<std::string_view, 2> desk{"6666", "7788"};
    // A row of 6s does not count towards the bounds, while 7 and 8 do, so the box starts at row 1.
    EXPECT_EQ(RivadArt::parse(desk).bounds, (CreatureRect{0, 1, 4, 1}));
}

TEST(RivadArt, everyFrameHasItsPoseBoundsAndEyes) {
    struct Expected {
        ZovuvScene scene;
        const char* key;
        CreatureRect bounds;
        std::vector<CreatureRect> eyes;
    };
    const std::vector<CreatureRect> open{{6, 7, 1, 2}, {9, 7, 1, 2}};
    const std::vector<Expected> table{
        {ZovuvScene::sleep, "a", {2, 3, 12, 11}, {{5, 9, 2, 1}, {9, 9, 2, 1}}},
        {ZovuvScene::atEase, "a", {2, 2, 12, 12}, {{6, 8, 1, 2}, {9, 8, 1, 2}}},
        {ZovuvScene::work, "a", {3, 1, 10, 12}, open},
        {ZovuvScene::work, "b", {3, 1, 10, 12}, open},
        {ZovuvScene::work, "c", {3, 1, 10, 12}, open},
        {ZovuvScene::work, "d", {3, 1, 10, 12}, open},
        {ZovuvScene::alert, "a", {3, 5, 9, 9}, {{5, 9, 1, 2}, {9, 9, 1, 2}}},
        {ZovuvScene::alert, "b", {4, 0, 8, 14}, {{6, 6, 1, 2}, {9, 6, 1, 2}}},
        {ZovuvScene::alert, "c", {3, 0, 9, 14}, {{6, 6, 1, 2}, {9, 6, 1, 2}}},
    };
    std::size_t frames = 0;
    for (const auto& [scene, keyed] : RivadArt::grids()) frames += keyed.size();
    // The counts must agree, so a frame added to the grids also needs a row in this table.
    EXPECT_EQ(frames, table.size());
    for (const Expected& expected : table) {
        SCOPED_TRACE(std::string(expected.key) + " of scene " + std::to_string(static_cast<int>(expected.scene)));
        const auto& rows = RivadArt::grids().at(expected.scene).at(expected.key);
        ASSERT_EQ(rows.size(), 16u);
        for (std::string_view row : rows) EXPECT_EQ(row.size(), 16u);
        // The bottom three rows of the work scene are all 6s. They stay out of the bounds, which
        // is why those start at row 1 and end after row 12.
        if (expected.scene == ZovuvScene::work) {
            for (std::size_t row = 13; row < 16; ++row) EXPECT_EQ(rows[row], "6666666666666666");
        }
        const RivadArt::Frame& frame = RivadArt::frame(expected.scene, expected.key);
        EXPECT_EQ(frame.bounds, expected.bounds);
        EXPECT_EQ(frame.eyes, expected.eyes);
    }
    const std::vector<std::string_view> given{
        "................", ".....11...11....", ".....18..181....", ".....18..81.....", ".....18..81.....", ".....111112.....",
        "....11111112....", "....11311312....", "....11311312....", ".....111112.....", "....11777712....", "...1122222212...",
        ".....11..11.....", "6666666666666666", "6666666666666666", "6666666666666666"};
    EXPECT_EQ(RivadArt::grids().at(ZovuvScene::work).at("a"), given);
    // Comparing addresses shows that an unknown key returns the stored "a" frame itself, not a
    // copy. An unknown scene has no such fallback and gives an empty frame.
    EXPECT_EQ(&RivadArt::frame(ZovuvScene::work, "z"), &RivadArt::frame(ZovuvScene::work, "a"));
    EXPECT_EQ(RivadArt::frame(static_cast<ZovuvScene>(9), "a"), RivadArt::Frame{});
}

TEST(RivadMotion, posesFollowTheirScenes) {
    const RivadPoseState asleep = RivadMotion::state(ZovuvScene::sleep, 0, 0);
    EXPECT_EQ(asleep.sx, 0.93);
    EXPECT_EQ(asleep.sy, 0.93);
    EXPECT_EQ(asleep.frame, "a");

    const RivadPoseState alert0 = RivadMotion::state(ZovuvScene::alert, 0, 0);
    EXPECT_EQ(alert0.frame, "a");
    EXPECT_EQ(alert0.dy, 0);
    EXPECT_EQ(alert0.bangOpacity, 0);
    EXPECT_EQ(alert0.bangScale, 0.5);
    EXPECT_FALSE(alert0.faceAlert);
    // The bang is fully visible and past its normal size at 0.1 seconds, and the face is already
    // alert. The eyes widen and the frame changes to "b" only by the next sample, at 0.15.
    const RivadPoseState alert1 = RivadMotion::state(ZovuvScene::alert, 0.1, 0);
    EXPECT_EQ(alert1.frame, "a");
    EXPECT_EQ(alert1.bangOpacity, 1);
    EXPECT_NEAR(alert1.bangScale, 1.219, 0.001);
    EXPECT_EQ(alert1.eyeScale, 1);
    EXPECT_TRUE(alert1.faceAlert);
    const RivadPoseState alert2 = RivadMotion::state(ZovuvScene::alert, 0.15, 0);
    EXPECT_EQ(alert2.frame, "b");
    EXPECT_NEAR(alert2.dy, 0.446, 0.001);
    EXPECT_EQ(alert2.eyeScale, 1.25);

    for (double t = 0; t < 0.17; t += 0.01) EXPECT_EQ(RivadMotion::state(ZovuvScene::work, t, 0).frame, "a") << t;
    for (double t = 0; t < 2.48; t += 0.01) EXPECT_NE(RivadMotion::state(ZovuvScene::work, t, 0).frame, "d") << t;
    bool peeked = false;
    // Frame "d" depends on the seed's draws, so the search allows 600 seconds and stops at the
    // first hit. The line before it rules the frame out for the first 2.48 seconds.
    for (double t = 0; t < 600 && !peeked; t += 0.05) peeked = RivadMotion::state(ZovuvScene::work, t, 0).frame == "d";
    EXPECT_TRUE(peeked);

    // Glances are the seed's own: the same seed moves in step, another glances at other times.
    bool differ = false;
    for (double t = 0; t < 200; t += 0.1) {
        ASSERT_EQ(RivadMotion::state(ZovuvScene::atEase, t, 3), RivadMotion::state(ZovuvScene::atEase, t, 3));
        // One differing sample is enough, because two seeds may well agree at many moments.
        differ = differ || RivadMotion::state(ZovuvScene::atEase, t, 3).faceDX != RivadMotion::state(ZovuvScene::atEase, t, 4).faceDX;
    }
    EXPECT_TRUE(differ);
}

TEST(RivadMotion, sleepLettersRiseGrowAndFade) {
    // The arguments are the letter's index, the time and the figure's size. Later letters start
    // fainter and further right.
    EXPECT_EQ(RivadMotion::z(0, 0, 40), (RivadZ{6.4, 0.78, 8, -8}));
    const RivadZ second = RivadMotion::z(1, 0, 40);
    EXPECT_DOUBLE_EQ(second.opacity, 0.64);
    EXPECT_DOUBLE_EQ(second.offsetX, 10);
    // Half the size would give 3.2 in proportion to 6.4, but the letter is held at 6 here.
    EXPECT_EQ(RivadMotion::z(0, 0, 20).fontSize, 6);
}

} // namespace torvel
