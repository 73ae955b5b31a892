#include "Torvel/WhatsNew/WhatsNewDisclosureRecorder.h"

#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

UsageStatistics statisticsOver(std::shared_ptr<UserDefaults> defaults, bool canSend, bool countsInitialized) {
    UsageStatistics statistics;
    statistics.buildAllowsSending = [canSend] { return canSend; };
    statistics.isEnabled = [] { return true; };
    statistics.countsInitialized = [countsInitialized] { return countsInitialized; };
    statistics.defaults = [defaults] { return defaults; };
    return statistics;
}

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
        testing::TemporaryFolder folder{"torvel-disclosure"};
        const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/defaults.json");
        WhatsNewDisclosureRecorder recorder(statisticsOver(defaults, test.canSend, test.countsInitialized));
        recorder.arm(test.entry);
        if (test.quitting) recorder.applicationWillQuit();
        recorder.windowClosed();
        EXPECT_EQ(defaults->boolForKey(WhatsNewLaunch::disclosureSeenKey), test.seen) << test.name;
        EXPECT_EQ(defaults->boolForKey(WhatsNewLaunch::countsDisclosureSeenKey), test.countsSeen) << test.name;
        EXPECT_FALSE(recorder.isArmed()) << test.name;

        defaults->removeObject(WhatsNewLaunch::disclosureSeenKey);
        recorder.windowClosed();
        EXPECT_FALSE(defaults->objectForKey(WhatsNewLaunch::disclosureSeenKey)) << test.name << ": once per arming";
    }
}

TEST(WhatsNewDisclosureRecorder, aLaterArmingReplacesTheEarlierEntry) {
    testing::TemporaryFolder folder{"torvel-disclosure"};
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/defaults.json");
    WhatsNewDisclosureRecorder recorder(statisticsOver(defaults, true, true));
    recorder.arm(WhatsNewEntry{"2.1", {}, true, false, true});
    recorder.arm(WhatsNewEntry{"1.2", {}, false, false, false});
    recorder.windowClosed();
    EXPECT_FALSE(defaults->objectForKey(WhatsNewLaunch::disclosureSeenKey));
}

} // namespace
} // namespace torvel
