/*
 * Checks what a group header shows and offers: its mark, the model of an app group, its actions
 * and its fold state. The mark is chosen from the section's kind, label and source together with a
 * callback that knows which icons exist. Actions combine the section with a separate menu model,
 * and the header and the strip list them in different orders. Tests compare the actions by text
 * key, so both the choice and the order count.
 */
#include "TorvelCore/List/GroupHeaderFace.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCoreTests/List/ListFixtures.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::SessionListView;
using namespace torvel::testing;
namespace Face = torvel::SessionListView::GroupHeaderFace;

namespace {

// groupSection() derives the kind from the label. Overwriting it afterwards makes any label
// trailing, which the family header with a cowork source further down needs.
Section trailing(std::string label, std::optional<std::string> source) {
    Section section = groupSection(std::move(label), {"t1"});
    section.kind = SectionKind::trailing;
    section.source = std::move(source);
    return section;
}

std::vector<std::string_view> keys(const std::vector<Face::Action>& actions) {
    std::vector<std::string_view> named;
    for (Face::Action action : actions) named.push_back(Face::actionKey(action));
    return named;
}

} // namespace

TEST(GroupHeaderFace, marksAppGroupsFamiliesAndWorkspacesEachTheirOwnWay) {
    Section bare;
    bare.label = "Loose";
    Section plate;
    plate.kind = SectionKind::needsYou;
    plate.label = "NEEDS YOU";
    // Claims an icon for gemini alone. The Claude family still gets its family mark below, so that
    // mark does not depend on this answer.
    const auto icons = [](std::string_view source) { return source == "gemini"; };
    // The Codex app header is recognised with no source at all, while a codex source under the
    // Terminal label is not enough and leaves a plain hue. Cowork's mark names claude, the app it
    // belongs to, and not cowork. A family without an icon falls back to a hue keyed by its full
    // header label. Bare sections and the plate get the default, empty mark.
    const struct {
        const char* name;
        Section section;
        Face::Mark mark;
    } cases[] = {
        {"the Codex app header", trailing("No workspace \u00B7 Codex app", std::nullopt), {Face::Mark::Kind::app, "codex"}},
        {"Cowork", trailing("No workspace \u00B7 Cowork", "cowork"), {Face::Mark::Kind::app, "claude"}},
        {"Codex command-line cards are no app group", trailing("No workspace \u00B7 Terminal", "codex"),
         {Face::Mark::Kind::hue, "No workspace \u00B7 Terminal"}},
        {"a workspace", groupSection("api", {"a"}), {Face::Mark::Kind::hue, "api"}},
        {"the Claude family", groupSection(PanelFamily::header("claude"), {"c"}), {Face::Mark::Kind::family, "claude"}},
        {"a family with a shipped icon", groupSection(PanelFamily::header("gemini"), {"g"}), {Face::Mark::Kind::family, "gemini"}},
        {"a family without one", groupSection(PanelFamily::header("aider"), {"x"}),
         {Face::Mark::Kind::hue, PanelFamily::header("aider")}},
        {"a bare section", bare, {}},
        {"the plate", plate, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Face::mark(c.section, "APP", icons), c.mark) << c.name;

    const std::optional<AppGroupHeaderModel> cowork = Face::appGroup(trailing("No workspace \u00B7 Cowork", "cowork"), "APP");
    ASSERT_TRUE(cowork);
    EXPECT_EQ(cowork->name, "Cowork");
    EXPECT_EQ(cowork->appName, "Claude");
    // The spoken label has the word in lower case although APP was passed in.
    EXPECT_EQ(cowork->accessibilityLabel, "Cowork, app");
    EXPECT_FALSE(Face::appGroup(trailing(PanelFamily::header("cowork"), "cowork"), "APP")) << "a family header is never an app group";
}

TEST(GroupHeaderFace, offersOnlyTheActionsTheGroupAllows) {
    // The model supplies the archivable cards, the possible moves and the fold, while the pin
    // state comes from the section. Both are needed for a full list of actions.
    GroupHeaderMenuModel everything;
    everything.archivableIds = {"a"};
    everything.canMoveUp = true;
    everything.canMoveDown = true;
    const GroupHeaderMenuModel nothing;
    GroupHeaderMenuModel folded = nothing;
    folded.isCollapsed = true;
    Section pinned = groupSection("api", {"a"}, true);
    Section bare;
    bare.label = "Loose";
    Section plate;
    plate.kind = SectionKind::needsYou;

    using Keys = std::vector<std::string_view>;
    EXPECT_EQ(keys(Face::headerActions(pinned, everything)),
              (Keys{"fold_collapse", "archive_group_menu", "group_move_up", "group_move_down", "menu_unpin"}));
    // With no archivable cards and no moves, folding and pinning remain. The folded state turns
    // the first entry into expand, and the unpinned section turns the last into pin.
    EXPECT_EQ(keys(Face::headerActions(groupSection("web", {"w"}), folded)), (Keys{"fold_expand", "menu_pin"}));
    EXPECT_EQ(keys(Face::headerActions(bare, nothing)), (Keys{"fold_collapse"})) << "a bare group has no pin";
    EXPECT_EQ(keys(Face::headerActions(plate, nothing)), (Keys{})) << "the plate neither folds nor pins";
    // The same inputs as for the header give no fold entry here, and archive and unpin come before
    // the moves.
    EXPECT_EQ(keys(Face::stripActions(pinned, everything)),
              (Keys{"archive_group_menu", "menu_unpin", "group_move_up", "group_move_down"}));

    // The fold state is looked up by label in the set of folded groups, not in the menu model. The
    // plate can't fold and so has no state to announce.
    EXPECT_EQ(Face::foldStateKey(pinned, {"api"}), "fold_state_collapsed");
    EXPECT_EQ(Face::foldStateKey(pinned, {}), "fold_state_expanded");
    EXPECT_FALSE(Face::foldStateKey(plate, {}));
}
