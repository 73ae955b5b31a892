/*
 * Checks how a listed agent is identified and when a waiting background job counts as resting. A
 * record yields a hashed token from its strongest identifier under a profile, or an Identity that
 * copies all its identifiers. A job's own state is decoded from JSON into BackgroundJobState,
 * isDormant weighs it against the record, and restingDormantJobs applies that to a snapshot,
 * asking a caller's lookup for each state. The tests follow the same path, from a single record up
 * to a whole list.
 */
#include "TorvelCore/Claude/ClaudeAgentListRecord.h"
#include "TorvelCore/Claude/ClaudeAgentListSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

using namespace torvel;
using ClaudeAgentList::Activity;
using ClaudeAgentList::BackgroundJobState;
using ClaudeAgentList::Record;
using ClaudeAgentList::Snapshot;

namespace {

// Absent arguments leave their fields unset, which the identity cases rely on. startedAt is in
// seconds.
Record record(std::optional<std::string> sessionID, std::optional<std::string> backgroundID,
              std::optional<std::int32_t> pid = {}, std::optional<double> startedAt = {}) {
    Record value;
    value.sessionID = std::move(sessionID);
    value.backgroundID = std::move(backgroundID);
    value.pid = pid;
    if (startedAt) value.startedAt = timePointFromSecondsSince1970(*startedAt);
    return value;
}

// The defaults describe a job that may rest: its activity is waiting, but its process is not.
Record job(std::string id, Activity activity = Activity::waiting, bool processWaiting = false) {
    Record value;
    value.backgroundID = std::move(id);
    value.kind = "background";
    value.activity = activity;
    value.processWaiting = processWaiting;
    return value;
}

// The prefix has 12 characters and a SHA-256 digest in hex has 64, which gives the 76 checked
// below.
std::string token(const char* digest) { return std::string("claude-list:") + digest; }

} // namespace

// The digests are those `sha256sum` prints for the profile, a NUL and the entry key.
TEST(ClaudeAgentListRecord, identityTokenHashesProfileAndTheStrongestKey) {
    // Expected twice: for the bare session id, and for a record that also has a background id, pid
    // and start. The weaker identifiers do not enter the hash, so gaining them later leaves the
    // token unchanged.
    const std::string sessionS = token("519061a593aceacf2add9a15aa09a710d02c6bff956fbedd60636cbd532578c5");
    const struct {
        const char* name;
        Record record;
        // Part of the hashed bytes, so session "S" gets three different tokens under "P", "Q" and
        // the empty profile.
        std::string profile;
        // Absent when there is no id and the process is only half known. The system may reuse a
        // pid, so it identifies nothing without its start, and a start alone does not either.
        std::optional<std::string> token;
    } cases[] = {
        {"session", record("S", {}), "P", sessionS},
        {"session over background and process", record("S", "J", 123, 1.5), "P", sessionS},
        {"session under another profile", record("S", {}), "Q",
         token("241cbce83020397f6fd3790a58f69509d311c14ffc130e6ccfded09ee91e51b6")},
        {"empty profile", record("S", {}), "", token("75032bb7ceb7666a1a1c75ae6018e37c369ab10be793a85ce3f6f7cdc674ef05")},
        {"background over process", record({}, "J", 123, 1.5), "P",
         token("dbab597fdfd3544991b679e8e76b101164a3a65fa807cec71d9b926d5992fed3")},
        {"process with a fraction", record({}, {}, 123, 1.5), "P",
         token("b3f5158933fd33ab4d74fb24f51720a00252646b48e0431c3ea05cb2f8a1b794")},
        {"process on a whole second", record({}, {}, 123, 2.0), "P",
         token("c6d0f85ec70fd44516d83ae6ed755ecad0c766026190eb694ff9049424954c43")},
        {"pid alone", record({}, {}, 123), "P", std::nullopt},
        {"start alone", record({}, {}, {}, 2.0), "P", std::nullopt},
        {"nothing", record({}, {}), "P", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto identity = c.record.identity(c.profile);
        EXPECT_EQ(identity, c.token) << c.name;
        // hasIdentity must agree with identity in every case, the empty record included.
        EXPECT_EQ(c.record.hasIdentity(), c.token.has_value()) << c.name;
        if (identity) {
            EXPECT_EQ(identity->size(), 76u) << c.name;
        }
    }
}

TEST(ClaudeAgentListRecord, identifiersCopyTheIdsUnderTheProfile) {
    const Record value = record("S", "J", 123, 1.5);
    const ClaudeAgentList::Identity identity = value.identifiers("P");
    // Unlike the token, this keeps every identifier and not just the strongest.
    EXPECT_EQ(identity, (ClaudeAgentList::Identity{"P", "S", "J", 123, value.startedAt}));
    // All the ids are equal here; the profile alone keeps the two apart.
    EXPECT_FALSE(identity.matches(value.identifiers("Q")));
    // With no identifiers the result still holds the profile, where the token would be absent.
    EXPECT_EQ(record({}, {}).identifiers("P"), (ClaudeAgentList::Identity{"P", {}, {}, {}, {}}));
}

TEST(ClaudeAgentListRecord, jobStateReadsTempoAndWhatTheJobNeeds) {
    const struct {
        const char* bytes;
        // The fields are the tempo, whether "needs" is exactly "send a prompt to start", and
        // whether nothing is needed. A missing, null or empty "needs" sets the last one. Other
        // text, a number or an object sets neither flag, so an unfamiliar need is not taken for
        // none. A padded or non-text tempo is dropped but the rest is kept; bytes that are not a
        // JSON object give no state.
        std::optional<BackgroundJobState> state;
    } cases[] = {
        {R"({"tempo": "blocked", "needs": "send a prompt to start"})", BackgroundJobState{"blocked", true, false}},
        {R"({"tempo": "blocked", "needs": "Send a prompt to start"})", BackgroundJobState{"blocked", false, false}},
        {R"({"tempo": "blocked", "needs": "send a prompt to start "})", BackgroundJobState{"blocked", false, false}},
        {R"({"tempo": "blocked", "needs": "approve a tool"})", BackgroundJobState{"blocked", false, false}},
        {R"({"tempo": "blocked", "needs": null})", BackgroundJobState{"blocked", false, true}},
        {R"({"tempo": "blocked", "needs": ""})", BackgroundJobState{"blocked", false, true}},
        {R"({"tempo": "blocked"})", BackgroundJobState{"blocked", false, true}},
        {R"({"tempo": "blocked", "needs": 3})", BackgroundJobState{"blocked", false, false}},
        {R"({"tempo": "blocked", "needs": {}})", BackgroundJobState{"blocked", false, false}},
        {R"({"tempo": " blocked", "needs": ""})", BackgroundJobState{std::nullopt, false, true}},
        {R"({"tempo": 1})", BackgroundJobState{std::nullopt, false, true}},
        {R"([])", std::nullopt},
        {R"("blocked")", std::nullopt},
        {"{", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BackgroundJobState::decode(c.bytes), c.state) << c.bytes;
}

TEST(ClaudeAgentListRecord, aWaitingJobRestsOnlyWhenItsStateShowsNoRealNeed) {
    const BackgroundJobState firstPrompt{"blocked", true, false};
    const BackgroundJobState noNeed{"blocked", false, true};
    Record session = job("j");
    // Differs from a resting job by its kind alone, so the last case proves that the kind is
    // checked.
    session.kind = "interactive";
    const struct {
        const char* name;
        Record record;
        std::optional<BackgroundJobState> state;
        // True when all of this holds: a background job whose activity is waiting, whose process
        // is not itself waiting, with tempo "blocked" and one of the two harmless flags set. Each
        // false case breaks one of these conditions.
        bool dormant;
    } cases[] = {
        {"first prompt", job("j"), firstPrompt, true},
        {"no need", job("j"), noNeed, true},
        {"a real need", job("j"), BackgroundJobState{"blocked", false, false}, false},
        {"another tempo", job("j"), BackgroundJobState{"running", true, false}, false},
        {"no tempo", job("j"), BackgroundJobState{std::nullopt, true, false}, false},
        {"no state", job("j"), std::nullopt, false},
        {"the process itself waits", job("j", Activity::waiting, true), firstPrompt, false},
        {"not waiting", job("j", Activity::working), firstPrompt, false},
        {"not a job", session, firstPrompt, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ClaudeAgentList::isDormant(c.record, c.state), c.dormant) << c.name;
}

TEST(ClaudeAgentListRecord, restingAsksOnlyForWaitingJobsOnceEach) {
    Record session = record("s", {});
    session.activity = Activity::waiting;
    Record anonymousJob = job("x");
    // The job waits like the others but has no id to pass to the lookup, so it must be skipped.
    // Pid and start are set so that it still has an identity.
    anonymousJob.backgroundID.reset();
    anonymousJob.pid = 9;
    anonymousJob.startedAt = timePointFromSecondsSince1970(3);
    // Positions matter below: the two "rests" jobs are at 1 and 6. The flag is false here to show
    // that it is carried over.
    const Snapshot snapshot{{session, job("rests"), job("needs"), job("busy", Activity::working),
                             job("asks", Activity::waiting, true), anonymousJob, job("rests")},
                            false};

    std::vector<std::string> asked;
    const Snapshot rested = snapshot.restingDormantJobs([&](const std::string& id) -> std::optional<BackgroundJobState> {
        asked.push_back(id);
        // Needs only a first prompt, so this job may rest. The other answers carry a need that is
        // neither empty nor the first prompt.
        if (id == "rests") return BackgroundJobState{"blocked", true, false};
        return BackgroundJobState{"blocked", false, false};
    });
    // The lookup runs in list order and once per record, so the repeated id is asked for twice.
    // The session, the working job, the job whose process waits and the one without an id are not
    // asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"rests", "needs", "rests"}));
    // Starting from a copy means that any change beyond these two activities fails the comparison.
    Snapshot expected = snapshot;
    expected.records[1].activity = Activity::idle;
    expected.records[6].activity = Activity::idle;
    EXPECT_EQ(rested, expected);

    // Without a state nothing is taken to be resting, so a failed lookup leaves the jobs waiting.
    const Snapshot unchanged = snapshot.restingDormantJobs([](const std::string&) { return std::nullopt; });
    EXPECT_EQ(unchanged, snapshot);
}
