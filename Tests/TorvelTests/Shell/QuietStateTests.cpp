/*
 * Checks when QuietState reports quiet hours, an active Focus or a screen-sharing app as reasons
 * for quiet, and when it signals a change. The static functions for hours, Focus parsing and app
 * matching are fed plain inputs. The other tests build a whole object over temporary settings and
 * host facts, change a setting or fact, trigger a look through start, recompute, the probe or the
 * sampling timer, and then read the result. Signal counts and clock reads show whether a look
 * happened and whether it changed anything.
 */
#include "Torvel/Shell/QuietState.h"

#include "Support/EventLoop.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QTimer>
#include <QVariant>

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace torvel {
namespace {

namespace fs = std::filesystem;
using Reason = QuietState::Reason;

// A moment at the given local wall-clock time (a March day without a clock change).
TimePoint localTime(int hour, int minute) {
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 12;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value lets mktime decide whether daylight saving applies, so the hour remains
    // wall-clock time in whatever zone the machine is set to.
    local.tm_isdst = -1;
    return TimePoint(std::chrono::seconds(std::mktime(&local)));
}

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// One record with one assertion object is enough to count as active. The object's contents do not
// matter: the version 8 case below uses an empty one and is active too.
const std::string activeFocus = R"({"data":[{"storeAssertionRecords":[{"assertionDetails":{}}]}]})";

class QuietStateTest : public ::testing::Test {
protected:
    // Facts read from the fixture's fields on every call, so a test can change them between looks.
    QuietState::HostFacts facts() {
        // The callbacks capture the fixture, so a QuietState built from them must not outlive it.
        // The tests keep theirs as locals of the test body.
        QuietState::HostFacts host;
        host.clock = TorvelClock([this] {
            ++clockReads;
            return now;
        });
        host.readFocusFile = [this] { return focusFile; };
        host.runningIdentifiers = [this] { return running; };
        return host;
    }

    torvel::testing::TemporarySettings temporarySettings;
    // Taken from the member above, so the two must stay in this order.
    std::shared_ptr<UserDefaults> settings = temporarySettings.defaults;
    TimePoint now = localTime(12, 0);
    // Shows whether a look took place: building the object leaves it at 0 and the first start
    // brings it to 1.
    int clockReads = 0;
    // Empty means the host has no bytes to give, as opposed to a file whose contents are empty.
    std::optional<Bytes> focusFile;
    std::set<std::string> running;
};

TEST_F(QuietStateTest, hoursHoldInsideTheWindowIncludingOneThatSpansMidnight) {
    struct Case {
        const char* name;
        std::optional<int> start;
        std::optional<int> end;
        int hour;
        int minute;
        bool quiet;
    };
    // Start and end are minutes since midnight, the start included and the end not. With 1320 to
    // 480, a start later than the end, the window wraps: 23:30 is 1410 and past the start, 7:59 is
    // 479 and before the end, 8:00 is 480 and outside. Equal values give an empty window, not a
    // full day. A missing start counts as 1320 and a missing end as 480, so a start of 600 with no
    // end also wraps and holds at 7:00.
    const std::vector<Case> cases{
        {"overnight late", 1320, 480, 23, 30, true},
        {"overnight at start", 1320, 480, 22, 0, true},
        {"overnight midnight", 1320, 480, 0, 0, true},
        {"overnight early", 1320, 480, 7, 59, true},
        {"overnight at end", 1320, 480, 8, 0, false},
        {"overnight before start", 1320, 480, 21, 59, false},
        {"daytime at start", 600, 720, 10, 0, true},
        {"daytime last minute", 600, 720, 11, 59, true},
        {"daytime at end", 600, 720, 12, 0, false},
        {"daytime before start", 600, 720, 9, 59, false},
        {"empty window at its time", 600, 600, 10, 0, false},
        {"empty window elsewhere", 600, 600, 3, 0, false},
        {"start absent is 22:00", std::nullopt, 480, 22, 30, true},
        {"start absent, before 22:00", std::nullopt, 480, 21, 0, false},
        {"end absent is 08:00", 600, std::nullopt, 7, 0, true},
        {"end absent, after 08:00", 600, std::nullopt, 9, 0, false},
        {"both absent", std::nullopt, std::nullopt, 23, 0, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        settings->set(true, "quietHoursEnabled");
        // The store is shared by all cases, so keys from the previous one are removed first. Only
        // an absent key brings in the default.
        settings->removeObject("quietHoursStart");
        settings->removeObject("quietHoursEnd");
        if (testCase.start) settings->set(*testCase.start, "quietHoursStart");
        if (testCase.end) settings->set(*testCase.end, "quietHoursEnd");
        const TimePoint at = localTime(testCase.hour, testCase.minute);
        EXPECT_EQ(QuietState::hoursActive(*settings, at), testCase.quiet);
        // The same moment and window are asked about again with the switch off, which overrules
        // them.
        settings->set(false, "quietHoursEnabled");
        EXPECT_FALSE(QuietState::hoursActive(*settings, at));
    }
}

TEST(QuietState, focusFileIsReadOnlyInTheShapesItUnderstands) {
    struct Case {
        const char* name;
        std::string file;
        QuietState::FocusReading reading;
    };
    // In the expected reading the first flag says a Focus is active, the second that the file was
    // understood. Trouble in the outer shape, such as version 9, a missing data array or a
    // non-object inside it, makes the file unreadable even if another record is active. Oddities
    // inside a record only count as no assertion, so the file stays readable with no Focus.
    const std::vector<Case> cases{
        {"active", activeFocus, {true, true}},
        {"version 8 reads normally", R"({"header":{"version":8},"data":[{"storeAssertionRecords":[{}]}]})",
         {true, true}},
        {"version 9 is unreadable", R"({"header":{"version":9},"data":[{"storeAssertionRecords":[{}]}]})",
         {false, false}},
        {"version as text is no version", R"({"header":{"version":"9"},"data":[{"storeAssertionRecords":[{}]}]})",
         {true, true}},
        {"second record active",
         R"({"data":[{"storeAssertionRecords":[]},{"storeAssertionRecords":[{"assertionDetails":{}}]}]})",
         {true, true}},
        {"no records", R"({"data":[]})", {false, true}},
        {"records without assertions", R"({"data":[{},{"storeAssertionRecords":"x"}]})", {false, true}},
        {"assertions that are not objects", R"({"data":[{"storeAssertionRecords":[1,2]}]})", {false, true}},
        {"data not an array", R"({"data":{"storeAssertionRecords":[{}]}})", {false, false}},
        {"data with a non-object", R"({"data":[{"storeAssertionRecords":[{}]},3]})", {false, false}},
        {"no data", R"({"header":{"version":1}})", {false, false}},
        {"top level array", "[]", {false, false}},
        {"not JSON", "focus", {false, false}},
        {"empty", "", {false, false}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(QuietState::parseFocus(bytes(testCase.file)), testCase.reading);
    }
}

TEST(QuietState, sharingAppIsTheFirstKnownIdentifierInTextOrder) {
    struct Case {
        std::set<std::string> running;
        std::optional<std::string> name;
    };
    // A std::set iterates in text order, so "com.obsproject.obs-studio" comes before "us.zoom.xos"
    // and gives the name when both run. Matching respects case: the upper-case Zoom identifier is
    // unknown and yields no name.
    const std::vector<Case> cases{
        {{"us.zoom.xos", "com.obsproject.obs-studio"}, "OBS"},
        {{"us.zoom.xos", "com.apple.screencaptureui"}, "Screen Recording"},
        {{"org.example.editor", "com.microsoft.teams2"}, "Microsoft Teams"},
        {{"us.zoom.xos"}, "Zoom"},
        {{"US.ZOOM.XOS", "org.example.editor"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(QuietState::matchSharingApp(testCase.running), testCase.name);
    }
}

TEST(QuietState, reasonsRoundTripTheirRawValues) {
    for (Reason reason : QuietState::allReasons) EXPECT_EQ(QuietState::reasonFromRaw(QuietState::rawValue(reason)), reason);
    // The exact text is pinned as well, since a round trip alone would pass with any distinct
    // strings.
    EXPECT_EQ(QuietState::rawValue(Reason::screenShared), "screenShared");
    EXPECT_EQ(QuietState::reasonFromRaw("screen_shared"), std::nullopt);
}

TEST_F(QuietStateTest, startingTwiceRecomputesOnce) {
    QuietState state(facts());
    // Construction takes no look at the host, so the single read counted below belongs to the
    // first start.
    EXPECT_EQ(clockReads, 0);
    state.start();
    state.start();
    EXPECT_EQ(clockReads, 1);
}

TEST_F(QuietStateTest, publishesEachReasonAndSignalsOnlyRealChanges) {
    settings->set(true, "quietHoursEnabled");
    settings->set(true, "quietWhileFocus");
    settings->set(true, "quietWhileScreenShared");
    now = localTime(23, 0);
    focusFile = bytes(activeFocus);
    running = {"us.zoom.xos", "com.obsproject.obs-studio"};

    QuietState state(facts());
    int reasonSignals = 0, readableSignals = 0, nameSignals = 0;
    // Connected before start, so the changes made by the first look are counted too.
    QObject::connect(&state, &QuietState::reasonsChanged, [&] { ++reasonSignals; });
    QObject::connect(&state, &QuietState::focusReadableChanged, [&] { ++readableSignals; });
    QObject::connect(&state, &QuietState::sharingAppNameChanged, [&] { ++nameSignals; });

    state.start();
    EXPECT_EQ(state.reasons(), (std::set<Reason>{Reason::hours, Reason::focus, Reason::screenShared}));
    EXPECT_EQ(state.reasonNames(), (QStringList{"hours", "focus", "screenShared"}));
    EXPECT_EQ(state.property("reasons").toStringList(), state.reasonNames());
    EXPECT_TRUE(state.focusReadable());
    EXPECT_EQ(state.sharingAppName(), "OBS");
    EXPECT_EQ(state.property("sharingAppName").toString(), "OBS");

    // Nothing has changed since start, so this look must leave every signal count at 1.
    state.recompute();
    EXPECT_EQ(reasonSignals, 1);
    EXPECT_EQ(readableSignals, 1);
    EXPECT_EQ(nameSignals, 1);

    // Leaving quiet hours and ending the share: each value changes once.
    now = localTime(12, 0);
    running = {"us.zoom.xos"};
    state.recompute();
    // Screen sharing still holds because Zoom is running; only the name moves, from OBS to Zoom.
    EXPECT_EQ(state.reasons(), (std::set<Reason>{Reason::focus, Reason::screenShared}));
    EXPECT_EQ(state.sharingAppName(), "Zoom");
    running.clear();
    state.recompute();
    EXPECT_EQ(state.reasons(), std::set<Reason>{Reason::focus});
    EXPECT_EQ(state.sharingAppName(), std::nullopt);
    // One change at start, one when the hours end and one when the last sharing app goes. The name
    // also changes three times: to OBS, to Zoom and to none.
    EXPECT_EQ(reasonSignals, 3);
    EXPECT_EQ(nameSignals, 3);
}

TEST_F(QuietStateTest, switchesOffLeaveFocusReadableAsLastSeenButClearTheSharingName) {
    settings->set(true, "quietWhileFocus");
    settings->set(true, "quietWhileScreenShared");
    focusFile = bytes(activeFocus);
    running = {"us.zoom.xos"};
    QuietState state(facts());
    state.start();
    ASSERT_TRUE(state.focusReadable());

    // With the Focus switch off the file is not looked at, so an unreadable file changes nothing.
    settings->set(false, "quietWhileFocus");
    settings->set(false, "quietWhileScreenShared");
    focusFile = bytes(R"({"header":{"version":9}})");
    state.recompute();
    EXPECT_TRUE(state.reasons().empty());
    EXPECT_TRUE(state.focusReadable());
    // Zoom is still in `running`; the name goes because its switch is off.
    EXPECT_EQ(state.sharingAppName(), std::nullopt);

    // The settings page's probe looks whatever the switch says.
    state.probeFocusReadability();
    EXPECT_FALSE(state.focusReadable());
    // From here the host returns no bytes while the switch is on again, which gives neither a
    // readable file nor a Focus reason.
    focusFile.reset();
    settings->set(true, "quietWhileFocus");
    state.recompute();
    EXPECT_FALSE(state.focusReadable());
    EXPECT_TRUE(state.reasons().empty());
}

TEST_F(QuietStateTest, samplesOnlyOnceStartedAndWhileASwitchIsOn) {
    QuietState state(facts());
    settings->set(true, "quietHoursEnabled");
    // A recompute before start works on the values but must not begin sampling, even with a switch
    // on.
    state.recompute();
    EXPECT_FALSE(state.isSampling());

    settings->set(false, "quietHoursEnabled");
    // Started with every switch off, so there is nothing to sample for.
    state.start();
    EXPECT_FALSE(state.isSampling());

    // Each switch is turned on alone to show that any one of the three is enough, then off again
    // so the next round starts from none.
    for (const char* key : {"quietHoursEnabled", "quietWhileFocus", "quietWhileScreenShared"}) {
        SCOPED_TRACE(key);
        settings->set(true, key);
        state.recompute();
        ASSERT_TRUE(state.isSampling());
        // The timer is reached as a QObject child of the state.
        const auto* timer = state.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 5000);
        EXPECT_EQ(timer->timerType(), Qt::CoarseTimer);
        settings->set(false, key);
        state.recompute();
        EXPECT_FALSE(state.isSampling());
    }
}

TEST_F(QuietStateTest, switchingEverythingOffStopsSamplingAndClearsTheReasons) {
    settings->set(true, "quietHoursEnabled");
    settings->set(true, "quietWhileScreenShared");
    now = localTime(23, 0);
    running = {"com.loom.desktop"};
    QuietState state(facts());
    state.start();
    ASSERT_EQ(state.reasons(), (std::set<Reason>{Reason::hours, Reason::screenShared}));
    ASSERT_TRUE(state.isSampling());

    settings->set(false, "quietHoursEnabled");
    settings->set(false, "quietWhileScreenShared");
    // The look that stops the sampling must also clear the reasons, because no later sample would
    // come along to do it.
    state.recompute();
    EXPECT_FALSE(state.isSampling());
    EXPECT_TRUE(state.reasons().empty());
    EXPECT_EQ(state.sharingAppName(), std::nullopt);
}

TEST_F(QuietStateTest, eachSampleRecomputes) {
    settings->set(true, "quietHoursEnabled");
    QuietState state(facts());
    state.start();
    auto* timer = state.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    timer->setInterval(10);  // so the test need not wait five seconds

    // No start or end is set, so the default window of 22:00 to 08:00 applies. The object started
    // at noon, outside it, and nobody calls recompute after this change, so only a timer tick can
    // bring the hours reason in.
    now = localTime(23, 0);
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return state.reasons() == std::set<Reason>{Reason::hours}; }));
    EXPECT_GT(clockReads, 1);
}

TEST_F(QuietStateTest, onThisDesktopOnlyQuietHoursCanHold) {
    settings->set(true, "quietHoursEnabled");
    settings->set(true, "quietWhileFocus");
    settings->set(true, "quietWhileScreenShared");
    settings->set(0, "quietHoursStart");
    // 1439 is 23:59 and the end is excluded, so this window covers the day except its last minute.
    // The test therefore makes no claim about the hours reason itself.
    settings->set(1439, "quietHoursEnd");
    QuietState state(QuietState::HostFacts::production());
    state.start();
    state.probeFocusReadability();
    EXPECT_FALSE(state.focusReadable());
    EXPECT_EQ(state.sharingAppName(), std::nullopt);
    EXPECT_FALSE(state.reasons().contains(Reason::focus));
    EXPECT_FALSE(state.reasons().contains(Reason::screenShared));
}

} // namespace
} // namespace torvel
