/*
 * Pins down what a drag shows: the lifted row, the landing line, the halo and the caption. Most
 * tests start a drag through the geometry code, move the pointer by writing into the returned
 * state, wrap that state with current() and question the presentation functions about the result.
 * Sections and header frames have to agree on their labels, since the caption is worked out from
 * both.
 */
#include "TorvelCore/List/Drag/DragPresentation.h"

#include "TorvelCore/List/Drag/CardDragGeometry.h"
#include "TorvelCore/List/Drag/GroupDragGeometry.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "Support/DragFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::DragPresentation;

namespace {

const DragFrameIndex cards{DragFixture::cardFrames()};
const DragFrameIndex headers{DragFixture::headerFrames()};

// Stands in for the localised texts. Two keys have wording and any other key comes back as itself,
// so an unexpected lookup is visible in a failure. The numbered placeholders receive the group's
// name first and the app's name second.
std::string english(std::string_view key) {
    if (key == "drag_refused_app_group") return "%1$@ lives in the %2$@ app. Cards can't move here.";
    if (key == "drag_pinned_stays_on_top") return "Pinned stays on top";
    return std::string(key);
}

// Card "b" of Alpha picked up, the pointer then moved to (x, y).
CardDragState draggingB(double x, double y) {
    const auto sections = DragFixture::sections();
    // The split hands begin() the groups that may take the card apart from those that refuse it,
    // so that hovering over a refusing group can be told from hovering over nothing.
    const auto split = CardDragGeometry::dropSections(sections, "Alpha");
    CardDragGeometry::DragRequest request;
    request.sessionId = "b";
    request.pinKey = "kb";
    request.startX = 10;
    // The grab point is y = 170, so the row's lift is the later pointer y minus 170.
    request.startY = 170;
    auto state = CardDragGeometry::begin(request, sections[0], split.among, split.refusing, cards, headers);
    EXPECT_TRUE(state);
    state->pointerX = x;
    state->pointerY = y;
    return *state;
}

} // namespace

TEST(DragPresentation, onlyTheDraggedRowIsLifted) {
    // At rest the first four values are neutral. An offset of -40 changes those four together,
    // while the last two stay 6 and 3.
    EXPECT_EQ(lift(std::nullopt), (Lift{0, 0, 1, 0, 6, 3}));
    EXPECT_EQ(lift(-40), (Lift{-40, 1, 0.92, 0.5, 6, 3}));
    const std::optional<CardDragState> live = draggingB(10, 130);
    const Drags drags = current(live, std::nullopt, std::nullopt, std::nullopt);
    // 130 - 170 = -40, so the row follows the pointer upwards. Rows outside the drag get nullopt,
    // which is distinct from a dragged row that happens to sit at offset 0.
    EXPECT_EQ(cardDragLift("b", drags), -40);
    EXPECT_EQ(cardDragLift("a", drags), std::nullopt);
    EXPECT_EQ(groupDragLift("Alpha", drags), std::nullopt);
    // A preview stands in for a missing live drag only.
    const std::optional<CardDragState> preview = draggingB(10, 200);
    EXPECT_EQ(cardDragLift("b", current(std::nullopt, preview, std::nullopt, std::nullopt)), 30);
    // With both present the live drag wins: the answer is -40 and not the preview's 200 - 170 =
    // 30.
    EXPECT_EQ(cardDragLift("b", current(live, preview, std::nullopt, std::nullopt)), -40);
}

TEST(DragPresentation, aRefusedAppGroupShowsItsCaptionAndNoLandingLine) {
    const auto sections = DragFixture::sections();
    const std::optional<CardDragState> overCodex = draggingB(10, 300);
    const Drags drags = current(overCodex, std::nullopt, std::nullopt, std::nullopt);
    // The refusal shows in the verdict while target() stays empty, so code that looked at the
    // target alone could not tell the user why the card will not move.
    EXPECT_EQ(overCodex->verdict().kind, CardDropResolver::Verdict::Kind::refused);
    EXPECT_FALSE(overCodex->target()) << "nothing moves";
    EXPECT_FALSE(dropLine(drags, sections));
    EXPECT_FALSE(halo(drags, sections));
    EXPECT_EQ(dragCaption(sections, drags, headers, english),
              (CaptionPlacement{"Codex lives in the ChatGPT app. Cards can't move here.", 276}));

    // A refused group that is no app group refuses silently.
    auto plain = sections;
    // The new label goes into the section, the drag's refused entry and the header index alike.
    // The caption is then missing because the group is no app group, and not because a label could
    // not be found.
    plain[2].source = std::nullopt;
    plain[2].label = "Gamma";
    auto gamma = *overCodex;
    gamma.refused[0].label = "Gamma";
    EXPECT_FALSE(dragCaption(plain, current(gamma, std::nullopt, std::nullopt, std::nullopt),
                             DragFrameIndex{{{"Gamma", {0, 256, 300, 24}}}}, english));
}

TEST(DragPresentation, aDropIntoAnotherGroupLightsItsHaloAndLine) {
    const auto sections = DragFixture::sections();
    const std::optional<CardDragState> overBeta = draggingB(10, 230);
    const Drags drags = current(overBeta, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(overBeta->target(), (CardDropResolver::Target{"Beta", std::nullopt}));
    const auto line = dropLine(drags, sections);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->y, 237);
    EXPECT_EQ(line->inset, 6);
    // A card's line takes the hue of the group that receives it, here Beta, not the hue of Alpha
    // where the card came from.
    EXPECT_EQ(line->hue, TorvelTheme::workspaceHue("Beta"));
    const auto shown = halo(drags, sections);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->group, "Beta");
    EXPECT_EQ(shown->frame, (CardDropResolver::Rect{0, 226, 300, 24}));
    EXPECT_FALSE(dragCaption(sections, drags, headers, english));

    // The pointer is 20 pt above the grab point and still inside Alpha, which yields no target and
    // therefore nothing to light up.
    const std::optional<CardDragState> ownPlace = draggingB(10, 150);
    EXPECT_FALSE(ownPlace->target());
    EXPECT_FALSE(halo(current(ownPlace, std::nullopt, std::nullopt, std::nullopt), sections)) << "no halo in its own group";
}

TEST(DragPresentation, aDropHeldAtThePinnedCardsSaysPinnedStaysOnTop) {
    const auto sections = DragFixture::sections();
    // Above the wall's bottom (91): the nearest allowed line is the one under the pinned card.
    const std::optional<CardDragState> above = draggingB(10, 40);
    const Drags drags = current(above, std::nullopt, std::nullopt, std::nullopt);
    // The clamp is not a refusal: the drop is still possible, but at the nearest allowed place.
    // The caption explains why the line does not follow the pointer.
    EXPECT_TRUE(above->verdict().clampedToBand);
    EXPECT_EQ(dragCaption(sections, drags, headers, english), (CaptionPlacement{"Pinned stays on top", 94}));
    // The card drag decides alone, even with a group drag around.
    std::optional<GroupDragState> group = GroupDragState{};
    EXPECT_EQ(dragCaption(sections, current(above, std::nullopt, group, std::nullopt), headers, english)->y, 94);
}

TEST(DragPresentation, aGroupPulledAbovePinnedGroupsIsHeldAtTheBandsTop) {
    std::vector<DragSection> sections{DragFixture::group("P"), DragFixture::group("U")};
    sections[0].isUserPinned = true;
    const DragFrameIndex groupHeaders{{{"P", {0, 0, 300, 24}}, {"U", {0, 100, 300, 24}}}};
    auto state = GroupDragGeometry::begin({"U", 10, 105, 60, 200}, sections, groupHeaders);
    ASSERT_TRUE(state);
    // U is alone in its band, so pulling it to 0 cannot take it past P. The line is held at 104
    // and the caption at 108, which is 4 and 8 pt below the top of U's header at 100.
    state->pointerY = 0;
    const std::optional<GroupDragState> pulled = state;
    const Drags drags = current(std::nullopt, std::nullopt, pulled, std::nullopt);
    EXPECT_EQ(dragCaption(sections, drags, groupHeaders, english), (CaptionPlacement{"Pinned stays on top", 108}));
    const auto line = dropLine(drags, sections);
    // A group's line is inset by 12, twice the 6 of a card's line.
    EXPECT_EQ(line->inset, 12);
    EXPECT_EQ(line->y, 104);
    EXPECT_EQ(line->hue, TorvelTheme::workspaceHue("U")) << "the dragged group's colour";

    auto pushed = GroupDragGeometry::begin({"P", 10, 5, 60, 200}, sections, groupHeaders);
    // The opposite push, a pinned group dragged down past the unpinned one, shows no caption,
    // since its text explains just the limit at the top.
    pushed->pointerY = 190;
    EXPECT_FALSE(dragCaption(sections, current(std::nullopt, std::nullopt, pushed, std::nullopt), groupHeaders, english));
    EXPECT_FALSE(dragCaption(sections, {}, groupHeaders, english));
}

// Separates app groups from sections that merely resemble them. The Codex app label gets its own
// colour without any source, and the trailing Cowork section gets the tertiary text colour. A
// codex source under a Terminal label, or a cowork source on a workspace, falls back to the hue of
// the asked label. The same fallback serves a label found in no section, such as Elsewhere.
TEST(DragPresentation, dropColoursFollowTheAppGroupRule) {
    struct Case {
        DragSection section;
        std::string asked;
        ThemeColor hue;
    };
    const std::string cowork = "No workspace \u00B7 Cowork";
    const std::vector<Case> cases{
        {DragFixture::group(DragFixture::codexApp, DragSectionKind::trailing), DragFixture::codexApp, TorvelTheme::codexMark},
        {DragFixture::group(cowork, DragSectionKind::trailing, std::string("cowork")), cowork, TorvelTheme::textTertiary},
        {DragFixture::group("No workspace \u00B7 Terminal", DragSectionKind::trailing, std::string("codex")),
         "No workspace \u00B7 Terminal", TorvelTheme::workspaceHue("No workspace \u00B7 Terminal")},
        {DragFixture::group("Side", DragSectionKind::workspace, std::string("cowork")), "Side", TorvelTheme::workspaceHue("Side")},
        {DragFixture::group("Side"), "Elsewhere", TorvelTheme::workspaceHue("Elsewhere")},
    };
    for (const Case& c : cases) EXPECT_EQ(dropLineHue(c.asked, {c.section}), c.hue) << c.asked;
}
