/*
 * Checks when the help bubble of a UsageHelpSite is open. Hover, click, keyboard focus and
 * dismissal feed one state, and presents() tells the result. Without a coordinator, hover opens it
 * after a delay and focus at once; with one, a click is needed and the open site is registered as
 * an owner until it closes.
 */
#include "Torvel/UsagePanel/UsageHelpSite.h"


#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace torvel {
namespace {

// The site's own tooltip centre runs its half-second delay when the test says so.
class UsageHelpSiteTest : public ::testing::Test {
protected:
    UsageHelpSiteTest() {
        // The delay's length is dropped and the work is queued, so no test waits on real time.
        site.hoverCenter().schedule = [this](double, std::function<void()> work) { pending.push_back(std::move(work)); };
        site.setHelp(QStringLiteral("How much of the window is left."));
    }
    void delayRunsOut() {
        // The queue is emptied before the work runs, so work that schedules more adds to the next
        // round and does not change the list being walked.
        std::vector<std::function<void()>> due;
        due.swap(pending);
        for (auto& work : due) work();
    }

    UsageHelpSite site;
    std::vector<std::function<void()>> pending;
};

TEST_F(UsageHelpSiteTest, withoutACoordinatorHoverOpensAfterTheDelayAndAPinOutlastsIt) {
    site.hovered(true);
    EXPECT_FALSE(site.presents()) << "not before the delay";
    site.hovered(false);
    // The work queued by the hover still runs here, after the pointer has left, and must find that
    // it has nothing to open.
    delayRunsOut();
    EXPECT_FALSE(site.presents()) << "in and out within the delay shows nothing";
    EXPECT_FALSE(site.hoverCenter().current());

    site.hovered(true);
    delayRunsOut();
    EXPECT_TRUE(site.presents());
    site.clicked();
    EXPECT_TRUE(site.presents());
    EXPECT_FALSE(site.hoverCenter().current()) << "the pin withdraws the hover tooltip";
    site.hovered(false);
    EXPECT_TRUE(site.presents()) << "pinned, it stays when the pointer leaves";

    site.setHelp(QStringLiteral("   "));
    // The site is still pinned from above; this click takes the pin off, so that hover alone could
    // open it.
    site.clicked();
    site.hovered(true);
    delayRunsOut();
    EXPECT_FALSE(site.presents()) << "a blank help text never opens by hover";
}

TEST_F(UsageHelpSiteTest, keyboardFocusOpensAtOnceAndEscapeKeepsItClosedWhileFocusStays) {
    site.focusMoved(true);
    EXPECT_TRUE(site.presents());
    site.dismiss(true, true);
    EXPECT_FALSE(site.presents());
    // Focus was never reported as lost, so this is the same stay and the dismissal still holds.
    site.focusMoved(true);
    EXPECT_FALSE(site.presents()) << "focus given back does not reopen it";
    site.focusMoved(false);
    site.focusMoved(true);
    EXPECT_TRUE(site.presents()) << "focus away and back reopens it";
}

TEST_F(UsageHelpSiteTest, underACoordinatorOnlyAClickOpensAndEveryCloseReleasesTheOwner) {
    UsageInteractionCoordinator coordinator;
    site.setInteraction(&coordinator);
    site.hovered(true);
    site.focusMoved(true);
    // Runs whatever hover may have queued, so the closed state is not just a delay that has not
    // ended.
    delayRunsOut();
    EXPECT_FALSE(site.presents());
    EXPECT_TRUE(coordinator.owners().empty());

    site.clicked();
    EXPECT_TRUE(site.presents());
    EXPECT_EQ(coordinator.owners(), std::set<UUID>{site.id()});
    site.dismiss(false, false);
    EXPECT_FALSE(site.presents());
    EXPECT_TRUE(coordinator.owners().empty()) << "a click outside releases it";
    EXPECT_TRUE(site.state().suppressed);

    site.clicked();
    int cleared = 0;
    QObject::connect(&site, &UsageHelpSite::focusCleared, [&] { ++cleared; });
    // The coordinator closes the site from outside. The site answers by going back to its initial
    // state, pin and suppression included, and tells once that focus is to be cleared.
    coordinator.releaseAll();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(site.state(), UsageHelpState{});
    EXPECT_FALSE(site.presents());

    site.clicked();
    // Leaving the screen while open must release the owner too, or the coordinator would keep an
    // id whose bubble is gone.
    site.leaveScreen();
    EXPECT_TRUE(coordinator.owners().empty());
}

} // namespace
} // namespace torvel
