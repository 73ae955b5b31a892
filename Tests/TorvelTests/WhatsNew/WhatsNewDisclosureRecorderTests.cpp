/*
 * Checks when closing the What's New window records that its disclosures were seen. A recorder is
 * armed with an entry, may be told that the app is quitting, and is then told that the window
 * closed; the outcome is read from two keys in the defaults. The statistics object shares those
 * defaults and decides, by whether it can send and whether its counts bookkeeping ran, which keys
 * may be set.
 */
#include "Torvel/WhatsNew/WhatsNewDisclosureRecorder.h"

#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"

#include "Support/TemporaryFolder.h"
#include "TorvelTests/Analytics/RecordingUsageStatisticsTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

// The counts requirement has to be recorded before the window closes; without it the counts key
// stays unset even for an entry with the counts note, as the third case shows.
std::unique_ptr<UsageStatistics> statisticsOver(std::shared_ptr<UserDefaults> defaults, bool canSend, bool countsInitialized) {
    std::unique_ptr<UsageStatistics> statistics = testing::recordedStatistics(defaults, canSend);
    if (countsInitialized) statistics->recordCountsDisclosureRequirement("2.1");
    return statistics;
}

// The two keys are checked apart. With withCounts, both are set when the bookkeeping ran, only the
// first when it did not, and neither when the build cannot send or the app is quitting.
TEST(WhatsNewDisclosureRecorder, recordsTheDisclosureOnceWhenTheWindowClosesWhileTheAppRuns) {
    const WhatsNewEntry withSwitch{"2.0", {}, true, false, false};
    const WhatsNewEntry withCounts{"2.1", {}, true, false, true};
    const WhatsNewEntry withoutSwitch{"1.2", {}, false, false, false};
    struct Case {
        const char* name;
        WhatsNewEntry entry;
        bool canSend;
        bool countsInitialized;
        bool quitting;
        bool seen;
        bool countsSeen;
    };
    const std::vector<Case> cases{
        {"the switch was shown", withSwitch, true, true, false, true, false},
        {"the counts note was shown too", withCounts, true, true, false, true, true},
        {"the counts bookkeeping did not run", withCounts, true, false, false, true, false},
        {"the entry has no switch", withoutSwitch, true, true, false, false, false},
        {"the build cannot send", withCounts, false, true, false, false, false},
        {"the app is quitting", withCounts, true, true, true, false, false},
    };
    for (const Case& test : cases) {
        // A new folder for each case, since a key left by the previous case would look like a
        // result of this one.
        testing::TemporaryFolder folder{"torvel-disclosure"};
        const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/defaults.json");
        const auto statistics = statisticsOver(defaults, test.canSend, test.countsInitialized);
        WhatsNewDisclosureRecorder recorder(statistics.get());
        recorder.arm(test.entry);
        if (test.quitting) recorder.applicationWillQuit();
        recorder.windowClosed();
        EXPECT_EQ(defaults->boolForKey(WhatsNewLaunch::disclosureSeenKey), test.seen) << test.name;
        EXPECT_EQ(defaults->boolForKey(WhatsNewLaunch::countsDisclosureSeenKey), test.countsSeen) << test.name;
        // Closing disarms the recorder even when nothing was recorded.
        EXPECT_FALSE(recorder.isArmed()) << test.name;

        // The key is removed so that a second write would be visible; otherwise the value from the
        // first close would hide it.
        defaults->removeObject(WhatsNewLaunch::disclosureSeenKey);
        recorder.windowClosed();
        EXPECT_FALSE(defaults->objectForKey(WhatsNewLaunch::disclosureSeenKey)) << test.name << ": once per arming";
    }
}

// The first entry would set both keys if it were closed by itself, as in the table above. The
// second has no switch, so an absent key proves that the first was dropped and not kept alongside
// it.
TEST(WhatsNewDisclosureRecorder, aLaterArmingReplacesTheEarlierEntry) {
    testing::TemporaryFolder folder{"torvel-disclosure"};
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/defaults.json");
    const auto statistics = statisticsOver(defaults, true, true);
    WhatsNewDisclosureRecorder recorder(statistics.get());
    recorder.arm(WhatsNewEntry{"2.1", {}, true, false, true});
    recorder.arm(WhatsNewEntry{"1.2", {}, false, false, false});
    recorder.windowClosed();
    EXPECT_FALSE(defaults->objectForKey(WhatsNewLaunch::disclosureSeenKey));
}

} // namespace
} // namespace torvel
