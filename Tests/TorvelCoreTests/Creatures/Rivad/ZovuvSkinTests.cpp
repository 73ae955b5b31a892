/*
 * Checks the two built-in looks and the drawing of one frame as a flat, ordered list of coloured
 * shapes. The skin tests read colours, band rows and timed effects straight from the skin; the
 * drawing tests hand a scene, a pose, a time and a skin to the frame drawing and inspect the list.
 * Many items are found by their place from the front or the back, so the order of desk, figure
 * runs, eyes and alert mark is itself held fixed here.
 */
#include "TorvelCore/Creatures/Rivad/RivadMotion.h"
#include "TorvelCore/Creatures/Rivad/ZovuvFrameDrawing.h"
#include "TorvelCore/Creatures/Rivad/ZovuvSkin.h"
#include "TorvelCore/Creatures/Species/SpeciesDesign.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {

namespace {

using Ink = ZovuvSkin::Ink;

// Keeps the drawing order of the items it lets through, so an index into the result still follows
// the order of painting.
CreatureDrawList only(const CreatureDrawList& list, CreatureDrawItem::Layer layer) {
    CreatureDrawList kept;
    std::copy_if(list.begin(), list.end(), std::back_inserter(kept), [&](const CreatureDrawItem& item) { return item.layer == layer; });
    return kept;
}

} // namespace

TEST(ZovuvSkin, theTwoLooksCarryTheirColoursAndMarks) {
    const ZovuvSkin& classic = ZovuvSkin::classic();
    EXPECT_EQ(classic.body, SpeciesDesigns::rgb(0x5BE637));
    EXPECT_EQ(classic.keyFlashAlpha, 0.9);
    EXPECT_FALSE(classic.band);
    EXPECT_TRUE(classic.marks.empty());
    const ZovuvSkin& starlight = ZovuvSkin::starlight();
    EXPECT_EQ(starlight.alert, classic.alert);
    EXPECT_EQ(starlight.body, SpeciesDesigns::rgb(0x6B70FF));
    EXPECT_EQ(starlight.marks.at(ZovuvScene::sleep).bandRows, (std::set<int>{12, 13}));
    EXPECT_EQ(starlight.marks.at(ZovuvScene::work).specks[2], (ZovuvMark{11, 11, 1, 1, {1, 1, 1}, 0.8}));
    EXPECT_EQ(starlight.marks.at(ZovuvScene::alert).shine, (ZovuvMark{5, 5.2, 0.5, 2, {1, 1, 1}, 0}));
    // Works on a copy because the skin is a shared constant. Changing one phase deep inside the
    // marks must be enough to make the skins unequal.
    ZovuvSkin other = starlight;
    other.marks[ZovuvScene::atEase].specks[0].phase = 0.2;
    EXPECT_NE(other, starlight);
}

TEST(ZovuvSkin, inksFollowTheBandRows) {
    ZovuvSkin banded = ZovuvSkin::classic();
    const std::set<int> rows{5};
    // Row 5 is in the band rows, yet it stays a patch: a skin without a band colour ignores the
    // set.
    for (int row : {0, 5, 12}) EXPECT_EQ(ZovuvSkin::classic().ink(RivadArt::Tone::patch, row, &rows), Ink::patch);
    banded.band = CreatureRGB{0.1, 0.2, 0.3};
    EXPECT_EQ(banded.ink(RivadArt::Tone::patch, 5, &rows), Ink::band);
    EXPECT_EQ(banded.ink(RivadArt::Tone::detail, 5, &rows), Ink::detail);
    EXPECT_EQ(banded.ink(RivadArt::Tone::patch, 6, &rows), Ink::patch);
    EXPECT_EQ(banded.colour(Ink::band), (CreatureRGB{0.1, 0.2, 0.3}));
    // With no band set, asking for the band's colour falls back to the body colour instead of
    // reading an empty optional.
    EXPECT_EQ(ZovuvSkin::classic().colour(Ink::band), ZovuvSkin::classic().body);
}

TEST(ZovuvSkin, specksTwinkleFlareAndTheGleamSweeps) {
    const ZovuvSkin& starlight = ZovuvSkin::starlight();
    EXPECT_DOUBLE_EQ(starlight.speckOpacity(0, 0.25), 0.35);
    EXPECT_EQ(starlight.speckOpacity(0, 0.6), 1);
    // The first argument shifts a speck in its cycle, so this speck is at its dimmest at 1.5 while
    // the one with phase 0 is at its dimmest at 0.25.
    EXPECT_DOUBLE_EQ(starlight.speckOpacity(0.5, 1.5), 0.35);
    EXPECT_DOUBLE_EQ(*starlight.flareStrength(0, 2.32), 1);
    EXPECT_EQ(starlight.flareStrength(0, 2.14), std::nullopt);
    // Time 0 falls in the middle of a sweep. The gleam is gone by 0.5, still absent at 6.16 and
    // back near its start, at 0.0075, by 6.17.
    EXPECT_DOUBLE_EQ(*starlight.sweepPosition(0), 0.42);
    EXPECT_EQ(starlight.sweepPosition(0.5), std::nullopt);
    EXPECT_EQ(starlight.sweepPosition(6.16), std::nullopt);
    EXPECT_NEAR(*starlight.sweepPosition(6.17), 0.0075, 1e-9);
    EXPECT_EQ(ZovuvSkin::classic().speckOpacity(0, 0.25), 1);
    EXPECT_EQ(ZovuvSkin::classic().sweepPosition(0), std::nullopt);
}

TEST(ZovuvFrameDrawing, placesTheWindowAndTheDesk) {
    EXPECT_EQ(ZovuvFrameDrawing::viewport(ZovuvScene::work, 32, 32), (ZovuvFrameDrawing::Viewport{2, 0, 2, 3}));
    EXPECT_EQ(ZovuvFrameDrawing::viewport(ZovuvScene::sleep, 30, 30), (ZovuvFrameDrawing::Viewport{2, 0, 3, 4}));
    // The smaller of the two fits sets the scale. The values match a centred grid of 15 by 12
    // cells: 45 / 15 is 3 and 30 / 12 is 2.5, so 2.5 wins, the grid is 37.5 wide and 3.75 is left
    // on either side.
    EXPECT_EQ(ZovuvFrameDrawing::viewport(ZovuvScene::sleep, 45, 30), (ZovuvFrameDrawing::Viewport{2.5, 3.75, 0, 4}));

    const auto desk = [](double t) {
        CreatureDrawList list;
        ZovuvFrameDrawing::drawDesk(list, ZovuvFrameDrawing::viewport(ZovuvScene::work, 32, 32), t, ZovuvSkin::classic());
        return list;
    };
    const CreatureDrawList at = desk(0.35);
    // One slab, twelve keys and the lit key drawn again on top make 14. Key n is therefore item n
    // + 1, and the flash is item 13.
    ASSERT_EQ(at.size(), 14u);
    EXPECT_EQ(at[0].rect, (CreatureRect{0, 22, 32, 10}));
    EXPECT_DOUBLE_EQ(at[1].rect.y, 23.1);
    EXPECT_EQ(at[13].rect, at[4].rect);
    EXPECT_EQ(at[13].opacity, 0.9);
    EXPECT_EQ(desk(0.95)[13].rect, at[10].rect);
    // The flash moves on one key per 0.1 and starts over after twelve: 1.25 gives step 12, which
    // is key 0 again.
    EXPECT_EQ(desk(1.25)[13].rect, at[1].rect);
    EXPECT_EQ(desk(0.3)[13].rect, at[3].rect);
}

TEST(ZovuvFrameDrawing, theFigureEyesAndMarkFollowThePose) {
    const ZovuvSkin& classic = ZovuvSkin::classic();
    RivadPoseState pose;
    pose.blink = 0.1;
    const CreatureDrawList list = ZovuvFrameDrawing::draw(32, 32, ZovuvScene::work, pose, 0, classic);
    // Desk, then every run of frame "a" in the figure layer, then the two eyes; no decorations.
    EXPECT_EQ(only(list, CreatureDrawItem::Layer::atop).size(), 0u);
    EXPECT_EQ(only(list, CreatureDrawItem::Layer::figure).size(), RivadArt::frame(ZovuvScene::work, "a").runs.size());
    // The eyes are drawn last when there is no mark, so the left one is second from the end.
    const CreatureDrawItem& leftEye = list[list.size() - 2];
    // A 2-cell eye at blink 0.1 is drawn 0.3 cell high, 0.9 cell below the open eye's top.
    EXPECT_DOUBLE_EQ(leftEye.rect.height, 0.3 * 2);
    // The offset comes from the height before the 0.3 minimum applies: 2 × 0.1 is 0.2, and (2 -
    // 0.2) / 2 is 0.9. The whole sum is 6.9 cells below the viewport's top row, so 2 + 6.9 × 2 =
    // 15.8.
    EXPECT_DOUBLE_EQ(leftEye.rect.y, 2 + (7 + 2 - 15 + 15 - 3 + 0.9) * 2);
    EXPECT_DOUBLE_EQ(leftEye.rect.x, 6 * 2);

    pose.blink = 1;
    pose.faceDX = 0.7;
    const CreatureDrawList glancing = ZovuvFrameDrawing::draw(32, 32, ZovuvScene::work, pose, 0, classic);
    EXPECT_DOUBLE_EQ(glancing[glancing.size() - 2].rect.x, (6 + 0.7) * 2);
    // Item 20 lies past the fourteen desk fills. It stays put while the eyes shift by 0.7 cell, so
    // a glance moves the face and not the body.
    EXPECT_EQ(glancing[20].rect, list[20].rect);

    RivadPoseState marked;
    marked.bangOpacity = 0.01;
    marked.bangScale = 1;
    // An opacity of 0.01 still counts as hidden: only the runs and two eyes are listed, and the
    // alert scene has no desk.
    EXPECT_EQ(ZovuvFrameDrawing::draw(32, 32, ZovuvScene::alert, marked, 0, classic).size(),
              RivadArt::frame(ZovuvScene::alert, "a").runs.size() + 2);
    marked.bangOpacity = 0.5;
    const CreatureDrawList bang = ZovuvFrameDrawing::draw(32, 32, ZovuvScene::alert, marked, 0, classic);
    EXPECT_EQ(bang.back().colour, classic.alert);
    // The last item is the lower part of the mark. Its left edge is cell 13 at two points a cell,
    // and its top is 2 + 5 × 2 = 12.
    EXPECT_EQ(bang.back().rect, (CreatureRect{26, 2 + (4 + 4 - 3) * 2, 4, 3}));

    // The standing alert frame reaches exactly the top edge of a square canvas.
    RivadPoseState standing;
    standing.frame = "b";
    const CreatureDrawList tall = ZovuvFrameDrawing::draw(32, 32, ZovuvScene::alert, standing, 0, classic);
    double top = 99;
    // Starts from 99, far below the canvas, so the first figure item replaces it and the smallest
    // y is left.
    for (const CreatureDrawItem& item : only(tall, CreatureDrawItem::Layer::figure)) top = std::min(top, item.rect.y);
    EXPECT_NEAR(top, -0.02, 1e-9);
}

TEST(ZovuvFrameDrawing, starlightPaintsItsMarksOnlyOverTheFigure) {
    const RivadPoseState pose = RivadMotion::state(ZovuvScene::sleep, 0, 0);
    const CreatureDrawList list = ZovuvFrameDrawing::draw(30, 30, ZovuvScene::sleep, pose, 0, ZovuvSkin::starlight());
    const CreatureDrawList marks = only(list, CreatureDrawItem::Layer::atop);
    // The shine, the sweep part-way across at rest, and three specks.
    ASSERT_EQ(marks.size(), 5u);
    // The sweep is present because its position at time 0 is 0.42; at a time between sweeps this
    // index would hold another mark.
    EXPECT_EQ(marks[1].shape, CreatureDrawItem::Shape::quad);
    EXPECT_EQ(marks[1].opacity, 0.35);
    // Band rows are recoloured within the figure's own runs and add no extra layer, so the search
    // looks for the band colour among the figure items.
    const auto bandRun = std::find_if(list.begin(), list.end(), [](const CreatureDrawItem& item) {
        return item.layer == CreatureDrawItem::Layer::figure && item.colour == *ZovuvSkin::starlight().band;
    });
    EXPECT_NE(bandRun, list.end());
}

} // namespace torvel
