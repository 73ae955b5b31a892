/*
 * Checks how fields are read from a stored JSON record. The reader does not throw on a bad field
 * but remembers the failure, so a caller reads what it needs and then asks ok once. An optional
 * field may be absent or null, and a required one may not; a present value of the wrong type or
 * range fails the record in both cases.
 */
#include "TorvelCore/Status/Progress/ProgressOutcome.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvel;

TEST(StoredRecordReader, treatsNullAsAbsentAndAWrongValueAsAFailedRecord) {
    // The numbers sit on the edges of their types: big is 2^64 - 1, the largest unsigned 64-bit
    // value, pid is 2^31 - 1, the largest Int32, and tooBig is one more.
    const JSON stored = JSON::parse(R"({"text": "t", "none": null, "flag": true, "big": 18446744073709551615,
        "whole": 4.0, "negative": -3, "pid": 2147483647, "tooBig": 2147483648, "date": "2025-03-01T09:15:02Z",
        "far": "9999-12-31T23:59:59Z", "outcome": "stopped", "bogus": "finished"})");
    // Rows that must fail ignore the value returned, since only ok tells a failure from an absent
    // optional field.
    const struct {
        const char* name;
        std::function<void(StoredRecordReader&)> read;
        bool ok;
    } cases[] = {
        {"optional text", [](StoredRecordReader& r) { EXPECT_EQ(r.optionalString("text"), "t"); }, true},
        {"missing optional", [](StoredRecordReader& r) { EXPECT_FALSE(r.optionalString("absent")); }, true},
        {"null optional", [](StoredRecordReader& r) { EXPECT_FALSE(r.optionalDate("none")); }, true},
        {"null required", [](StoredRecordReader& r) { r.requiredString("none"); }, false},
        {"missing required", [](StoredRecordReader& r) { r.requiredBoolean("absent"); }, false},
        {"text where a flag belongs", [](StoredRecordReader& r) { r.optionalBoolean("text"); }, false},
        {"largest unsigned", [](StoredRecordReader& r) { EXPECT_EQ(r.requiredUnsigned("big"), UINT64_MAX); }, true},
        {"whole number with a fraction part",
         [](StoredRecordReader& r) { EXPECT_EQ(r.requiredUnsigned("whole"), 4u); }, true},
        {"negative unsigned", [](StoredRecordReader& r) { r.requiredUnsigned("negative"); }, false},
        {"largest pid", [](StoredRecordReader& r) { EXPECT_EQ(r.optionalInt32("pid"), 2147483647); }, true},
        {"pid out of range", [](StoredRecordReader& r) { r.optionalInt32("tooBig"); }, false},
        {"signed too big", [](StoredRecordReader& r) { r.requiredInteger("big"); }, false},
        {"date",
         [](StoredRecordReader& r) { EXPECT_EQ(r.requiredDate("date"), ISO8601::parse("2025-03-01T09:15:02Z")); },
         true},
        {"text that is no date", [](StoredRecordReader& r) { r.optionalDate("text"); }, false},
        {"date of the last year four digits hold",
         [](StoredRecordReader& r) { EXPECT_EQ(r.requiredDate("far"), ISO8601::parse("9999-12-31T23:59:59Z")); }, true},
        {"case name",
         [](StoredRecordReader& r) {
             // Raw names are matched against the cases of the enum: stopped is one of them, while
             // finished in the bogus field is not.
             EXPECT_EQ(r.optionalRaw<ProgressOutcome>("outcome"), ProgressOutcome::stopped);
         },
         true},
        {"unknown case name", [](StoredRecordReader& r) { r.optionalRaw<ProgressOutcome>("bogus"); }, false},
        {"missing case name", [](StoredRecordReader& r) { r.requiredRaw("absent", ProgressOutcome::running); }, false},
    };
    for (const auto& c : cases) {
        // A new reader for each row, so that a failure in one cannot show up in the next.
        StoredRecordReader reader(stored);
        c.read(reader);
        EXPECT_EQ(reader.ok(), c.ok) << c.name;
    }
    // A record that is not an object has failed before any field is read.
    EXPECT_FALSE(StoredRecordReader(JSON::array()).ok());
}
