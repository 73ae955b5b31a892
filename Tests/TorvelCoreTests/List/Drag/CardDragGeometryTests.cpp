/*
 * Checks the geometry behind dragging a card in the session list, from measured frames to a
 * started drag. Card and header frames give the candidate drop lines, and from those come the
 * header zones, the walls around pinned blocks and the outlines of sections. Sections are split
 * into those that accept the card and those that refuse it, and begin combines everything with the
 * press position. Missing frames matter: a line that cannot be placed cancels the geometry instead
 * of leaving a gap in it.
 */
#include "TorvelCore/List/Drag/CardDragGeometry.h"

#include "Support/DragFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::CardDragGeometry;
using Kind = CardDropResolver::Slot::Kind;

namespace {

const DragFrameIndex cards{DragFixture::cardFrames()};
const DragFrameIndex headers{DragFixture::headerFrames()};

// Builds a request that begin can accept, so a test can spoil one field at a time.
DragRequest press(const std::string& id, double x, double y, bool pinned = false) {
    DragRequest request;
    request.sessionId = id;
    request.pinKey = "key-" + id;
    request.draggingPinned = pinned;
    request.startX = x;
    request.startY = y;
    return request;
}

} // namespace

TEST(CardDragGeometry, placesEveryCandidateLineBetweenTheMeasuredRows) {
    struct Case {
        const char* name;
        bool draggingPinned;
        std::vector<Kind> kinds;
        std::vector<double> ys;
    };
    // Lines stand 3 points off a row: Alpha ends at 220, so its last line is at 223. Beta's header
    // spans 226 to 250, which puts the strip at its middle, 238. The Codex header ends at 280 and
    // its card at 346, giving 283 and 349.
    const std::vector<Case> cases{
        // Above a, above b, below b; Beta's strip at its header's middle; the Codex card's two.
        {"unpinned", false, {Kind::beforeCard, Kind::beforeCard, Kind::pastLast, Kind::strip, Kind::beforeCard, Kind::pastLast},
         {91, 157, 223, 238, 283, 349}},
        // Above p1, then right under the pinned block although a card stands there; empty
        // pinned blocks fall back to under the header.
        {"pinned", true, {Kind::beforeCard, Kind::pastLast, Kind::strip, Kind::pastLast}, {25, 91, 238, 283}},
    };
    for (const Case& c : cases) {
        // Slots and ys run in parallel, so an index into one is valid for the other.
        const auto found = cardCandidates(DragFixture::sections(), c.draggingPinned, cards, headers);
        ASSERT_TRUE(found) << c.name;
        std::vector<Kind> kinds;
        for (const auto& slot : found->slots) kinds.push_back(slot.kind);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(found->ys, c.ys) << c.name;
    }
}

TEST(CardDragGeometry, aLineThatCannotBePlacedStopsTheWholeGeometry) {
    const auto sections = DragFixture::sections();
    // Card a borders the first unpinned line, and Beta's strip has nothing but its header to stand
    // on, so either missing frame yields no result.
    EXPECT_FALSE(cardCandidates(sections, false, DragFrameIndex{DragFixture::without(DragFixture::cardFrames(), "a")}, headers));
    EXPECT_FALSE(cardCandidates(sections, false, cards, DragFrameIndex{DragFixture::without(DragFixture::headerFrames(), "Beta")}));
    EXPECT_TRUE(cardCandidates(sections, false, DragFrameIndex{DragFixture::without(DragFixture::cardFrames(), "p1")}, headers))
        << "no line borders the pinned card while an unpinned one is dragged";
    // The last card's frame is only a preference: the header's bottom stands in.
    EXPECT_TRUE(cardCandidates({sections[2]}, false, cards, headers));
}

TEST(CardDragGeometry, wallsHeaderZonesAndOutlinesFollowTheFrames) {
    auto sections = DragFixture::sections();
    // The wall covers the pinned block from 25 to 91, the same two lines a pinned drag gets in
    // Alpha. It exists only while an unpinned card is dragged, and a missing pinned frame just
    // leaves the wall out.
    const auto walls = pinnedWalls(sections, false, cards);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].group, "Alpha");
    EXPECT_EQ(walls[0].top, 25);
    EXPECT_EQ(walls[0].bottom, 91);
    EXPECT_TRUE(pinnedWalls(sections, true, cards).empty());
    EXPECT_TRUE(pinnedWalls(sections, false, DragFrameIndex{DragFixture::without(DragFixture::cardFrames(), "p1")}).empty());

    const auto slots = cardCandidates(sections, false, cards, headers)->slots;
    const auto zones = cardHeaderZones(sections, slots, headers);
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[1].group, "Beta");
    // Index 3 is the strip slot in the unpinned candidates above, so a pointer on Beta's header
    // resolves to the same drop as its line.
    EXPECT_EQ(zones[1].slotIndex, 3);
    EXPECT_EQ(zones[2].top, 256);
    EXPECT_EQ(zones[2].bottom, 280);

    // The slots and zones were computed before this change, so it affects only the outlines. Two
    // hidden cards add one row of 28 to Alpha's 220.
    sections[0].hiddenCount = 2;
    sections[1].isArrangeHeld = true;
    const auto frames = cardSectionFrames(sections, cards, headers);
    EXPECT_EQ(frames.at("Alpha"), (CardDropResolver::Rect{0, 0, 300, 220 + 28})) << "room for the hidden-cards row";
    EXPECT_EQ(frames.at("Beta"), (CardDropResolver::Rect{0, 226, 300, 24})) << "a folded group draws no extra row";
    EXPECT_EQ(frames.at(DragFixture::codexApp), (CardDropResolver::Rect{0, 256, 300, 90}));
}

TEST(CardDragGeometry, appGroupsRefuseCardsFromElsewhere) {
    const auto sections = DragFixture::sections();
    const DropSections fromAlpha = dropSections(sections, "Alpha");
    // Of the three sections only the Codex app group refuses a card from Alpha. A group never
    // refuses its own cards, which is why the split depends on where the drag started.
    ASSERT_EQ(fromAlpha.refusing.size(), 1u);
    EXPECT_EQ(fromAlpha.refusing[0].label, DragFixture::codexApp);
    EXPECT_EQ(fromAlpha.among.size(), 2u);
    EXPECT_TRUE(dropSections(sections, DragFixture::codexApp).refusing.empty()) << "its own cards still reorder";

    // Codex command-line cards in a trailing group and a family header are no app group.
    const std::vector<DragSection> plain{
        DragFixture::group("No workspace \u00B7 Terminal", DragSectionKind::trailing, std::string("codex"), {"t"}),
        DragFixture::group("Cowork ws", DragSectionKind::workspace, std::string("cowork"), {"w"})};
    EXPECT_TRUE(dropSections(plain, "x").refusing.empty());
    const std::vector<DragSection> cowork{
        DragFixture::group("No workspace \u00B7 Cowork", DragSectionKind::trailing, std::string("cowork"), {"w"})};
    EXPECT_EQ(dropSections(cowork, "x").refusing.size(), 1u);
}

TEST(CardDragGeometry, pressesOnTheCardsControlsNeverDrag) {
    const CardDropResolver::Rect frame{0, 0, 300, 100};
    struct Case {
        double x, y;
        bool wellOpen, isCowork, drags;
    };
    // Pairs of rows probe both sides of a limit on a card of 300 by 100. The right band starts at
    // 300 - 47 = 253, the corner at 181 and 74, and the door strip covers 95 to 115 down to 26. A
    // Cowork card moves that strip to 127 and drags only from its top 26. The bottom edge itself,
    // 100, is already outside.
    const std::vector<Case> cases{
        {10, 50, false, false, true},
        {252, 50, false, false, true},   {253, 50, false, false, false},  // within 47 of the right edge
        {181, 73, false, false, true},   {180, 74, false, false, true},   {181, 74, false, false, false},  // bottom-right 119 by 26
        {94, 10, false, false, true},    {95, 10, false, false, false},   {115, 26, false, false, false},
        {116, 10, false, false, true},   {100, 27, false, false, true},   // the door strip at 95
        {100, 10, false, true, true},    {127, 10, false, true, false},   // at 127 on a Cowork card
        {10, 27, false, true, false},    {10, 26, false, true, true},     // a Cowork card's top 26 only
        {10, 99, false, false, true},    {10, 100, false, false, false},
        // With the well open the frame is 143 taller and the well's part does not drag.
        {10, 99, true, false, true},     {10, 150, true, false, false},
    };
    for (const Case& c : cases) {
        // With the well open, 243 - 143 = 100 remains as the draggable card, so 99 still drags and
        // 150 does not.
        const CardDropResolver::Rect measured = c.wellOpen ? CardDropResolver::Rect{0, 0, 300, 243} : frame;
        EXPECT_EQ(pressMayDrag(c.x, c.y, measured, c.wellOpen, c.isCowork), c.drags)
            << c.x << "," << c.y << " well " << c.wellOpen << " cowork " << c.isCowork;
    }
}

TEST(CardDragGeometry, aDragStartsOnlyFromAMeasuredDrawnCardWithAPinKey) {
    const auto sections = DragFixture::sections();
    const auto split = dropSections(sections, "Alpha");
    const auto started = begin(press("a", 10, 100), sections[0], split.among, split.refusing, cards, headers);
    ASSERT_TRUE(started);
    // Card a comes second in Alpha, after the pinned p1, so its seat is 1. Its draggedIndex is 0
    // because the unpinned candidates begin with the line above a.
    EXPECT_EQ(started->seat, 1);
    EXPECT_EQ(started->draggedIndex, 0);
    EXPECT_EQ(started->key, "key-a");
    // The six unpinned candidates lose the two of the Codex group, which moves to the refused list
    // instead.
    EXPECT_EQ(started->candidates.size(), 4u) << "the Codex app group offers no slot";
    EXPECT_EQ(started->refused.size(), 1u);
    EXPECT_EQ(started->walls.size(), 1u);
    EXPECT_EQ(started->pointerY, 100);

    auto noKey = press("a", 10, 100);
    noKey.pinKey.reset();
    auto duringGroupDrag = press("a", 10, 100);
    duringGroupDrag.groupDragActive = true;
    auto completion = press("a", 10, 100);
    completion.completionMode = true;
    // These requests break one condition apiece: no pin key, a group drag already running,
    // completion mode, a press at 290 in the control band by the right edge, and an id that no
    // section draws.
    for (const DragRequest& request : {noKey, duringGroupDrag, completion, press("a", 290, 100), press("zz", 10, 100)}) {
        EXPECT_FALSE(begin(request, sections[0], split.among, split.refusing, cards, headers)) << request.sessionId;
    }
    EXPECT_FALSE(begin(press("a", 10, 100), sections[1], split.among, split.refusing, cards, headers))
        << "a card not drawn in the section";
    EXPECT_FALSE(begin(press("b", 10, 170, true), sections[0], split.among, split.refusing, cards, headers))
        << "a pinned drag has no slot at an unpinned card's seat";
}
