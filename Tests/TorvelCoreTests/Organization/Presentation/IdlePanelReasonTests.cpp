/*
 * Pins the order in which deriveIdlePanelReason weighs its flags when it explains an empty panel,
 * first with a table for the four-argument form, then by tying the two-argument form to it.
 */
#include "TorvelCore/Organization/Presentation/IdlePanelReason.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(IdlePanelReason, saysWhyAnEmptyPanelIsEmpty) {
    struct Case {
        bool running, watched, signedOut, chatsOrCoworkOn;
        IdlePanelReason expected;
    };
    // Not running comes first, even when signed out with the fourth flag on. For a running,
    // unwatched, signed-out app that fourth flag alone decides between claudeAppNotWatched and
    // claudeChatsHidden.
    const Case cases[] = {
        {false, false, true, true, IdlePanelReason::nothingRunning},
        {true, true, false, true, IdlePanelReason::nothingRunning},
        {true, false, false, true, IdlePanelReason::claudeAppNotWatched},
        {true, false, true, false, IdlePanelReason::claudeAppNotWatched},
        {true, true, true, true, IdlePanelReason::claudeChatsHidden},
        {true, false, true, true, IdlePanelReason::claudeChatsHidden},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deriveIdlePanelReason(c.running, c.watched, c.signedOut, c.chatsOrCoworkOn), c.expected)
            << c.running << c.watched << c.signedOut << c.chatsOrCoworkOn;
    }
}

TEST(IdlePanelReason, twoArgumentFormIsTheFourWithAStoreNotSignedOut) {
    for (bool running : {false, true}) {
        for (bool watched : {false, true}) {
            for (bool on : {false, true}) {
                EXPECT_EQ(deriveIdlePanelReason(running, watched), deriveIdlePanelReason(running, watched, false, on));
            }
        }
    }
    // The loop only compares the two forms with each other, so one fixed answer is needed to
    // notice both changing alike.
    EXPECT_EQ(deriveIdlePanelReason(true, false), IdlePanelReason::claudeAppNotWatched);
}

} // namespace
} // namespace torvel
