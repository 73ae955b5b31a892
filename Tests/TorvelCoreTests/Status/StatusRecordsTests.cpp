/*
 * Pins the JSON form and the construction rules of the small status records. The record tests
 * build a value and hand it to one shared template, which writes it with toJSON, reads it back
 * with fromJSON and then damages the JSON one required key at a time. Stalls and waits are built
 * through make, which may refuse its input, so their tests check the result before dereferencing
 * it. Times in the built records come from two shared constants, t0 and t1, and no test changes
 * shared state.
 */
#include "TorvelCore/Status/BackgroundTask.h"
#include "TorvelCore/Status/FailureInfo.h"
#include "TorvelCore/Status/LimitStall.h"
#include "TorvelCore/Status/OpenPrompt.h"
#include "TorvelCore/Status/Progress/ReapedSubagentDeath.h"
#include "TorvelCore/Status/Driver/ServerWait.h"
#include "TorvelCore/Status/Engine/WitnessSample.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Stored dates keep whole seconds, so round trips use whole-second times.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);  // 2025-01-31T09:05:00Z
// One hour after t0, so 10:05:00Z, and still a whole second.
const TimePoint t1 = addingSeconds(t0, 3600);

// A record reads back equal, also beside keys it does not know; without a required key, or with
// one of the wrong type, it does not read.
template <typename Record>
void expectRoundTripAndStrictReading(const Record& record, const std::vector<std::string>& requiredKeys) {
    const JSON json = record.toJSON();
    // A failed assertion here returns only from this helper; the calling test carries on with its
    // next statement.
    ASSERT_EQ(Record::fromJSON(json), record);

    JSON withUnknown = json;
    withUnknown["somethingNew"] = {{"nested", true}};
    EXPECT_EQ(Record::fromJSON(withUnknown), record);

    for (const std::string& key : requiredKeys) {
        SCOPED_TRACE(key);
        // The key must be in the written JSON first: erasing an absent key would leave the record
        // whole and say nothing about whether the key is required.
        ASSERT_TRUE(json.contains(key));
        JSON missing = json;
        missing.erase(key);
        EXPECT_EQ(Record::fromJSON(missing), std::nullopt);
        JSON wrongType = json;
        // An array suits none of the keys the callers list, whose values are text, dates or flags,
        // so one wrong value serves for all of them.
        wrongType[key] = JSON::array();
        EXPECT_EQ(Record::fromJSON(wrongType), std::nullopt);
    }
    EXPECT_EQ(Record::fromJSON(JSON::array()), std::nullopt);
}

} // namespace

TEST(StatusRecords, openPromptsRoundTripAndNeedEveryKey) {
    const OpenPrompt prompt{"witness:s1", PromptKind::permission, PromptOrigin::witness, t0};
    // Parsed JSON is compared, so key order and the line break inside the literal do not matter.
    EXPECT_EQ(prompt.toJSON(), JSON::parse(R"({"id":"witness:s1","kind":"permission","origin":"witness",
                                               "openedAt":"2025-01-31T09:05:00Z"})"));
    expectRoundTripAndStrictReading(prompt, {"id", "kind", "origin", "openedAt"});

    // The shared helper only tries a wrong JSON type. These values are text, as expected, but
    // match no kind or origin by exact spelling, or do not parse as a date.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"kind", "Permission"}, {"origin", "child_task"}, {"openedAt", "yesterday"}}) {
        SCOPED_TRACE(key + "=" + value);
        JSON json = prompt.toJSON();
        json[key] = value;
        EXPECT_EQ(OpenPrompt::fromJSON(json), std::nullopt);
    }
}

TEST(StatusRecords, optionalFieldsAreLeftOutWhenAbsentAndReadBackEqual) {
    const FailureInfo bare{"API error", std::nullopt, t0};
    EXPECT_FALSE(bare.toJSON().contains("recoveryHint"));
    // recoveryHint is not listed as required, since a record without it has to read back equal.
    expectRoundTripAndStrictReading(bare, {"reason", "occurredAt"});
    const FailureInfo hinted{"API error", "Run /login", t1};
    EXPECT_EQ(hinted.toJSON()["recoveryHint"], "Run /login");
    expectRoundTripAndStrictReading(hinted, {"reason", "occurredAt"});

    // The three-argument form leaves the seal time absent and both absorbed flags false.
    const ReapedSubagentDeath death("Explore", "silent for 20 minutes", true);
    EXPECT_EQ(death.sealedAt, std::nullopt);
    EXPECT_FALSE(death.absorbedByLimit);
    EXPECT_FALSE(death.absorbedByServerError);
    EXPECT_FALSE(death.toJSON().contains("sealedAt"));
    // The absorbed flags are written and required even when false; sealedAt alone may be missing,
    // so it is not in this list.
    const std::vector<std::string> deathKeys{"agentType", "reason", "pinned", "absorbedByLimit",
                                             "absorbedByServerError"};
    expectRoundTripAndStrictReading(death, deathKeys);
    expectRoundTripAndStrictReading(ReapedSubagentDeath("Plan", "died", false, t1, true, false), deathKeys);

    // This form takes no background task id. The longer form used below takes one as its second
    // argument, between the tool use id and the description.
    const BackgroundTask launched("toolu_1", "npm run dev", t0, false, true, false);
    EXPECT_EQ(launched.backgroundTaskId, std::nullopt);
    EXPECT_FALSE(launched.toJSON().contains("backgroundTaskId"));
    const std::vector<std::string> taskKeys{"toolUseId",           "description", "startedAt", "mintedFromPromotionProse",
                                            "survivedRestatement", "isMonitor"};
    expectRoundTripAndStrictReading(launched, taskKeys);
    // Every flag here is the opposite of the one in the first task, so both values of each flag go
    // through the round trip.
    expectRoundTripAndStrictReading(BackgroundTask("toolu_2", "bash_7", "tail -f log", t1, true, false, true), taskKeys);
}

TEST(StatusRecords, reapedDeathIsAbsorbedByEitherExplanation) {
    struct Case {
        bool byLimit;
        bool byServerError;
        bool absorbed;
    };
    // All four combinations of the two flags: the result is their logical or, so either one alone
    // is enough and both together change nothing.
    for (const Case& c : std::vector<Case>{{false, false, false}, {true, false, true}, {false, true, true},
                                           {true, true, true}}) {
        EXPECT_EQ(ReapedSubagentDeath("t", "r", false, std::nullopt, c.byLimit, c.byServerError).isAbsorbed(),
                  c.absorbed);
    }
}

// A stall is made only if the token matches and the sentence has text left after trimming. The
// window never decides this: a blank or absent one just leaves the stall without a window.
TEST(StatusRecords, limitStallNeedsARateLimitTokenAndASentence) {
    struct Case {
        std::optional<std::string> token;
        std::optional<std::string> sentence;
        std::optional<std::string> window;
        bool made;
        // Compared only when made is true; refused rows fill it with an empty text that is never
        // looked at.
        std::string expectedSentence;
        std::optional<std::string> expectedWindow;
    };
    // The token is matched without regard to letter case or outer whitespace, and a single inner
    // space counts as an underscore: " \n Rate Limit\t" trims to "Rate Limit" and matches
    // rate_limit. A hyphen, no separator or two spaces do not match.
    const std::vector<Case> cases{
        {"RATE_LIMIT", "You hit your limit", "5-hour", true, "You hit your limit", "5-hour"},
        {" \n Rate Limit\t", "  Limit reached \n", "  weekly ", true, "Limit reached", "weekly"},
        {"rate_limit", "Limit reached", "   ", true, "Limit reached", std::nullopt},
        {"rate_limit", "Limit reached", std::nullopt, true, "Limit reached", std::nullopt},
        {"rate-limit", "Limit reached", std::nullopt, false, "", std::nullopt},
        {"ratelimit", "Limit reached", std::nullopt, false, "", std::nullopt},
        {"rate  limit", "Limit reached", std::nullopt, false, "", std::nullopt},
        {"server error", "Limit reached", std::nullopt, false, "", std::nullopt},
        {std::nullopt, "Limit reached", std::nullopt, false, "", std::nullopt},
        {"rate limit", "   ", "weekly", false, "", std::nullopt},
        {"rate limit", std::nullopt, "weekly", false, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.value_or("<none>") + " / " + c.sentence.value_or("<none>"));
        const auto stall = LimitStall::make(c.token, c.sentence, c.window, t0, LimitStall::Source::stopFailure);
        // A mismatch ends the whole test, so later rows do not run; the trace above tells which
        // row it was.
        ASSERT_EQ(stall.has_value(), c.made);
        // A row that is rightly refused has no fields to compare, and dereferencing the empty
        // optional would be undefined.
        if (!stall) continue;
        EXPECT_EQ(stall->sentence(), c.expectedSentence);
        EXPECT_EQ(stall->window(), c.expectedWindow);
        EXPECT_EQ(stall->occurredAt(), t0);
        EXPECT_EQ(stall->source(), LimitStall::Source::stopFailure);
    }
}

// Unlike a limit stall, a server wait is made without a sentence. A blank sentence is treated as
// an absent one and does not cause a refusal.
TEST(StatusRecords, serverWaitNeedsOnlyAServerErrorToken) {
    struct Case {
        std::optional<std::string> token;
        std::optional<std::string> sentence;
        bool made;
        std::optional<std::string> expectedSentence;
    };
    // Tokens follow the same matching as for stalls: "Server Error\n" is accepted, "server-error"
    // is not. In the third row " \t " trims to nothing, so the wait exists but its sentence is
    // absent.
    const std::vector<Case> cases{
        {"SERVER_ERROR", std::nullopt, true, std::nullopt},
        {"Server Error\n", "  Overloaded, retrying ", true, "Overloaded, retrying"},
        {"server_error", " \t ", true, std::nullopt},
        {"rate limit", "Overloaded", false, std::nullopt},
        {"server-error", "Overloaded", false, std::nullopt},
        {std::nullopt, "Overloaded", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.value_or("<none>"));
        const auto wait = ServerWait::make(c.token, c.sentence, t1, ServerWait::Source::transcript);
        ASSERT_EQ(wait.has_value(), c.made);
        if (!wait) continue;
        EXPECT_EQ(wait->sentence(), c.expectedSentence);
        EXPECT_EQ(wait->occurredAt(), t1);
        EXPECT_EQ(wait->source(), ServerWait::Source::transcript);
    }
}

TEST(StatusRecords, stallsAndWaitsRoundTripWithTheirSource) {
    const auto stall = LimitStall::make("rate_limit", "Limit reached", "weekly", t0, LimitStall::Source::stopFailure);
    ASSERT_TRUE(stall);
    EXPECT_EQ(stall->toJSON(), JSON::parse(R"({"sentence":"Limit reached","window":"weekly",
                                              "occurredAt":"2025-01-31T09:05:00Z","source":"stopFailure"})"));
    // window is present in this record yet not listed, because a stall also reads without it, as
    // the windowless one below shows.
    expectRoundTripAndStrictReading(*stall, {"sentence", "occurredAt", "source"});
    const auto windowless = LimitStall::make("rate_limit", "Limit reached", std::nullopt, t0, LimitStall::Source::transcript);
    ASSERT_TRUE(windowless);
    EXPECT_FALSE(windowless->toJSON().contains("window"));
    expectRoundTripAndStrictReading(*windowless, {"sentence", "occurredAt", "source"});

    const auto wait = ServerWait::make("server_error", std::nullopt, t1, ServerWait::Source::stopFailure);
    ASSERT_TRUE(wait);
    EXPECT_FALSE(wait->toJSON().contains("sentence"));
    // This wait has no sentence, so its JSON holds just the two required keys.
    expectRoundTripAndStrictReading(*wait, {"occurredAt", "source"});
    const auto worded = ServerWait::make("server_error", "Overloaded", t1, ServerWait::Source::transcript);
    ASSERT_TRUE(worded);
    expectRoundTripAndStrictReading(*worded, {"occurredAt", "source"});

    // Wrong case, an unknown word and empty text: both record types refuse an unmatched source and
    // do not fall back to a default.
    for (const std::string source : {"StopFailure", "hook", ""}) {
        JSON json = stall->toJSON();
        json["source"] = source;
        EXPECT_EQ(LimitStall::fromJSON(json), std::nullopt) << source;
        JSON waitJSON = wait->toJSON();
        waitJSON["source"] = source;
        EXPECT_EQ(ServerWait::fromJSON(waitJSON), std::nullopt) << source;
    }
}

// Reading applies the same text rules as make, so stored JSON cannot produce a stall with a blank
// sentence or a blank window. Here "  Limit reached " becomes "Limit reached" and the window of
// two spaces becomes absent.
TEST(StatusRecords, readingKeepsTheStallAndWaitTextPromises) {
    JSON stall = JSON::parse(R"({"sentence":"  Limit reached ","window":"  ","occurredAt":"2025-01-31T09:05:00Z",
                                 "source":"transcript"})");
    const auto read = LimitStall::fromJSON(stall);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sentence(), "Limit reached");
    EXPECT_EQ(read->window(), std::nullopt);
    // Only the sentence changes from the JSON that was just read successfully, so the refusal is
    // due to it alone.
    stall["sentence"] = " \n ";
    EXPECT_EQ(LimitStall::fromJSON(stall), std::nullopt);

    // The same kind of blank sentence that makes a stall unreadable is merely dropped from a wait.
    const auto wait = ServerWait::fromJSON(
        JSON::parse(R"({"sentence":"   ","occurredAt":"2025-01-31T09:05:00Z","source":"transcript"})"));
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->sentence(), std::nullopt);
}

TEST(StatusRecords, paneStatusesReadOnlyTheirExactRawText) {
    const std::vector<std::pair<WitnessSample::PaneStatus, std::string>> statuses{
        {WitnessSample::PaneStatus::idle, "idle"},       {WitnessSample::PaneStatus::working, "working"},
        {WitnessSample::PaneStatus::blocked, "blocked"}, {WitnessSample::PaneStatus::done, "done"},
        {WitnessSample::PaneStatus::unknown, "unknown"},
    };
    // One table drives both directions, so writing and reading a status cannot drift apart
    // unnoticed.
    for (const auto& [status, raw] : statuses) {
        EXPECT_EQ(rawValue(status), raw);
        EXPECT_EQ(fromRaw<WitnessSample::PaneStatus>(raw), status);
    }
    // Raw text is neither trimmed nor case-folded, in contrast to the tokens given to make.
    EXPECT_EQ(fromRaw<WitnessSample::PaneStatus>("Blocked"), std::nullopt);
    EXPECT_EQ(fromRaw<WitnessSample::PaneStatus>(" idle"), std::nullopt);
}
