/*
 * Checks the saved JSON form of an observation: which account was seen at which store and when.
 * The e-mail address lives in memory only, so it is neither written nor read back.
 */
#include "TorvelCore/AccountUsage/Accounts/SessionAccountObservation.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(SessionAccountObservation, savedFormKeepsAccountStoreAndTimeButNeverTheEmail) {
    const SessionAccountObservation observation{"acc-1", "~/.claude-work", *ISO8601::parse("2025-03-01T09:15:02Z"),
                                                "me@example.com"};
    const JSON stored = JSON::parse(
        R"({"accountUuid": "acc-1", "store": "~/.claude-work", "observedAt": "2025-03-01T09:15:02Z"})");
    // Compared as parsed JSON, so key order and spacing do not matter.
    EXPECT_EQ(observation.toJSON(), stored);

    SessionAccountObservation withoutEmail = observation;
    withoutEmail.email.reset();
    EXPECT_EQ(SessionAccountObservation::fromJSON(stored), withoutEmail);
}

TEST(SessionAccountObservation, readingNeedsAllThreeKeys) {
    // An empty store is a valid value and differs from a missing one. The e-mail is ignored even
    // when the input has it.
    auto withExtra = JSON::parse(
        R"({"accountUuid": "a", "store": "", "observedAt": "2025-03-01T09:15:02Z", "email": "x@y.z", "n": 1})");
    const auto read = SessionAccountObservation::fromJSON(withExtra);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->store, "");
    EXPECT_FALSE(read->email);

    // Each text breaks one key: three leave one out, one has a time that does not parse, and one
    // has a number for the id.
    for (const char* text : {
             R"({"store": "", "observedAt": "2025-03-01T09:15:02Z"})",
             R"({"accountUuid": "a", "observedAt": "2025-03-01T09:15:02Z"})",
             R"({"accountUuid": "a", "store": ""})",
             R"({"accountUuid": "a", "store": "", "observedAt": "yesterday"})",
             R"({"accountUuid": 7, "store": "", "observedAt": "2025-03-01T09:15:02Z"})",
         }) {
        EXPECT_FALSE(SessionAccountObservation::fromJSON(JSON::parse(text))) << text;
    }
}
