/*
 * Checks four things about agent listing: how a raw name is cleaned, how an activity word is read,
 * how an identity is stored as JSON and read back, and when two identities mean the same agent.
 * Cleaning, reading and matching are table-driven, so a failure prints the input or the case name.
 * The cases share no state and touch no process or file, so they can run in any order.
 */
#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;
using ClaudeAgentList::Identity;

namespace {

// Everything after the profile defaults to absent, so a case spells out just the identifiers it is
// about; an empty pair of braces skips one in the middle.
Identity identity(std::string profile, std::optional<std::string> sessionID = {},
                  std::optional<std::string> backgroundID = {}, std::optional<std::int32_t> pid = {},
                  std::optional<TimePoint> startedAt = {}) {
    return Identity{std::move(profile), std::move(sessionID), std::move(backgroundID), pid, startedAt};
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

} // namespace

TEST(ClaudeAgentList, cleanNameCollapsesWhiteSpaceAndControlsAndCutsAt160Characters) {
    const std::string letters200 = repeated("a", 200);
    // One character here is two scalars, the letter and a combining accent, and three bytes in
    // UTF-8. Cutting by scalars would leave 80 of them and cutting by bytes about 53, so only a
    // count of whole characters gives the expected 160.
    const std::string accented170 = repeated("e\u0301", 170);
    // Absent input and input with nothing visible both give no name, never an empty string. For
    // the last case, 80 times "ab " is 240 characters and 239 once the trailing space is gone; 53
    // full groups fill 159, and the next "a" is the 160th.
    const struct {
        std::optional<std::string> input;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"  fix\tthe\n\nbuild  ", "fix the build"},
        {" \t\n\u200B\u0007 ", std::nullopt},                   // only spaces and controls
        {"Review", "Review"},
        {"a\u200Db", "a b"},                                    // a zero-width joiner is a format character
        {"left\u202Eright", "left right"},                      // so is a direction override
        {"del\u007Fete", "del ete"},
        {"non\u00A0\u00A0breaking\u2028line\u3000wide", "non breaking line wide"},
        {"a \u0301b", "a b"},                                   // a space carrying a mark still separates
        {letters200, repeated("a", 160)},
        {accented170, repeated("e\u0301", 160)},                // characters, not scalars or bytes
        {repeated("ab ", 80), repeated("ab ", 53) + "a"},       // the cut comes after collapsing
    };
    for (const auto& c : cases) {
        // The conditional turns the stored string into a view while keeping an absent input
        // absent, so "no name" and "empty name" stay separate cases.
        const auto cleaned = ClaudeAgentList::cleanName(c.input ? std::optional<std::string_view>(*c.input)
                                                                : std::nullopt);
        EXPECT_EQ(cleaned, c.expected) << (c.input ? *c.input : "<none>");
    }
}

TEST(ClaudeAgentList, activityReadsExactlyItsFourWords) {
    for (auto activity : ClaudeAgentList::allActivities) {
        // Writing and reading must be inverses for each listed activity, or a stored word would
        // come back as something else.
        EXPECT_EQ(fromRaw<ClaudeAgentList::Activity>(rawValue(activity)), activity);
    }
    EXPECT_EQ(rawValue(ClaudeAgentList::Activity::waiting), "waiting");
    // Matching is case-sensitive, and a word outside the list gives no value instead of a default
    // activity.
    EXPECT_FALSE(fromRaw<ClaudeAgentList::Activity>("Working"));
    EXPECT_FALSE(fromRaw<ClaudeAgentList::Activity>("busy"));
    EXPECT_EQ(ClaudeAgentList::TerminalWitness{}.pid, 0);
}

TEST(ClaudeAgentList, identityStoredFormUsesItsKeysAndLeavesAbsentOnesOut) {
    const Identity full{"/home/me/.claude", "sess-1", "job-2", 4242, *ISO8601::parse("2025-03-01T09:15:02Z")};
    const JSON stored = JSON::parse(R"({"profile": "/home/me/.claude", "sessionID": "sess-1", "backgroundID": "job-2",
                                        "pid": 4242, "startedAt": "2025-03-01T09:15:02Z"})");
    EXPECT_EQ(full.toJSON(), stored);
    EXPECT_EQ(Identity::fromJSON(stored), full);

    const Identity minimal = identity("p");
    EXPECT_EQ(minimal.toJSON(), JSON::parse(R"({"profile": "p"})"));
    // A null pid reads the same as a missing one, and an unknown key is skipped, so neither makes
    // the reading fail.
    EXPECT_EQ(Identity::fromJSON(JSON::parse(R"({"profile": "p", "pid": null, "unknown": 1})")), minimal);
}

TEST(ClaudeAgentList, identityReadingFailsWithoutTextProfileOrOnWrongTypes) {
    // An optional key may be missing, but a wrong type in it fails the whole identity instead of
    // dropping that key. 2147483648 is one more than a signed 32-bit integer holds, and a start
    // time with a fraction of a second is refused too.
    for (const char* text : {
             R"({})",
             R"({"sessionID": "s"})",
             R"({"profile": 3})",
             R"({"profile": "p", "pid": "42"})",
             R"({"profile": "p", "pid": 2147483648})",
             R"({"profile": "p", "sessionID": 5})",
             R"({"profile": "p", "startedAt": 1.5})",
             R"({"profile": "p", "startedAt": "2025-03-01T09:15:02.5Z"})",
         }) {
        EXPECT_FALSE(Identity::fromJSON(JSON::parse(text))) << text;
    }
    // Reading checks that the pid fits its type, not that it could belong to a process, so a
    // negative number comes through unchanged.
    EXPECT_EQ(Identity::fromJSON(JSON::parse(R"({"profile": "p", "pid": -7})"))->pid, -7);
}

TEST(ClaudeAgentList, identitiesMatchByTheFirstIdentifierBothCarry) {
    const TimePoint start = *ISO8601::parse("2025-03-01T09:15:02Z");
    const TimePoint startWithFraction = start + std::chrono::milliseconds(500);
    // The profile must agree first. Then the session, the job, and the pid together with its start
    // are tried in that order, and the first one both sides carry decides alone. Sessions S1 and
    // S2 therefore differ even with pid 1 and the same start, while a session on one side only is
    // passed over and job J decides.
    const struct {
        const char* name;
        Identity a;
        Identity b;
        bool matches;
    } cases[] = {
        {"same session, other pids", identity("P", "S", {}, 1, start), identity("P", "S", {}, 2, start), true},
        {"same session, other profile", identity("P", "S"), identity("Q", "S"), false},
        {"other sessions, same process", identity("P", "S1", {}, 1, start), identity("P", "S2", {}, 1, start), false},
        {"session on one side only, same job", identity("P", "S", "J"), identity("P", {}, "J"), true},
        {"only a session against only a job", identity("P", "S"), identity("P", {}, "J"), false},
        {"other jobs", identity("P", {}, "J1"), identity("P", {}, "J2"), false},
        {"same process", identity("P", {}, {}, 7, start), identity("P", {}, {}, 7, start), true},
        {"same pid, start off by a fraction", identity("P", {}, {}, 7, start),
         identity("P", {}, {}, 7, startWithFraction), false},
        {"pid without a start", identity("P", {}, {}, 7), identity("P", {}, {}, 7), false},
        {"nothing to compare", identity("P"), identity("P"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.matches(c.b), c.matches) << c.name;
        // Matching must not depend on which side asks, so each pair is also tried the other way
        // round.
        EXPECT_EQ(c.b.matches(c.a), c.matches) << c.name << " (reversed)";
    }
}
