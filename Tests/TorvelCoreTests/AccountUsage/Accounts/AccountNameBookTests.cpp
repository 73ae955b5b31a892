/*
 * Exercises a book that maps account ids to an e-mail address and the time it was last seen.
 * Recording merges new sightings, refreshes stamps and drops old entries in one call, and returns
 * whether the book changed. Encoding and decoding turn the book into versioned JSON and back, and
 * decoding skips bad entries instead of failing.
 */
#include "TorvelCore/AccountUsage/Accounts/AccountNameBook.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;

// A whole number of seconds after the epoch, so the same digits appear as lastSeenAt in the
// expected JSON.
const TimePoint now = TimePoint{} + 1'782'993'600s;

std::string text(const Bytes& bytes) { return std::string(asStringView(bytes)); }

TEST(AccountNameBook, recordsSightingsRestampsHourlyAndDropsWhatIsOld) {
    AccountNameBook book;
    // Only acc-1 has both an id and an address, so the call still returns true for that one entry.
    EXPECT_TRUE(book.record({{"acc-1", "dev@corp.com"}, {"", "x@y.z"}, {"acc-2", ""}}, now));
    EXPECT_EQ(book.emails(), (std::map<std::string, std::string>{{"acc-1", "dev@corp.com"}})) << "empty keys and addresses skipped";

    EXPECT_FALSE(book.record({{"acc-1", "dev@corp.com"}}, now + 59min)) << "unchanged within the hour";
    EXPECT_EQ(book.entries.at("acc-1").lastSeenAt, now);
    EXPECT_TRUE(book.record({{"acc-1", "dev@corp.com"}}, now + 1h)) << "an hour later it is stamped again";
    EXPECT_EQ(book.entries.at("acc-1").lastSeenAt, now + 1h);
    // The stored stamp is now + 1h, two hours ahead of this call. The age is negative, hence under
    // an hour, and the stamp is not moved back.
    EXPECT_FALSE(book.record({{"acc-1", "dev@corp.com"}}, now - 1h)) << "a stamp later than now counts as recent";
    // Only one second has passed since the last stamp, so the hourly rule alone would give false.
    // The changed address is what forces the write, and the time is renewed with it.
    EXPECT_TRUE(book.record({{"acc-1", "new@corp.com"}}, now + 1h + 1s)) << "a new address replaces the old at once";
    EXPECT_EQ(book.entries.at("acc-1"), (AccountNameBook::Entry{"new@corp.com", now + 1h + 1s}));

    // 30 days are 30 × 86'400 = 2'592'000 s, so the two entries lie on either side of the limit,
    // one second apart.
    AccountNameBook aging{{{"old", {"a@b.c", now - 2'592'001s}}, {"edge", {"d@e.f", now - 2'592'000s}}}};
    EXPECT_TRUE(aging.record({}, now)) << "dropping an old entry is a change even with nothing seen";
    EXPECT_EQ(aging.emails(), (std::map<std::string, std::string>{{"edge", "d@e.f"}})) << "exactly 30 days stays";
    EXPECT_FALSE(aging.record({}, now));

    EXPECT_TRUE(aging.remove("edge"));
    EXPECT_FALSE(aging.remove("edge"));
}

TEST(AccountNameBook, encodesTheFileCompactAndSorted) {
    EXPECT_EQ(text(AccountNameBook{}.encoded()), R"({"accounts":{},"version":1})");
    // The entries are given in reverse order and one time has a fraction, so the expected text
    // shows both the sorting by id and 250 ms written as .25.
    const AccountNameBook book{{{"acc-2", {"b@x.io", now + 250ms}}, {"acc-1", {"dev@corp.com", now}}}};
    EXPECT_EQ(text(book.encoded()),
              R"({"accounts":{"acc-1":{"email":"dev@corp.com","lastSeenAt":1782993600},)"
              R"("acc-2":{"email":"b@x.io","lastSeenAt":1782993600.25}},"version":1})");
    EXPECT_EQ(AccountNameBook::decode(book.encoded()), book) << "fractions survive the round trip";
    // The byte 0xff is never valid UTF-8 and so cannot go into a JSON string. Encoding answers
    // with no bytes.
    const AccountNameBook unwritable{{{"acc", {"\xff", now}}}};
    EXPECT_TRUE(unwritable.encoded().empty());
}

TEST(AccountNameBook, decodingKeepsWhatFitsAndNeverFails) {
    // Each text fails as a whole: wrong root type, another version, accounts missing or not an
    // object, no version, or no JSON at all.
    for (const char* empty : {R"([])", R"({"version":2,"accounts":{}})", R"({"version":1})", R"({"version":1,"accounts":[]})",
                              R"({"accounts":{"a":{"email":"a@b","lastSeenAt":1}}})", "not json", ""}) {
        EXPECT_EQ(AccountNameBook::decode(bytesOf(empty)), AccountNameBook{}) << empty;
    }
    EXPECT_EQ(AccountNameBook::decode(std::nullopt), AccountNameBook{});
    // Bad entries are dropped one by one and do not spoil their neighbours. The time 1e300 is a
    // valid JSON number but far too large for a time point, and unknown keys are ignored at both
    // levels.
    const AccountNameBook book = AccountNameBook::decode(bytesOf(R"({"version":1,"extra":true,"accounts":{)"
                                                                 R"("":{"email":"a@b","lastSeenAt":1},)"
                                                                 R"("blank":{"email":"","lastSeenAt":1},)"
                                                                 R"("number":{"email":7,"lastSeenAt":1},)"
                                                                 R"("text-time":{"email":"t@b","lastSeenAt":"1"},)"
                                                                 R"("huge":{"email":"h@b","lastSeenAt":1e300},)"
                                                                 R"("flat":"a@b",)"
                                                                 R"("good":{"email":"g@b","lastSeenAt":100.5,"more":1}}})"));
    EXPECT_EQ(book, (AccountNameBook{{{"good", {"g@b", TimePoint{} + 100'500ms}}}}));
}

} // namespace
} // namespace torvel
