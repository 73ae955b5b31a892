/*
 * Checks how a DoneActivityFrontier is stored as JSON, when it permits an automatic end, and what
 * a human episode clears from it. One JSON text and one object built in code describe the same
 * fully filled frontier, so writing and reading are each held against a separate form instead of
 * against each other. The rejection cases spoil that text one value at a time, and the human
 * episode test starts from that object. The remaining tests build small frontiers and cursors of
 * their own.
 */
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// The parse result is dereferenced without a check, so the text must be one that ISO8601::parse
// accepts.
TimePoint at(const char* text) {
    return *ISO8601::parse(text);
}

// Leaving out the time gives a boundary whose occurredAt is empty, which is not equal to the same
// boundary with a time.
DoneWorkBoundary boundary(std::string work, std::uint64_t revision, std::string epoch,
                          std::optional<TimePoint> occurredAt = std::nullopt) {
    return DoneWorkBoundary{std::move(work), revision, std::move(epoch), occurredAt};
}

// Must describe the same frontier as fullFrontier() below, key by key. The revision
// 18446744073709551615 is the largest 64-bit unsigned value, so a path through a signed integer or
// a double would change it. The child boundary leaves out occurredAt to cover an optional key
// inside a nested object.
const char* fullFrontierJSON = R"({
  "decision": 12,
  "decisionAt": "2025-03-01T09:15:02Z",
  "clockDomain": "local",
  "sourceCursors": {
    "transcript": {"epoch": "file:1:2:3.0", "generation": ":truncated:ABC", "consumedThrough": 4096,
                   "observedAt": "2025-03-01T09:16:00Z"}
  },
  "requiresAttributedCompletion": true,
  "verifiedCompletion": {
    "transcript:e1": {"work": "turn-1", "revision": 40, "originEpoch": "e1", "occurredAt": "2025-03-01T09:17:00Z"}
  },
  "seen": {"transcript:e1": 40, "child:k": 18446744073709551615},
  "lastNewWork": {
    "transcript:e1": {"work": "turn-1", "revision": 40, "originEpoch": "e1", "occurredAt": "2025-03-01T09:17:00Z"},
    "child:k": {"work": "agent-7", "revision": 18446744073709551615, "originEpoch": "k"}
  },
  "causalHeads": {"transcript:e1": "uuid-9"}
})";

DoneActivityFrontier fullFrontier() {
    // The constructor takes just the decision and the seen revisions; everything else starts empty
    // and is assigned below.
    DoneActivityFrontier frontier(12, {{"transcript:e1", 40}, {"child:k", UINT64_MAX}});
    frontier.decisionAt = at("2025-03-01T09:15:02Z");
    frontier.clockDomain = "local";
    frontier.sourceCursors = std::map<std::string, DoneSourceCursor>{
        {"transcript", DoneSourceCursor{"file:1:2:3.0", ":truncated:ABC", 4096, at("2025-03-01T09:16:00Z")}}};
    frontier.requiresAttributedCompletion = true;
    // The same boundary goes into verifiedCompletion and lastNewWork under the same domain, which
    // is what makes this frontier permit an automatic end. The human episode test depends on that
    // when it takes the verified entry away.
    const DoneWorkBoundary turn = boundary("turn-1", 40, "e1", at("2025-03-01T09:17:00Z"));
    frontier.verifiedCompletion = std::map<std::string, DoneWorkBoundary>{{"transcript:e1", turn}};
    frontier.lastNewWork = {{"transcript:e1", turn}, {"child:k", boundary("agent-7", UINT64_MAX, "k")}};
    frontier.causalHeads = std::map<std::string, std::string>{{"transcript:e1", "uuid-9"}};
    return frontier;
}

} // namespace

// Comparing both directions with literal text catches a key renamed in toJSON and fromJSON alike,
// which a plain round trip would let through.
TEST(DoneActivityFrontier, storedFormUsesTheFieldNamesInBothDirections) {
    const JSON stored = JSON::parse(fullFrontierJSON);
    EXPECT_EQ(fullFrontier().toJSON(), stored);
    EXPECT_EQ(DoneActivityFrontier::fromJSON(stored), fullFrontier());
}

// An empty lastNewWork is still written as {} because reading requires the key, while unset
// optionals leave no key at all.
TEST(DoneActivityFrontier, newFrontierWritesOnlyItsRequiredKeys) {
    const DoneActivityFrontier fresh(3, {{"transcript:e1", 9}});
    EXPECT_EQ(fresh.toJSON(), JSON::parse(R"({"decision": 3, "seen": {"transcript:e1": 9}, "lastNewWork": {}})"));
    EXPECT_EQ(DoneActivityFrontier::fromJSON(fresh.toJSON()), fresh);
    // Unset is a different state from false here: a fresh frontier has no value, whereas
    // beginHumanEpisode stores an explicit false.
    EXPECT_FALSE(fresh.requiresAttributedCompletion.has_value());
    EXPECT_FALSE(fresh.sourceCursors.has_value());
}

// For an optional key, null reads the same as absence. Unknown keys are skipped both at the top
// level and inside a boundary, as "futureField" and "extra" show.
TEST(DoneActivityFrontier, readingIgnoresUnknownKeysAndNullOptionals) {
    const auto frontier = DoneActivityFrontier::fromJSON(JSON::parse(R"({
      "decision": 1, "seen": {}, "lastNewWork": {"d": {"work": "w", "revision": 2, "originEpoch": "e", "extra": 1}},
      "clockDomain": null, "causalHeads": null, "futureField": [1, 2]
    })"));
    ASSERT_TRUE(frontier);
    EXPECT_FALSE(frontier->clockDomain);
    EXPECT_FALSE(frontier->causalHeads);
    EXPECT_EQ(frontier->lastNewWork.at("d"), boundary("w", 2, "e"));
}

// A bad value anywhere, even deep in a nested boundary or cursor, rejects the whole frontier
// instead of dropping that entry.
TEST(DoneActivityFrontier, readingFailsOnMissingRequiredKeysAndWrongValues) {
    const struct {
        const char* name;
        // A JSON pointer into the full text. It has to name something that exists there, or the
        // edit would not spoil what the case describes.
        const char* pointer;
        JSON value;  // null removes the key
    } cases[] = {
        {"no decision", "/decision", nullptr},
        {"no seen", "/seen", nullptr},
        {"no lastNewWork", "/lastNewWork", nullptr},
        {"boundary without originEpoch", "/lastNewWork/child:k/originEpoch", nullptr},
        {"boundary without revision", "/verifiedCompletion/transcript:e1/revision", nullptr},
        {"cursor without observedAt", "/sourceCursors/transcript/observedAt", nullptr},
        {"cursor without generation", "/sourceCursors/transcript/generation", nullptr},
        {"decision as text", "/decision", "12"},
        {"negative decision", "/decision", -1},
        {"seen revision as text", "/seen/child:k", "4"},
        {"date in another form", "/decisionAt", "2025-03-01 09:15:02"},
        {"flag as number", "/requiresAttributedCompletion", 1},
        {"causal head as number", "/causalHeads/transcript:e1", 9},
        {"cursors as array", "/sourceCursors", JSON::array()},
    };
    // The unedited text must read first; otherwise the rejections below could come from the text
    // itself and not from the edit.
    ASSERT_TRUE(DoneActivityFrontier::fromJSON(JSON::parse(fullFrontierJSON)));
    for (const auto& c : cases) {
        // Parsed anew for each case so that edits do not pile up.
        JSON stored = JSON::parse(fullFrontierJSON);
        const JSON::json_pointer pointer(c.pointer);
        if (c.value.is_null()) {
            // Removal goes through the parent object: for "/lastNewWork/child:k/originEpoch" the
            // parent is "/lastNewWork/child:k" and the erased key is "originEpoch". For "/seen"
            // the parent is the document root.
            stored[pointer.parent_pointer()].erase(pointer.back());
        } else {
            stored[pointer] = c.value;
        }
        EXPECT_FALSE(DoneActivityFrontier::fromJSON(stored)) << c.name;
    }
    EXPECT_FALSE(DoneActivityFrontier::fromJSON(JSON::array()));
}

// Once attribution is required, at least one verified boundary must equal the last new work of its
// own domain in every field. Revision 49 against 50, or a boundary lacking the time, is not
// enough. With the flag unset or false, nothing needs to be verified.
TEST(DoneActivityFrontier, permitsAutomaticEndOnlyWhenAttributionIsSettled) {
    const DoneWorkBoundary latest = boundary("turn-2", 50, "e1", at("2025-03-01T10:00:00Z"));
    const auto frontierWith = [&](std::optional<bool> required,
                                  std::optional<std::map<std::string, DoneWorkBoundary>> verified) {
        DoneActivityFrontier frontier(1, {{"transcript:e1", 50}});
        // Two domains have new work, so the last case can settle through "child:k" even though its
        // "transcript:e2" entry has no counterpart here.
        frontier.lastNewWork = {{"transcript:e1", latest}, {"child:k", boundary("agent", 5, "k")}};
        frontier.requiresAttributedCompletion = required;
        frontier.verifiedCompletion = std::move(verified);
        return frontier;
    };
    using Verified = std::map<std::string, DoneWorkBoundary>;
    const struct {
        const char* name;
        DoneActivityFrontier frontier;
        bool permits;
    } cases[] = {
        {"fresh", frontierWith(std::nullopt, std::nullopt), true},
        {"human episode", frontierWith(false, std::nullopt), true},
        {"required, nothing verified", frontierWith(true, std::nullopt), false},
        {"required, verified map empty", frontierWith(true, Verified{}), false},
        {"verified the latest new work", frontierWith(true, Verified{{"transcript:e1", latest}}), true},
        {"verified an earlier revision",
         frontierWith(true, Verified{{"transcript:e1", boundary("turn-2", 49, "e1", at("2025-03-01T10:00:00Z"))}}),
         false},
        {"verified without the boundary's time",
         frontierWith(true, Verified{{"transcript:e1", boundary("turn-2", 50, "e1")}}), false},
        {"verified under another domain", frontierWith(true, Verified{{"transcript:e2", latest}}), false},
        {"one of two verified entries matches",
         frontierWith(true, Verified{{"transcript:e2", latest}, {"child:k", boundary("agent", 5, "k")}}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.frontier.permitsAutomaticEnd(), c.permits) << c.name;
}

TEST(DoneActivityFrontier, humanEpisodeDropsTheWorkButKeepsDecisionAndCursors) {
    DoneActivityFrontier frontier = fullFrontier();
    // The full frontier is settled by its matching entry. Dropping the verified map leaves
    // attribution required but unproven, so the later change to "permits" can be credited to
    // beginHumanEpisode.
    frontier.verifiedCompletion.reset();
    ASSERT_FALSE(frontier.permitsAutomaticEnd());

    frontier.beginHumanEpisode();

    EXPECT_TRUE(frontier.permitsAutomaticEnd());
    EXPECT_TRUE(frontier.lastNewWork.empty());
    // An empty optional does not equal false, so this also proves that the flag was set and not
    // just cleared.
    EXPECT_EQ(frontier.requiresAttributedCompletion, false);
    EXPECT_FALSE(frontier.verifiedCompletion);
    EXPECT_FALSE(frontier.causalHeads);
    // Built again because the frontier under test was changed in place.
    const DoneActivityFrontier before = fullFrontier();
    EXPECT_EQ(frontier.decision, before.decision);
    EXPECT_EQ(frontier.decisionAt, before.decisionAt);
    EXPECT_EQ(frontier.clockDomain, before.clockDomain);
    EXPECT_EQ(frontier.sourceCursors, before.sourceCursors);
    // The seen revisions outlive lastNewWork, so work observed before the episode stays recorded
    // as seen.
    EXPECT_EQ(frontier.seen, before.seen);
}

// A domain is the source name, a colon, then epoch and generation joined directly. The generation
// brings its own leading colon, so an empty one adds nothing, while "e" with ":truncated:0A1B"
// under "child" gives "child:e:truncated:0A1B".
TEST(DoneActivityFrontier, cursorNamesItsDomainFromEpochAndGeneration) {
    const DoneSourceCursor plain{"file:1:2:3.0", "", 10, TimePoint{}};
    EXPECT_EQ(plain.originEpoch(), "file:1:2:3.0");
    EXPECT_EQ(plain.domain("transcript"), "transcript:file:1:2:3.0");
    const DoneSourceCursor truncated{"e", ":truncated:0A1B", 10, TimePoint{}};
    EXPECT_EQ(truncated.originEpoch(), "e:truncated:0A1B");
    EXPECT_EQ(truncated.domain("child"), "child:e:truncated:0A1B");

    // The observation time counts for equality although it plays no part in the domain name.
    DoneSourceCursor later = plain;
    later.observedAt = at("2025-03-01T09:15:02Z");
    EXPECT_NE(later, plain);
}
