
/*
 * Checks that parking and unparking are repeatable and ignore unknown ids, and that a card move
 * made in the open list can be undone only until the island collapses, which clears both the held
 * groups and the undo receipt.
 */
#include "Support/TemporarySettings.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/Placement.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

TEST(AppStatePlacement, parksAndUnparksOnlyWhatNeedsIt) {
    TemporarySettings settings;
    AppStateTestStore test;
    test.addCard("s1");
    test.store->placement().parkSession("s1");
    EXPECT_TRUE(test.store->sessionMap().at("s1").parked);
    test.store->placement().parkSession("s1");
    EXPECT_TRUE(test.store->sessionMap().at("s1").parked) << "parking a parked card changes nothing";
    test.store->placement().unparkSession("s1");
    EXPECT_FALSE(test.store->sessionMap().at("s1").parked);
    test.store->placement().unparkSession("s1");
    // Parking must look the id up without inserting it, so the map still holds one card
    // afterwards.
    test.store->placement().parkSession("gone");
    EXPECT_EQ(test.store->sessionMap().size(), 1u) << "an unknown id makes no card";
}

TEST(AppStatePlacement, arrangeUndoBelongsToTheOpenListAndEndsWhenTheIslandCollapses) {
    TemporarySettings settings;
    AppStateTestStore test;
    test.addCard("a1").cwd = "/home/dev/api";
    test.addCard("w1").cwd = "/home/dev/web";
    test.store->setSurface(IslandSurface::sessionList());
    PanelArrangement& arrangement = test.store->panelArrangement();
    // "w1" is the only card added under the web folder, so the move leaves that group without
    // cards. It is still listed as held, and a receipt for undoing the move exists.
    arrangement.moveCard({"w1", "w1", "web", "api", std::nullopt, {}}, true);
    EXPECT_EQ(arrangement.heldGroups(), std::set<std::string>{"web"});
    ASSERT_TRUE(test.store->archiveUndo().archiveUndoReceipt());

    test.store->setSurface(IslandSurface::collapsed());
    EXPECT_TRUE(arrangement.heldGroups().empty());
    EXPECT_FALSE(test.store->archiveUndo().archiveUndoReceipt()) << "the next opening starts with nothing to undo";
}
