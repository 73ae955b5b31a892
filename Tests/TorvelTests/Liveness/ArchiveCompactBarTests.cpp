/*
 * Archives the active one of three cards twice and checks where the closed island goes next. The
 * active session must move to a card that is not archived, and the rotation must keep going with
 * two cards left but stop with one.
 */
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Torvel/Store/Rotation/Rotation.h"

#include "Torvel/Store/Cards/Archive.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::AppStateTestStore;

TEST(ArchiveCompactBar, anArchivedCardLeavesTheClosedIslandForTheNextActiveOne) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    // The clock moves on after each prompt, so the three cards do not share one activity time.
    for (const char* id : {"a", "b", "c"}) {
        store.handleEvent(AppStateTestStore::event("UserPromptSubmit", {{"session_id", id}, {"cwd", std::string("/w/") + id}}));
        fixture.advance(1);
    }
    ASSERT_TRUE(store.activeSessionId());
    // Taken as a copy, because archiving changes the active session and the old id is compared
    // afterwards.
    const std::string first = *store.activeSessionId();

    ASSERT_TRUE(store.archive().archiveSession(first, false));
    ASSERT_TRUE(store.activeSessionId());
    EXPECT_NE(*store.activeSessionId(), first);
    ASSERT_TRUE(store.rotation().rotatingSessionId()) << "two active cards still take turns";
    EXPECT_NE(*store.rotation().rotatingSessionId(), first);

    const std::string second = *store.activeSessionId();
    ASSERT_TRUE(store.archive().archiveSession(second, false));
    EXPECT_FALSE(store.rotation().rotatingSessionId()) << "one card left: nothing to rotate";
    ASSERT_TRUE(store.activeSessionId());
    EXPECT_NE(*store.activeSessionId(), second);
    EXPECT_NE(*store.activeSessionId(), first);
}
