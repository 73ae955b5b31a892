/*
 * Checks the summary of what was drawn: the plate's cards, the group labels in order and the card
 * ids for each label. The lane and the bare section appear in neither the labels nor the order.
 */
#include "TorvelCore/List/ListDrawReport.h"
#include "TorvelCoreTests/List/ListFixtures.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::SessionListView;
using namespace torvel::testing;

TEST(ListDrawReport, reportsTheGroupsInDrawnOrderAndTheFirstPlate) {
    Section plate;
    plate.kind = SectionKind::needsYou;
    plate.ids = {"ask1", "ask2"};
    Section lane;
    lane.kind = SectionKind::justDone;
    lane.label = std::string(justDoneLabel);
    lane.ids = {"done"};
    Section bare;
    bare.label = "Loose";
    bare.ids = {"b"};
    // A second plate with another card shows that the first one is reported and later ones are not
    // merged into it.
    Section laterPlate = plate;
    laterPlate.ids = {"other"};

    const ListDrawReport report = ListDrawReport::of({plate, groupSection("web", {"w1", "w2"}), lane, bare,
                                                      groupSection("No workspace \u00B7 Codex", {"t1"}),
                                                      groupSection("web", {"dup"}), laterPlate});
    EXPECT_EQ(report.plate, (std::vector<std::string>{"ask1", "ask2"}));
    // A repeated label stays in this list, because it records what was drawn. The map below can
    // hold web just once and keeps {w1, w2}, not {dup}.
    EXPECT_EQ(report.groups, (std::vector<std::string>{"web", "No workspace \u00B7 Codex", "web"}));
    const std::map<std::string, std::vector<std::string>> order{{"web", {"w1", "w2"}},
                                                                {"No workspace \u00B7 Codex", {"t1"}}};
    EXPECT_EQ(report.order, order) << "the first of two sections with one label wins";

    EXPECT_EQ(ListDrawReport::of({groupSection("api", {"a"})}).plate, std::vector<std::string>{})
        << "no plate reports an empty one";
}
