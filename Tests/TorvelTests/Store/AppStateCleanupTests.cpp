/*
 * Drives two clean-up passes of the store on a clock the test sets: the idle sweep, which here
 * also ends a timed status, and the removal of expired archives. Each test puts cards into the
 * fixture, dates them against its current time, runs one pass and reads the card map. The dates
 * have to be in place before the pass, because it judges the cards by their age.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/Archive.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Engine/StatusConstants.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

TEST(AppStateCleanup, aTickMovesTimedStatusesOnAndRefreshesTheDerivedState) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    SessionSnapshot& card = fixture.addCard("done");
    card.status = AgentActivity::finishedFlare;
    card.enteredBucketAt = fixture.now;
    // One second past the flare's lifetime, so the outcome does not depend on how the exact
    // boundary is treated.
    fixture.advance(StatusConstants::standard().flareTTL + 1);
    // Active a moment ago, so the ten-minute sweep of unwatched idle cards leaves it.
    card.lastActivity = fixture.now;
    const std::int64_t refreshes = store.derivedStateRefreshCount();

    store.cleanupIdleSessions();

    EXPECT_NE(store.sessionMap().at("done").status, AgentActivity::finishedFlare)
        << "the flare ends on the clock, with no hook event";
    EXPECT_GT(store.derivedStateRefreshCount(), refreshes);
}

TEST(AppStateCleanup, archiveRetentionRemovesOnlyArchivesPastItsHours) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> retentionHours;
        double archivedHoursAgo;
        bool reminder;
        bool removed;
    };
    const Case cases[] = {
        {"inside the default week", std::nullopt, 167, false, false},
        {"past the default week", std::nullopt, 168.01, false, true},
        {"past a shorter retention", 2, 3, false, true},
        {"a reminder keeps it", 2, 3, true, false},
        {"retention off", 0, 10'000, false, false},
    };
    for (const Case& c : cases) {
        AppStateTestStore fixture;
        StoreCore& store = *fixture.store;
        // With no value the key stays unset and the default week of 168 hours applies: 167 hours
        // stay, 168.01 hours, 36 seconds over, go. Zero turns the removal off, so even 10,000
        // hours stay.
        if (c.retentionHours) SettingsStore::defaults()->set(*c.retentionHours, "archiveRetentionHours");
        SessionSnapshot& card = fixture.addCard("old");
        card.archived = true;
        card.archivedAt = addingSeconds(fixture.now, -c.archivedHoursAgo * 3600);
        if (c.reminder) card.reminderDueAt = addingSeconds(fixture.now, 3600);
        // A card that is not archived has to survive in every case.
        fixture.addCard("shown");

        store.archive().sweepExpiredArchives(fixture.now);

        EXPECT_EQ(!store.sessionMap().contains("old"), c.removed) << c.name;
        EXPECT_TRUE(store.sessionMap().contains("shown")) << c.name;
    }
}

} // namespace
} // namespace torvel
