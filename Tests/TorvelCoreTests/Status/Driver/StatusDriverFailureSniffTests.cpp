/*
 * Checks how an error found at the end of a transcript is turned into a state of the card. The
 * static helpers are tested first: they sort a record into a limit stall or a server wait, and
 * decide whether it is recent enough to count for the card's present state. The sniff itself is
 * then run on cards that wait for it, and must end in exactly one of four outcomes, falling back
 * to a plain failure when a current error fits neither special kind.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::RecordingStatusDriver;

// Builds a record with a fixed recovery hint, which the failure case later expects to find on the
// card. The parameters are in a different order from the constructor's: the time comes last here
// because few cases set it.
TailErrorRecord record(std::string reason, std::optional<std::string> sentence = std::nullopt,
                       std::optional<std::string> window = std::nullopt,
                       std::optional<TimePoint> occurredAt = std::nullopt) {
    return TailErrorRecord(std::move(reason), false, std::string("retry later"), occurredAt, std::move(sentence),
                           std::move(window));
}

TEST(StatusDriverFailureSniff, makesAStallOnlyOfARateLimitWithASentence) {
    // The clock stands still, so a record without a time of its own must come out with exactly
    // this moment, while a stamped one keeps its time 90 seconds earlier.
    const TimePoint clockNow = timePointFromSecondsSince1970(1'700'000'000);
    const TorvelClock clock([clockNow] { return clockNow; });
    const TimePoint stamped = addingSeconds(clockNow, -90);
    struct Case {
        TailErrorRecord error;
        bool stall;
        std::optional<std::string> window;
        TimePoint at;
    };
    // The reason is trimmed, compared without regard to case, and may use a space for the
    // underscore, but a hyphen does not match. A sentence that is missing or blank rules out a
    // stall. A blank window only drops the window, and "\tweekly " becomes "weekly".
    const std::vector<Case> cases{
        {record("rate_limit", "Limit reached", "5h", stamped), true, "5h", stamped},
        {record("rate limit", " Limit reached \n", " ", std::nullopt), true, std::nullopt, clockNow},
        {record("  RATE_LIMIT\n", "Limit reached"), true, std::nullopt, clockNow},
        {record("Rate Limit", "Limit reached", "\tweekly "), true, "weekly", clockNow},
        {record("rate-limit", "Limit reached"), false, std::nullopt, clockNow},
        {record("rate_limit", " \n"), false, std::nullopt, clockNow},
        {record("rate_limit"), false, std::nullopt, clockNow},
        {record("server_error", "Limit reached"), false, std::nullopt, clockNow},
    };
    for (const Case& c : cases) {
        std::optional<LimitStall> stall = StatusDriver::limitStall(c.error, clock);
        ASSERT_EQ(stall.has_value(), c.stall) << c.error.reason;
        if (!stall) continue;
        EXPECT_EQ(stall->sentence(), "Limit reached");
        EXPECT_EQ(stall->window(), c.window) << c.error.reason;
        EXPECT_EQ(stall->occurredAt(), c.at) << c.error.reason;
        EXPECT_EQ(stall->source(), LimitStall::Source::transcript);
    }
}

// Unlike a limit stall, a server wait needs no sentence; the bare reason is enough and the
// sentence stays empty. The reason is matched as loosely as for a stall, and here too a hyphen
// does not count.
TEST(StatusDriverFailureSniff, makesAWaitOfAServerErrorWithOrWithoutASentence) {
    const TimePoint clockNow = timePointFromSecondsSince1970(1'700'000'000);
    const TorvelClock clock([clockNow] { return clockNow; });
    std::optional<ServerWait> bare = StatusDriver::serverWait(record("server_error"), clock);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->sentence());
    EXPECT_EQ(bare->occurredAt(), clockNow);
    EXPECT_EQ(bare->source(), ServerWait::Source::transcript);

    std::optional<ServerWait> told = StatusDriver::serverWait(record(" Server Error ", " Overloaded \n"), clock);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->sentence(), "Overloaded");
    EXPECT_FALSE(StatusDriver::serverWait(record("rate_limit", "x"), clock));
    EXPECT_FALSE(StatusDriver::serverWait(record("server-error"), clock));
}

// The limit is inclusive: an error 30 seconds before the card entered its bucket still belongs,
// one at 31 seconds does not. Later errors belong as well, and so does a record without a time,
// since nothing shows it to be older.
TEST(StatusDriverFailureSniff, countsAnErrorUpToThirtySecondsBeforeTheBucketChangeAsThisEpisodes) {
    SessionSnapshot session(std::nullopt, TorvelClock([] { return timePointFromSecondsSince1970(1'700'000'000); }));
    const TimePoint entered = session.enteredBucketAt;
    EXPECT_TRUE(StatusDriver::errorBelongsToCurrentEpisode(record("x", {}, {}, addingSeconds(entered, -30)), session));
    EXPECT_FALSE(StatusDriver::errorBelongsToCurrentEpisode(record("x", {}, {}, addingSeconds(entered, -31)), session));
    EXPECT_TRUE(StatusDriver::errorBelongsToCurrentEpisode(record("x", {}, {}, addingSeconds(entered, 5)), session));
    EXPECT_TRUE(StatusDriver::errorBelongsToCurrentEpisode(record("x"), session));
}

// A flare means the turn is taken as finished, because no current error was found. The other
// outcomes each set one field of the card, and the checks compare all four every time, so two
// results at once would fail.
TEST(StatusDriverFailureSniff, deliversExactlyOneOutcomeForTheNewestErrorOfTheTranscript) {
    enum class Outcome { flare, stall, wait, failure };
    struct Case {
        const char* label;
        std::optional<std::string> transcriptPath;
        std::optional<TailErrorRecord> error;
        Outcome outcome;
        std::string failureReason = "";
    };
    // The case table is built before any driver of the loop exists, so a throwaway one supplies
    // the starting time for the outdated error.
    const TimePoint start = RecordingStatusDriver().now;
    const std::vector<Case> cases{
        {"no transcript", std::nullopt, record("overloaded"), Outcome::flare},
        {"an empty transcript path", "", record("overloaded"), Outcome::flare},
        {"a transcript without errors", "/t.jsonl", std::nullopt, Outcome::flare},
        {"an error of an earlier episode", "/t.jsonl", record("overloaded", {}, {}, addingSeconds(start, -31)),
         Outcome::flare},
        {"a usage limit", "/t.jsonl", record("rate_limit", "Limit reached"), Outcome::stall},
        {"a server error", "/t.jsonl", record("server_error"), Outcome::wait},
        {"a usage limit without a sentence", "/t.jsonl", record("rate_limit", " "), Outcome::failure, "rate_limit"},
        {"another error", "/t.jsonl", record("Overloaded_Error", "Busy"), Outcome::failure, "Overloaded_Error"},
    };
    for (const Case& c : cases) {
        RecordingStatusDriver driver;
        driver.addCard("s1", [&](SessionSnapshot& card) {
            card.status = AgentActivity::working;
            card.sideState = StatusSideState::sniffPending;
            card.transcriptPath = c.transcriptPath;
        });
        // The error is stored under this path even when the card has no path or an empty one.
        // Those cases therefore flare because the card points to no transcript, not because there
        // was no error to find.
        if (c.error) driver.tailErrors["/t.jsonl"] = *c.error;
        // Moves the clock on after the card was set up, so the failure's time can be told apart
        // from the card's start: an unstamped error takes the time of the sniff.
        driver.advance(10);

        driver.sniffTranscriptTailForFailure("s1");

        const SessionSnapshot& card = driver.cards.at("s1");
        EXPECT_EQ(driver.callsNamed("driverRefresh").size(), 1u) << c.label;
        EXPECT_EQ(card.status == AgentActivity::finishedFlare, c.outcome == Outcome::flare) << c.label;
        EXPECT_EQ(card.limitStall.has_value(), c.outcome == Outcome::stall) << c.label;
        EXPECT_EQ(card.serverWait.has_value(), c.outcome == Outcome::wait) << c.label;
        ASSERT_EQ(card.failure.has_value(), c.outcome == Outcome::failure) << c.label;
        if (card.failure) {
            EXPECT_EQ(card.failure->reason, c.failureReason) << c.label;
            EXPECT_EQ(card.failure->recoveryHint, "retry later") << c.label;
            EXPECT_EQ(card.failure->occurredAt, driver.now) << c.label;
        }
    }
}

// Reading a transcript tail is itself a recorded call, so an empty call list shows that the sniff
// stopped before the lookup, and no card was created for the unknown id.
TEST(StatusDriverFailureSniff, anUnknownCardReadsNoTranscriptAndChangesNothing) {
    RecordingStatusDriver driver;
    driver.sniffTranscriptTailForFailure("unknown");
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_TRUE(driver.cards.empty());
}

} // namespace
} // namespace torvel
