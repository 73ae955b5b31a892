/*
 * Applies group moves to an organisation store in temporary settings, then checks what was written
 * and what the undo receipt remembers. A move names its band's labels, the target index and
 * whether the band is the pinned one; that flag decides which of the two stored lists changes. The
 * moves build on each other, so each later one is given the document loaded after the one before.
 */
#include "TorvelCore/List/Drag/GroupMoveStore.h"

#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::TemporarySettings;

namespace {

using Labels = std::vector<std::string>;

// A settled organisation: pinned groups P1, P2 and the stored order A, B, C.
OrganizationEnvelope settle(UserDefaults& defaults) {
    OrganizationEnvelope document;
    document.groups = {"A", "B", "C"};
    document.pinnedGroups = {"P1", "P2"};
    // Saving and loading again lets the test start from what the store itself returns. save()
    // hands back an error if there is one, so nullopt means success.
    EXPECT_EQ(PanelOrganizationStore::save(document, defaults), std::nullopt);
    auto loaded = PanelOrganizationStore::loadOrMigrate(defaults, {});
    EXPECT_TRUE(std::holds_alternative<OrganizationEnvelope>(loaded));
    return std::get<OrganizationEnvelope>(loaded);
}

} // namespace

TEST(GroupMoveStore, rewritesOnlyTheMovedGroupsBandAndNamesThatFieldInTheReceipt) {
    TemporarySettings settings;
    UserDefaults& defaults = *settings.defaults;
    const OrganizationEnvelope before = settle(defaults);

    // A is taken out of {A, B, C} and put back at index 2, which gives {B, C, A}.
    const auto unpinned = GroupMoveStore::apply({"A", {"A", "B", "C"}, 2, false}, before, defaults);
    const auto afterUnpinned = PanelOrganizationStore::load(defaults);
    ASSERT_TRUE(afterUnpinned);
    EXPECT_EQ(afterUnpinned->groups, (Labels{"B", "C", "A"}));
    EXPECT_EQ(afterUnpinned->pinnedGroups, before.pinnedGroups);
    ASSERT_TRUE(unpinned);
    EXPECT_EQ(unpinned->subject, ArrangeSubject::group("A"));
    // The receipt holds the one field that changed, so the pinned order is no part of the undo.
    EXPECT_EQ(unpinned->before.size(), 1u);
    EXPECT_TRUE(unpinned->before.contains(ArrangeField::groups()));

    const auto pinned = GroupMoveStore::apply({"P2", {"P1", "P2"}, 0, true}, *afterUnpinned, defaults);
    const auto afterPinned = PanelOrganizationStore::load(defaults);
    EXPECT_EQ(afterPinned->pinnedGroups, (Labels{"P2", "P1"}));
    EXPECT_EQ(afterPinned->groups, afterUnpinned->groups);
    ASSERT_TRUE(pinned);
    EXPECT_TRUE(pinned->before.contains(ArrangeField::pinnedGroups()));

    // P2 already stands at index 0 of {P2, P1}, so there is no earlier state worth going back to.
    EXPECT_FALSE(GroupMoveStore::apply({"P2", {"P2", "P1"}, 0, true}, *afterPinned, defaults))
        << "a move that changes nothing offers no undo";
}
