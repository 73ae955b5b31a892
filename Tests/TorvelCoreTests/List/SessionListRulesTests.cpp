/*
 * Checks the rules that decide which cards a section draws and what its header offers. Folding
 * hides the cards of an ordinary group, while the plate and the just-done lane ignore it. Header
 * rules then use the list of sections to allow or refuse a move, and the sessions to choose what
 * can be archived. The last test covers the header text, which comes from the label or from the
 * app behind the group.
 */
#include "TorvelCoreTests/List/ListFixtures.h"
#include "TorvelCore/List/GroupHeaderRules.h"
#include "TorvelCore/List/SessionListRules.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::SessionListView;
using torvel::testing::groupSection;
using torvel::testing::listCard;

namespace {
using Ids = std::vector<std::string>;
}

TEST(SessionListRules, foldedGroupsDrawNoCardsButThePlateAndTheLaneAlwaysDo) {
    Section plate = groupSection("NEEDS YOU", {"p1", "p2"});
    plate.kind = SectionKind::needsYou;
    plate.visibleIds = {"p1"};
    Section lane = groupSection(std::string(justDoneLabel), {"d1"});
    lane.kind = SectionKind::justDone;
    const Section api = groupSection("api", {"a1"});
    // All three labels are folded, so the differing results come from the section kinds alone.
    const std::set<std::string> folded{"api", "NEEDS YOU", std::string(justDoneLabel)};

    EXPECT_TRUE(renderedIds(api, folded).empty());
    // Only the visible p1 is rendered, while drawableIds below also contains the hidden p2.
    EXPECT_EQ(renderedIds(plate, folded), Ids{"p1"});
    EXPECT_EQ(renderedIds(lane, folded), Ids{"d1"});
    EXPECT_EQ(drawableIds({plate, lane, api}, folded), (std::set<std::string>{"p1", "p2", "d1"}))
        << "the plate adds all of its cards";
}

TEST(GroupHeaderRules, groupsMoveOnlyWithinTheirPinnedOrUnpinnedBand) {
    const std::vector<Section> sections{groupSection("p1", {}, true), groupSection("p2", {}, true),
                                        groupSection("u1", {}), groupSection("u2", {})};
    struct Case {
        const char* label;
        int step;
        bool moves;
    };
    // p2 and u1 are neighbours, yet neither may step over the other because the pinned band ends
    // between them. A label that is not in the list cannot move at all.
    const std::vector<Case> cases{
        {"p1", -1, false}, {"p1", +1, true}, {"p2", +1, false}, {"u1", -1, false},
        {"u1", +1, true},  {"u2", +1, false}, {"u2", -1, true},  {"absent", +1, false},
    };
    for (const Case& each : cases) {
        // The section passed in is built from the label without the pin argument, so the band has
        // to be read from the matching entry in sections.
        EXPECT_EQ(canMoveGroup(groupSection(each.label, {}), sections, each.step), each.moves)
            << each.label << " by " << each.step;
    }
    EXPECT_FALSE(canMoveGroup(sections[0], {}, 1));
}

TEST(GroupHeaderRules, theMenuModelKeepsThePlateAndLaneUnfoldableAndArchivesOnlyQuietCards) {
    Sessions sessions{{"asks", listCard(AgentActivity::needsInput)},
                      {"rung", listCard(AgentActivity::idle)},
                      {"archived", listCard(AgentActivity::idle)},
                      {"quiet", listCard(AgentActivity::idle)}};
    // This card is idle like quiet, but its fired reminder keeps it from being archived.
    sessions.at("rung").reminderFiredAt = torvel::testing::listNow;
    sessions.at("archived").archived = true;
    // Of these five ids only quiet qualifies: asks waits for input, rung has a fired reminder,
    // archived is already put away and gone has no session behind it.
    Section api = groupSection("api", {"asks", "rung", "archived", "gone", "quiet"}, true);
    Section lane = groupSection(std::string(justDoneLabel), {"quiet"});
    lane.kind = SectionKind::justDone;
    const std::set<std::string> folded{"api", std::string(justDoneLabel)};

    const GroupHeaderMenuModel model = headerMenuModel(api, {api}, folded, sessions);
    EXPECT_EQ(model.kind, GroupHeaderMenuModel::Kind::workspace);
    EXPECT_TRUE(model.isCollapsed);
    EXPECT_TRUE(model.isPinned);
    EXPECT_EQ(model.archivableIds, Ids{"quiet"});
    // api is the only section in the list, so there is no neighbour to change places with.
    EXPECT_FALSE(model.canMoveUp);
    EXPECT_FALSE(model.canMoveDown);

    // The just-done lane shares the needsYou menu kind and reports itself as open although its
    // label is in the folded set.
    const GroupHeaderMenuModel laneModel = headerMenuModel(lane, {}, folded, sessions);
    EXPECT_EQ(laneModel.kind, GroupHeaderMenuModel::Kind::needsYou);
    EXPECT_FALSE(laneModel.isCollapsed);
}

TEST(GroupHeaderRules, headersNameFamiliesWorkspacesAndAppGroups) {
    struct Case {
        bool trailing;
        std::optional<std::string> source;
        std::string label;
        std::string text;
    };
    // For a trailing group the source picks the name and the label is not cut up: "Codex app"
    // gives "Codex", and a missing source gives the terminal name passed in, whatever the label
    // says. Other labels stay as they are, except a family header, which becomes the display label
    // of its source.
    const std::vector<Case> cases{
        {false, std::nullopt, "api", "api"},
        {true, "claudechat", "No workspace \u00B7 Claude Chat", "Claude Chat"},
        {true, "cowork", "No workspace \u00B7 Cowork", "Cowork"},
        {true, "codex", "No workspace \u00B7 Codex app", "Codex"},
        {true, "claude", "No workspace \u00B7 Terminal", "Terminal"},
        {true, std::nullopt, "No workspace \u00B7 Elsewhere", "Terminal"},
        {false, std::nullopt, PanelFamily::header("gemini"), SessionSnapshot::sourceDisplayLabel("gemini")},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(coworkGroupDisplayLabel(each.trailing, each.source, each.label, "Terminal"), each.text) << each.label;
    }
    // gemini has a family name but no app group name of its own, so the passed terminal name is
    // used.
    EXPECT_EQ(appGroupDisplayName("gemini", "Terminal"), "Terminal");
}
