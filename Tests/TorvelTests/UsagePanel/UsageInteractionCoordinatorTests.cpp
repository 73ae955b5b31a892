/*
 * Checks how open usage popovers are reported to a store and how they are all closed together.
 * Controls register with the coordinator under a UUID; it passes opens and closes to the linked
 * store and changes resetID to tell the controls to close. The order matters: the store hears the
 * closes before the token changes. A shorter test covers UsageDetailsCenter, which holds at most
 * one open drawer and announces its real changes.
 */
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "Torvel/UsagePanel/UsageInteractionCoordinator.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

// A store that writes down what it is told.
class RecordingStore : public QObject {
public:
    std::vector<std::string> calls;

    // The store itself goes first in the link. The coordinator can tell by it whether a link is to
    // the same store and whether that store still exists.
    UsageInteractionCoordinator::Link link() {
        return {this, [this](const PanelPopover& popover) { calls.push_back("open " + name(popover)); },
                [this](const PanelPopover& popover) { calls.push_back("close " + name(popover)); }};
    }
    std::map<UUID, std::string> names;

private:
    // An owner without a name becomes "?", so an unexpected report shows up in the compared list
    // of calls.
    std::string name(const PanelPopover& popover) const {
        EXPECT_EQ(popover.kind(), PanelPopover::Kind::usage);
        const auto found = names.find(popover.owner().value_or(UUID{}));
        return found == names.end() ? "?" : found->second;
    }
};

class UsageInteractionCoordinatorTest : public ::testing::Test {
protected:
    // a and b are declared after store, so the names are filled in the constructor's body, where
    // all the members are ready.
    UsageInteractionCoordinatorTest() { store.names = {{a, "A"}, {b, "B"}}; }
    RecordingStore store;
    UsageInteractionCoordinator coordinator;
    const UUID a = UUID::random();
    const UUID b = UUID::random();
};

TEST_F(UsageInteractionCoordinatorTest, everyOpenReportReachesTheStoreAndOnlyARegisteredOwnerCloses) {
    coordinator.connect(store.link());
    coordinator.synchronize(a, true);
    coordinator.synchronize(a, true);
    // b was never registered, so its release reports nothing; the same goes for the second release
    // of a below.
    coordinator.release(b);
    coordinator.synchronize(a, false);
    coordinator.release(a);
    EXPECT_EQ(store.calls, (std::vector<std::string>{"open A", "open A", "close A"}));
    EXPECT_TRUE(coordinator.owners().empty());
}

TEST_F(UsageInteractionCoordinatorTest, releasingAllClosesEveryOwnerBeforeTheTokenChanges) {
    coordinator.connect(store.link());
    const UUID before = coordinator.resetID();
    std::vector<std::string> heardAtReset;
    // Copies the calls at the moment the token changes, which later proves what the store had
    // heard by then.
    QObject::connect(&coordinator, &UsageInteractionCoordinator::resetIDChanged,
                     [&] { heardAtReset = store.calls; });
    coordinator.releaseAll();
    EXPECT_TRUE(store.calls.empty()) << "no owners, no calls";
    EXPECT_NE(coordinator.resetID(), before) << "the token changes even with no owners";

    coordinator.synchronize(a, true);
    coordinator.synchronize(b, true);
    // Drops the two opens, so that just the closes are compared.
    store.calls.clear();
    coordinator.releaseAll();
    std::vector<std::string> closes = store.calls;
    // Sorted because the order in which owners are closed is not part of the rule.
    std::sort(closes.begin(), closes.end());
    EXPECT_EQ(closes, (std::vector<std::string>{"close A", "close B"}));
    EXPECT_EQ(heardAtReset.size(), 2u) << "the store heard both closes before any control saw the token";
    EXPECT_TRUE(coordinator.owners().empty());
    coordinator.release(a);
    EXPECT_EQ(store.calls.size(), 2u) << "a control answering the token finds its owner gone";
}

TEST_F(UsageInteractionCoordinatorTest, linkingTheSameStoreIsNothingAndAnotherStoreFirstHearsEveryClose) {
    coordinator.synchronize(a, true);
    EXPECT_EQ(coordinator.owners().size(), 1u) << "registered without a store, without a report";
    // a was opened while no store was linked. A store must not get a close for an open it never
    // heard, so a is released silently.
    coordinator.connect(store.link());
    EXPECT_TRUE(coordinator.owners().empty()) << "the first link releases what came before it";
    EXPECT_TRUE(store.calls.empty()) << "the new store never hears of it";

    coordinator.synchronize(a, true);
    const UUID token = coordinator.resetID();
    // A new Link object, but for the same store: token and owners stay, so open popovers are not
    // closed by linking again.
    coordinator.connect(store.link());
    EXPECT_EQ(coordinator.resetID(), token);
    EXPECT_EQ(coordinator.owners().size(), 1u);

    RecordingStore second;
    second.names = store.names;
    // The old store hears "close A" and the token changes before the new store takes over; from
    // then on reports go to the new one alone.
    coordinator.connect(second.link());
    EXPECT_EQ(store.calls, (std::vector<std::string>{"open A", "close A"}));
    EXPECT_NE(coordinator.resetID(), token);
    coordinator.synchronize(b, true);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"open B"}));
    EXPECT_EQ(store.calls.size(), 2u);
}

TEST_F(UsageInteractionCoordinatorTest, aStoreThatIsGoneHearsNothingWhileOwnersAreStillKept) {
    auto gone = std::make_unique<RecordingStore>();
    coordinator.connect(gone->link());
    // The store is destroyed while still linked. The calls below must not reach it, yet owners are
    // still added and released.
    gone.reset();
    coordinator.synchronize(a, true);
    EXPECT_EQ(coordinator.owners().size(), 1u);
    coordinator.releaseAll();
    EXPECT_TRUE(coordinator.owners().empty());
}

TEST(UsageDetailsCenter, announcesOnlyRealChangesOfTheOneOpenDrawer) {
    UsageDetailsCenter center;
    int changes = 0;
    QObject::connect(&center, &UsageDetailsCenter::openChanged, [&] { ++changes; });
    center.close();
    center.reconcile(QStringList{});
    EXPECT_EQ(changes, 0) << "closing a closed drawer publishes nothing";
    center.toggle(QStringLiteral("A"), QStringLiteral("fiveHour"));
    EXPECT_TRUE(center.isOpenFor(QStringLiteral("A"), QStringLiteral("fiveHour")));
    // Another window of the same account moves the one drawer and does not close it: this is the
    // second change after the opening.
    center.toggle(QStringLiteral("A"), QStringLiteral("week"));
    EXPECT_EQ(center.openWindow(), QStringLiteral("week"));
    // "A" is still among the accounts, wherever it stands in the list, so the drawer stays and the
    // count remains at 2.
    center.reconcile(QStringList{QStringLiteral("B"), QStringLiteral("A")});
    EXPECT_EQ(changes, 2);
    center.toggle(QStringLiteral("A"), QStringLiteral("sometime"));
    EXPECT_EQ(changes, 2) << "an unknown window opens nothing";
    // "A" has left the list, so its drawer closes, the third change. This also shows that the
    // unknown window above had not closed it.
    center.reconcile(QStringList{QStringLiteral("B")});
    EXPECT_FALSE(center.isOpen());
    EXPECT_EQ(changes, 3);
}

} // namespace
} // namespace torvel
