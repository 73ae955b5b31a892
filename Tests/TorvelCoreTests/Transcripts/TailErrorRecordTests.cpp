/*
 * Pins the stored JSON form of a tail error: which keys are written, that reading gives back an
 * equal record, and what makes reading refuse. Two fields are required and the rest optional, with
 * an absent value left out of the JSON instead of written as null.
 */
#include "TorvelCore/Transcripts/TailErrorRecord.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(TailErrorRecord, minimalRecordWritesOnlyReasonAndFlag) {
    const TailErrorRecord record("rate_limit", true);
    EXPECT_EQ(record.toJSON(), JSON::parse(R"({"reason": "rate_limit", "isRateLimit": true})"));
    EXPECT_EQ(TailErrorRecord::fromJSON(record.toJSON()), record);
}

TEST(TailErrorRecord, fullRecordKeepsEveryFieldUnderItsOwnKey) {
    // The constructor takes the time before the sentence and the window.
    const TailErrorRecord record("server_error", false, "Try again later", *ISO8601::parse("2025-03-01T09:15:02Z"),
                                 "The server is overloaded.", "5-hour");
    EXPECT_EQ(record.recoveryHint, "Try again later");
    EXPECT_EQ(record.sentence, "The server is overloaded.");
    EXPECT_EQ(record.window, "5-hour");
    const JSON stored = JSON::parse(R"({"reason": "server_error", "isRateLimit": false,
        "recoveryHint": "Try again later", "sentence": "The server is overloaded.", "window": "5-hour",
        "occurredAt": "2025-03-01T09:15:02Z"})");
    // Both directions are compared with a literal, so a key misspelt the same way in writing and
    // reading would still be caught.
    EXPECT_EQ(record.toJSON(), stored);
    EXPECT_EQ(TailErrorRecord::fromJSON(stored), record);
}

TEST(TailErrorRecord, readingIsForgivingOnlyAboutAbsenceAndUnknownKeys) {
    // A null counts as absent, and the unknown key is ignored even though its value is a number.
    const auto withNull =
        TailErrorRecord::fromJSON(JSON::parse(R"({"reason": "x", "isRateLimit": false, "window": null, "other": 3})"));
    ASSERT_TRUE(withNull);
    EXPECT_EQ(*withNull, TailErrorRecord("x", false));

    // A missing required field, a wrong type in a required or optional one, or a root that is no
    // object refuses the whole record. A bad sentence is not just dropped, and a time must be
    // text, not a number.
    for (const char* text : {
             R"({"reason": "x"})",
             R"({"isRateLimit": true})",
             R"({"reason": 4, "isRateLimit": true})",
             R"({"reason": "x", "isRateLimit": "true"})",
             R"({"reason": "x", "isRateLimit": true, "sentence": 1})",
             R"({"reason": "x", "isRateLimit": true, "occurredAt": 1740820502})",
             R"(["reason", "x"])",
         }) {
        EXPECT_FALSE(TailErrorRecord::fromJSON(JSON::parse(text))) << text;
    }
}
