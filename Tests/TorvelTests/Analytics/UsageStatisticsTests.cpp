/*
 * Drives UsageStatistics with a recording transport, a temporary defaults file and a clock that
 * moves only when a test changes it. launch() repeats the startup calls, waitForPosts runs the
 * event loop until the ping is recorded, and the test then reads its body or answers it and checks
 * which keys were stored. Since the defaults outlive a statistics object, a second one in the same
 * test continues from the first one's bookkeeping.
 */
#include "Torvel/Analytics/UsageStatistics.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/WhatsNew/PriorRunEvidence.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "TorvelTests/Analytics/RecordingUsageStatisticsTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace torvel {
namespace {

using testing::RecordingUsageStatisticsTransport;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

class UsageStatisticsTest : public ::testing::Test {
protected:
    std::unique_ptr<UsageStatistics> make(bool buildAllowsSending = true) {
        // The clock reads the member on every call, so changing now also moves time for an object
        // that already exists.
        return testing::recordedStatistics(defaults, buildAllowsSending, transport, [this] { return now; });
    }

    // What the app delegate does at launch, with the disclosure already seen unless told otherwise.
    void launch(UsageStatistics& statistics, const std::string& version = "2.1.0", bool disclosureSeen = true) {
        if (disclosureSeen) defaults->set(true, UsageStatistics::disclosureSeenKey);
        statistics.recordCountsDisclosureRequirement(version);
        statistics.recordDisclosureRequirement();
        statistics.recordSessionSeen(0);
        statistics.recordOrigin();
        // Comes last because the ping it leads to carries what was recorded above, such as the
        // origin and session_seen.
        statistics.start();
    }

    // Returns the real count rather than whether the wait succeeded, so callers comparing for
    // equality catch a surplus post as well as a missing one.
    std::size_t waitForPosts(std::size_t count) {
        runEventLoopUntil([&] { return transport->posts.size() >= count; }, 2);
        return transport->posts.size();
    }

    // The checked at() throws when the post does not exist.
    JSON body(std::size_t index) const { return JSON::parse(transport->posts.at(index)->body); }
    std::optional<std::string> stored(std::string_view key) const { return defaults->stringForKey(key); }

    testing::TemporaryFolder folder{"usage-statistics"};
    // Uses folder in its initializer, so folder must stay declared above it.
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.file("defaults.json"));
    std::shared_ptr<RecordingUsageStatisticsTransport> transport = std::make_shared<RecordingUsageStatisticsTransport>();
    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
};

TEST_F(UsageStatisticsTest, aFreshInstallsLaunchPingIsExactlyThisBody) {
    const auto statistics = make();
    launch(*statistics);
    ASSERT_EQ(waitForPosts(1), 1u);
    const std::optional<std::string> id = stored(UsageStatistics::idKey);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 36u);
    EXPECT_EQ(*id, Text::lowercased(*id));
    // Compared as raw text, so the order of the keys and the absence of blanks are fixed too. The
    // id is not known beforehand and is spliced in from the defaults.
    EXPECT_EQ(transport->posts[0]->body,
              R"({"build":"412","event":"launch","id":")" + *id +
                  R"(","locale":"en_US","new":true,"origin":"new","os":"14.6.1","session_seen":false,"v":1,"version":"2.1.0"})");
    // No answer has been given at this point, so the time is stored without waiting for one.
    EXPECT_EQ(defaults->doubleForKey(UsageStatistics::lastPingKey), 1'738'314'300.0) << "stored before it goes out";

    statistics->start();
    runEventLoopFor(0.05);
    EXPECT_EQ(transport->posts.size(), 1u) << "one launch ping per process";
}

TEST_F(UsageStatisticsTest, onlyAnAnswerOf200AnnouncesTheInstall) {
    const auto statistics = make();
    launch(*statistics);
    ASSERT_EQ(waitForPosts(1), 1u);
    transport->answer(0, 201);
    EXPECT_FALSE(defaults->objectForKey(UsageStatistics::announcedKey));

    // A full day has to pass before sendIfDue sends again, since the launch ping has already
    // stored its time.
    now = addingSeconds(now, 86'400);
    statistics->sendIfDue();
    ASSERT_EQ(waitForPosts(2), 2u);
    EXPECT_EQ(body(1)["event"], "daily");
    EXPECT_EQ(body(1)["new"], true) << "a 201 keeps the install new";
    transport->answer(1, 200);
    EXPECT_TRUE(defaults->boolForKey(UsageStatistics::announcedKey));

    now = addingSeconds(now, 86'400);
    statistics->sendIfDue();
    ASSERT_EQ(waitForPosts(3), 3u);
    EXPECT_EQ(body(2)["new"], false);
    // The install stops being new but keeps its id.
    EXPECT_EQ(body(2)["id"], body(0)["id"]);
}

TEST_F(UsageStatisticsTest, theDailyPingIsDueADayFromTheLastOneEitherWay) {
    const auto statistics = make();
    // Set by hand because this test does not go through launch(); without it nothing would be
    // sent.
    defaults->set(true, UsageStatistics::disclosureSeenKey);
    const double last = secondsSince1970(now);
    struct Case {
        double offset;
        bool due;
    };
    // The distance counts in both directions: 86,400 seconds is one day, so a clock set back by a
    // whole day makes the ping due, while one set back by 10 seconds does not.
    for (const Case& c : {Case{86'399, false}, Case{86'400, true}, Case{-86'400, true}, Case{-10, false}}) {
        // Restored in each round, because a round that sends stores a new time of its own.
        defaults->set(last, UsageStatistics::lastPingKey);
        const std::size_t before = transport->posts.size();
        const TimePoint at = addingSeconds(now, c.offset);
        EXPECT_EQ(statistics->isDue(at), c.due) << c.offset;
        const TimePoint saved = now;
        // sendIfDue takes no time argument and asks the clock, so now is moved for the call and
        // put back afterwards.
        now = at;
        statistics->sendIfDue();
        now = saved;
        EXPECT_EQ(transport->posts.size(), before + (c.due ? 1 : 0)) << c.offset;
    }
    defaults->set("yesterday", UsageStatistics::lastPingKey);
    EXPECT_TRUE(statistics->isDue(now)) << "a stored time of the wrong kind reads as none";
}

TEST_F(UsageStatisticsTest, switchingOffErasesTheBookkeepingAndOnAgainStartsANewExistingInstall) {
    const auto statistics = make();
    launch(*statistics);
    ASSERT_EQ(waitForPosts(1), 1u);
    // The 200 stores the announced key, so the erasure checked below has something to erase.
    transport->answer(0, 200);
    defaults->set(true, UsageStatistics::sessionSeenKey);
    const std::string firstId = *stored(UsageStatistics::idKey);

    int announced = 0;
    QObject::connect(statistics.get(), &UsageStatistics::isEnabledChanged, [&] { ++announced; });
    statistics->setEnabled(false);
    EXPECT_FALSE(statistics->isEnabled());
    EXPECT_EQ(announced, 1);
    for (const std::string_view key : {UsageStatistics::sessionSeenKey, UsageStatistics::idKey, UsageStatistics::announcedKey,
                                       UsageStatistics::lastPingKey, UsageStatistics::originKey}) {
        EXPECT_FALSE(defaults->objectForKey(key)) << key;
    }
    EXPECT_TRUE(defaults->objectForKey(UsageStatistics::disclosureSeenKey)) << "the disclosure keys stay";
    statistics->sendIfDue();
    EXPECT_EQ(transport->posts.size(), 1u) << "nothing goes out while off";

    statistics->setEnabled(true);
    // The clock has not moved since the launch ping; this is due only because switching off erased
    // the last ping time.
    statistics->sendIfDue();
    ASSERT_EQ(waitForPosts(2), 2u);
    EXPECT_NE(body(1)["id"], firstId);
    EXPECT_EQ(body(1)["new"], true);
    // The first ping said "new"; after the erasure the same install must not pass for a fresh one
    // again.
    EXPECT_EQ(body(1)["origin"], "existing");
}

TEST_F(UsageStatisticsTest, switchingOffCancelsThePendingLaunchPingAndTheRequestInFlight) {
    // Built by hand because recordedStatistics passes a launch delay of 0. With 3600 the launch
    // ping stays pending for the whole test, so both it and a request in flight can be cancelled.
    auto statistics = std::make_unique<UsageStatistics>([this] { return defaults; }, transport,
                                                        [] { return UsageStatisticsFacts{"2.1.0", "412", "14.6.1", "en_US"}; },
                                                        true, 3600, [this] { return now; });
    launch(*statistics);
    EXPECT_TRUE(statistics->hasPendingLaunchPing());
    statistics->sendIfDue();
    ASSERT_EQ(transport->posts.size(), 1u);
    statistics->setEnabled(false);
    EXPECT_FALSE(statistics->hasPendingLaunchPing());
    EXPECT_TRUE(transport->posts[0]->cancelled);
}

TEST_F(UsageStatisticsTest, anUnseenDisclosureSendsAndWritesNothing) {
    // Kept from an earlier rule that let fresh installs go untold.
    defaults->set(false, UsageStatistics::disclosureRequiredKey);
    const auto statistics = make();
    launch(*statistics, "2.1.0", false);
    runEventLoopFor(0.05);
    statistics->sendIfDue();
    EXPECT_TRUE(transport->posts.empty());
    // The stored false has been overwritten, although nothing marks this install as having run
    // before.
    EXPECT_TRUE(defaults->boolForKey(UsageStatistics::disclosureRequiredKey)) << "a fresh install is told first too";
    // Not even an id may exist before the disclosure is seen.
    for (const std::string_view key : {UsageStatistics::idKey, UsageStatistics::lastPingKey, UsageStatistics::announcedKey}) {
        EXPECT_FALSE(defaults->objectForKey(key)) << key;
    }

    defaults->set(true, UsageStatistics::disclosureSeenKey);
    statistics->sendIfDue();
    EXPECT_EQ(transport->posts.size(), 1u) << "once seen, the next due check sends";
}

TEST_F(UsageStatisticsTest, belowTwoPointOneOrWithTheCountsDisclosureUnseenThereIsNoSessionSeen) {
    {
        const auto statistics = make();
        launch(*statistics, "2.0.9");
        ASSERT_EQ(waitForPosts(1), 1u);
        EXPECT_FALSE(statistics->countsInitialized());
        EXPECT_FALSE(body(0).contains("session_seen"));
    }
    // An install that ran before must be told of the counts first.
    defaults->set(true, PriorRunEvidence::welcomeSeenKey);
    // Removed so that the next call decides afresh, now with evidence of an earlier run, and not
    // from what the first launch stored.
    defaults->removeObject(UsageStatistics::countsDisclosureRequiredKey);
    const auto statistics = make();
    statistics->recordCountsDisclosureRequirement("2.1");
    EXPECT_TRUE(defaults->boolForKey(UsageStatistics::countsDisclosureRequiredKey));
    statistics->recordSessionSeen(3);
    // The launch in the block above stored its ping time in the same defaults, so a day must pass
    // before this object may send.
    now = addingSeconds(now, 86'400);
    statistics->sendIfDue();
    ASSERT_EQ(transport->posts.size(), 2u);
    EXPECT_FALSE(body(1).contains("session_seen"));
    defaults->set(true, UsageStatistics::countsDisclosureSeenKey);
    now = addingSeconds(now, 86'400);
    statistics->sendIfDue();
    ASSERT_EQ(transport->posts.size(), 3u);
    // The record made with 3 before the disclosure was seen now appears, without being made again.
    EXPECT_EQ(body(2)["session_seen"], true);
}

TEST_F(UsageStatisticsTest, aBuildWithoutAServiceSendsNothingAndWritesOnlyTheSwitch) {
    const auto statistics = make(false);
    // Passing false also keeps launch() from storing the disclosure key itself, which would spoil
    // the check for empty defaults below.
    launch(*statistics, "2.1.0", false);
    statistics->recordSessionSeen(5);
    statistics->sendIfDue();
    // Calling send directly, past the due check, is refused as well.
    EXPECT_FALSE(statistics->send(UsagePing::Event::daily));
    runEventLoopFor(0.05);
    EXPECT_TRUE(transport->posts.empty());
    EXPECT_FALSE(statistics->hasStarted());
    EXPECT_TRUE(defaults->persistentDomain().empty());

    EXPECT_TRUE(statistics->isEnabled()) << "a switch never set reads as on";
    statistics->setEnabled(false);
    // The key is spelled out instead of taken from the constant, so a changed stored name fails
    // here.
    EXPECT_EQ(defaults->persistentDomain(), (UserDefaults::Dictionary{{"shareUsageStatistics", false}}));
    defaults->set("yes", UsageStatistics::switchKey);
    EXPECT_TRUE(statistics->isEnabled()) << "a switch of the wrong kind reads as on";
}

} // namespace
} // namespace torvel
