/*
 * Drives the drag controller with pointer changes and releases, then checks what it shows, what it
 * announces and which moves it asks of its host. The rig's callbacks supply the fixture's frames
 * and record the moves instead of carrying them out, so the sections stay the same from one drag
 * to the next unless a test sets new ones. Edge scrolling and the marks left by a release run on
 * the event loop, so the tests wait for them there.
 */
#include "Torvel/List/Drag/SessionListDragController.h"

#include "Support/DragFixture.h"
#include "Support/EventLoop.h"
#include "Support/RecordingAccessibilityAnnouncer.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// A controller over the fixture list, recording the moves it asks for.
struct Rig {
    // The flag beside each move is the announce argument the controller passed along with it.
    std::vector<std::pair<MoveActions::CardMove, bool>> cardMoves;
    std::vector<std::pair<GroupDragGeometry::GroupMove, bool>> groupMoves;
    double scrollStep = 0;
    int began = 0;
    std::unique_ptr<SessionListDragController> controller;

    // The callbacks capture this, so a rig must stay at its address: it cannot be copied or moved
    // once built.
    Rig() {
        SessionListDragController::Host host;
        host.cardFrames = [] { return DragFixture::cardFrames(); };
        host.headerFrames = [] { return DragFixture::headerFrames(); };
        host.groupContentHeight = [] { return 400.0; };
        host.pinKey = [](const std::string& id) { return std::optional<std::string>("key-" + id); };
        // Card p1 is the only pinned one. The last test relies on it as the barrier that card a
        // cannot climb over.
        host.isPinnedCard = [](const std::string& id) { return id == "p1"; };
        // The step is read at each call, so a test may set it after the rig is built.
        host.autoscroll = [this](double) { return scrollStep; };
        host.dragBegan = [this] { ++began; };
        host.moveCard = [this](const MoveActions::CardMove& move, bool announce) { cardMoves.push_back({move, announce}); };
        host.moveGroup = [this](const GroupDragGeometry::GroupMove& move, bool announce) { groupMoves.push_back({move, announce}); };
        host.text = [](std::string_view key) {
            return key == "drag_refused_app_group" ? std::string("%1$@ lives in the %2$@ app. Cards can't move here.")
                                                   : std::string(key);
        };
        controller = std::make_unique<SessionListDragController>(host);
        controller->setGroupSections(DragFixture::sections());
    }
};

TEST(SessionListDragController, aCardDroppedOnAnotherGroupMovesThere) {
    Rig rig;
    auto& drag = *rig.controller;
    // The first pair of coordinates is where the press began, the second is the pointer now. The
    // lift is their difference in y: 175 - 170 = 5.
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 175);
    ASSERT_TRUE(drag.cardDrag());
    EXPECT_EQ(rig.began, 1);
    EXPECT_TRUE(drag.edgeScrolling());
    EXPECT_EQ(drag.cardLift("b"), 5);
    drag.cardDragChanged("a", "Alpha", false, 10, 100, 10, 300);
    EXPECT_EQ(drag.cardDrag()->pointerY, 175) << "another card's gesture is ignored";

    // The same gesture goes on into Beta, so the halo names the group under the pointer and not
    // the card's own.
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 230);
    EXPECT_TRUE(drag.haloVisible());
    EXPECT_EQ(drag.haloGroup(), "Beta");
    EXPECT_TRUE(drag.lineVisible());
    EXPECT_EQ(drag.lineInset(), 6);
    drag.cardDragEnded("b");
    EXPECT_FALSE(drag.cardDrag());
    EXPECT_FALSE(drag.edgeScrolling());
    EXPECT_TRUE(drag.dropLatch()->isRaised()) << "the release is no click on the card";
    ASSERT_EQ(rig.cardMoves.size(), 1u);
    // The key in the move is what the rig's pinKey callback returned for card b.
    EXPECT_EQ(rig.cardMoves[0].first, (MoveActions::CardMove{"b", "key-b", "Alpha", "Beta", std::nullopt, {}}));
    EXPECT_TRUE(rig.cardMoves[0].second);
    // Nobody lowers the latch by hand. It stays up just after the release, and the event loop
    // brings it down.
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return !drag.dropLatch()->isRaised(); }));
}

TEST(SessionListDragController, aCardOverAnAppGroupIsRefusedWithItsCaption) {
    // The announcer is not handed to the rig, yet it records what the controller speaks, so it has
    // to stand before the first drag.
    testing::RecordingAccessibilityAnnouncer announcer;
    Rig rig;
    auto& drag = *rig.controller;
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 300);
    EXPECT_FALSE(drag.lineVisible()) << "no landing line over a group that refuses the card";
    EXPECT_FALSE(drag.haloVisible());
    EXPECT_EQ(drag.captionText(), "Codex lives in the ChatGPT app. Cards can't move here.");
    EXPECT_EQ(drag.captionY(), 276);
    // The pointer moves by 5 but stays in the same refusing group. The caption does not change, so
    // it must not be spoken a second time.
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 305);
    const testing::RecordingAccessibilityAnnouncer::Spoken refusal{
        "Codex lives in the ChatGPT app. Cards can't move here.", AccessibilityAnnouncer::Priority::assertive};
    EXPECT_EQ(announcer.spoken, std::vector{refusal}) << "spoken once while it stands";
    drag.cardDragEnded("b");
    EXPECT_TRUE(rig.cardMoves.empty());
    // The release took the caption away, so a new drag to the same place shows it afresh and the
    // list of spoken texts grows to two.
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 300);
    EXPECT_EQ(announcer.spoken, (std::vector{refusal, refusal})) << "a caption shown again is spoken again";
    drag.cardDragEnded("b");

    // Its own place moves nothing either.
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 165);
    drag.cardDragEnded("b");
    EXPECT_TRUE(rig.cardMoves.empty());
}

TEST(SessionListDragController, edgeScrollingCarriesThePointerAlong) {
    Rig rig;
    auto& drag = *rig.controller;
    // Each tick reports 4 scrolled, and the pointer is carried along by as much: 170, 174, 178. No
    // further pointer change is sent, so the ticks alone must get it there.
    rig.scrollStep = 4;
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 170);
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return drag.cardDrag()->pointerY >= 178; }));
    drag.cancelCardDrag();
    EXPECT_FALSE(drag.edgeScrolling());
    EXPECT_TRUE(rig.cardMoves.empty());
}

TEST(SessionListDragController, dragsEndWhenTheirCardOrGroupLeavesTheList) {
    Rig rig;
    auto& drag = *rig.controller;
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 180);
    auto sections = DragFixture::sections();
    // Card b is gone from its group's rendered ids, and handing over the new sections is enough to
    // end its drag.
    sections[0].renderedIds = {"p1", "a"};
    drag.setGroupSections(sections);
    EXPECT_FALSE(drag.cardDrag());

    // Card b has to be back in the list first. Otherwise the card drag refused below could be
    // explained by its absence and not by the group drag.
    drag.setGroupSections(DragFixture::sections());
    drag.groupDragChanged("Beta", 60, 10, 230, 230);
    ASSERT_TRUE(drag.groupDrag());
    drag.cardDragChanged("b", "Alpha", false, 10, 170, 10, 180);
    EXPECT_FALSE(drag.cardDrag()) << "no card drag during a group drag";
    sections = DragFixture::sections();
    // The second section is Beta, the group being dragged.
    sections.erase(sections.begin() + 1);
    drag.setGroupSections(sections);
    EXPECT_FALSE(drag.groupDrag());
}

TEST(SessionListDragController, aGroupDropMovesItWithinItsBandAndIgnoresTheRelease) {
    Rig rig;
    auto& drag = *rig.controller;
    // Press and pointer share y 5, so the drag stands with a lift of 0.
    drag.groupDragChanged("Alpha", 60, 10, 5, 5);
    ASSERT_TRUE(drag.groupDrag());
    EXPECT_EQ(drag.groupLift("Alpha"), 0);
    drag.groupDragChanged("Alpha", 60, 10, 5, 400);
    EXPECT_EQ(drag.lineInset(), 12);
    drag.groupDragEnded("Alpha");
    EXPECT_TRUE(drag.justDropped());
    ASSERT_EQ(rig.groupMoves.size(), 1u);
    // Alpha was first of the three groups, and a pointer at y 400 takes it to seat 2, the last
    // one.
    EXPECT_EQ(rig.groupMoves[0].first, (GroupDragGeometry::GroupMove{"Alpha", {"Alpha", "Beta", DragFixture::codexApp}, 2, false}));
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return !drag.justDropped(); }));

    // The recorded drop changed no sections, so Beta is still at index 1, and one step up gives
    // seat 0.
    drag.moveGroup("Beta", -1, false);
    ASSERT_EQ(rig.groupMoves.size(), 2u);
    EXPECT_EQ(rig.groupMoves[1].first.seat, 0);
    EXPECT_FALSE(rig.groupMoves[1].second);
    drag.moveCard("a", "Alpha", -1);
    EXPECT_TRUE(rig.cardMoves.empty()) << "an unpinned card cannot climb over the pinned one";
    EXPECT_FALSE(drag.canMoveCard("a", "Alpha", -1));
    // The group's order is p1, a, b. Card a goes from index 1 to seat 2, and this step is passed
    // on without an announcement, unlike a card's drop.
    drag.moveCard("a", "Alpha", +1);
    ASSERT_EQ(rig.cardMoves.size(), 1u);
    EXPECT_EQ(rig.cardMoves[0].first.seat, 2);
    EXPECT_FALSE(rig.cardMoves[0].second);
}

} // namespace
} // namespace torvel
