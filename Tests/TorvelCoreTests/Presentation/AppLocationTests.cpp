/*
 * Checks when the app should show its note about being moved. A translocated path settles it at
 * once; for other paths the answer comes from a read-only test passed in by the caller.
 */
#include "TorvelCore/Presentation/AppLocation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(AppLocation, translocatedCopyNeedsTheNoteWithoutAskingTheVolume) {
    int asked = 0;
    // Answers false on purpose: the note can then only come from the path, and the counter shows
    // that the volume was never asked.
    const auto writable = [&](const std::string&) {
        ++asked;
        return false;
    };
    EXPECT_TRUE(AppLocation::needsMoveNote("/private/var/folders/xx/AppTranslocation/ABCD/d/App.app", writable));
    EXPECT_EQ(asked, 0);
}

TEST(AppLocation, otherwiseTheReadOnlyTestDecides) {
    struct Case {
        std::string path;
        bool readOnly;
        bool expected;
    };
    const std::vector<Case> cases{
        {"/Applications/App.app", true, true},
        {"/Applications/App.app", false, false},
        // Only the exact component counts, in its own case.
        {"/private/var/folders/xx/apptranslocation/ABCD/App.app", false, false},
        {"/opt/AppTranslocation", false, false},
    };
    for (const Case& c : cases) {
        // Stays empty unless the callback runs, so the last check proves both that the volume was
        // asked and that it got the path unchanged.
        std::optional<std::string> askedWith;
        const bool needs = AppLocation::needsMoveNote(c.path, [&](const std::string& path) {
            askedWith = path;
            return c.readOnly;
        });
        EXPECT_EQ(needs, c.expected) << c.path;
        EXPECT_EQ(askedWith, c.path);
    }
}

} // namespace
} // namespace torvel
