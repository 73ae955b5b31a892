/*
 * Covers the small text, path, time, UUID and JSON reading helpers. Many tests are tables of
 * inputs with the exact results expected, chosen at the edges: invalid UTF-8, empty text, the ends
 * of the time type, lone surrogates. Functions that parse report bad input as an empty optional
 * and do not throw. Some tables aim at both sides of a shortcut, since the fast and the full path
 * must agree.
 */
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/UUID.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(Text, trimsUnicodeWhiteSpaceAndLineBreaks) {
    // U+00A0 is the no-break space; U+2028 and U+2029 below are the line and paragraph separators.
    EXPECT_EQ(Text::trimmed(" \t\n Stop \r\n\u00A0"), "Stop");
    EXPECT_EQ(Text::trimmed("\u2028a b\u2029"), "a b");
    // This trim does not count a line break as white space, so the final newline stays and only
    // the leading space goes.
    EXPECT_EQ(Text::trimmedWhitespace(" <x>\n"), "<x>\n");
    EXPECT_EQ(Text::trimmedSpacesAndTabs("\t a \n"), "a \n");
    EXPECT_TRUE(Text::isBlank(" \n\t"));
    EXPECT_FALSE(Text::isBlank(" x "));
}

TEST(Text, cutsByGraphemeClusters) {
    // An emoji family and a combining sequence each count as one character.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string accented = "e\u0301";
    // Eight code points make three characters: five for the family, with its two joiners, two for
    // the accented e, and one for x.
    EXPECT_EQ(Text::graphemeCount(family + accented + "x"), 3u);
    EXPECT_EQ(Text::graphemePrefix(family + accented + "x", 2), family + accented);
    // A limit beyond the end gives the whole text.
    EXPECT_EQ(Text::graphemePrefix("abc", 10), "abc");
    EXPECT_EQ(Text::graphemePrefix("abc", 0), "");
}

TEST(Text, knowsNumericCharactersOfAnyScript) {
    EXPECT_TRUE(Text::isAllNumeric("12345678"));
    EXPECT_TRUE(Text::isAllNumeric("\u0663\u0664"));   // Arabic-Indic digits
    EXPECT_TRUE(Text::isAllNumeric("\u00BD\u00B2"));   // a fraction and a superscript
    EXPECT_FALSE(Text::isAllNumeric("12a"));
    // Empty text has no character that could fail the check, yet it does not count as numeric.
    EXPECT_FALSE(Text::isAllNumeric(""));
}

TEST(Text, mapsCaseAndNormalises) {
    EXPECT_EQ(Text::lowercased("ÄBC Claude"), "äbc claude");
    EXPECT_EQ(Text::capitalized("copilot"), "Copilot");
    // The first letter of each word goes up and the others go down, so the capitals inside myTOOL
    // are lost.
    EXPECT_EQ(Text::capitalized("myTOOL two"), "Mytool Two");
    EXPECT_EQ(Text::nfc("e\u0301"), "\u00E9");
    // Code points are counted as they stand, without composing first: the e and its accent are
    // two.
    EXPECT_EQ(Text::unicodeScalarCount("e\u0301"), 2u);
}

// Texts on both sides of the visible-ends shortcut.
TEST(Text, trimsOnlyTheEndsThatAreWhiteSpace) {
    // White space between visible characters stays. DEL and invalid bytes are not white space, so
    // they stay at the ends too and protect the spaces next to them.
    const std::pair<const char*, const char*> cases[] = {
        {"a \u00A0\n b", "a \u00A0\n b"},
        {"~", "~"},
        {"a\n", "a"},
        {"\u00A0a", "a"},
        {"a\x7F", "a\x7F"},
        {"\xff a \xfe", "\xff a \xfe"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Text::trimmed(text), expected) << text;
}

TEST(Text, readsInvalidUTF8WithoutThrowing) {
    const std::string bad = "a\xff\xfe" "b";
    EXPECT_FALSE(Text::isValidUTF8(bad));
    EXPECT_EQ(Text::trimmed(bad), bad);
    // Each invalid byte counts as one character: a, two bad bytes and b make four.
    EXPECT_EQ(Text::graphemeCount(bad), 4u);
    // U+FFFD is itself valid text; finding it does not mean the input was broken.
    EXPECT_TRUE(Text::isValidUTF8("\xEF\xBF\xBD ok"));
}

TEST(PathString, followsThePlatformsPathRules) {
    struct Case { const char* path; const char* last; const char* parent; };
    // A trailing slash does not count as an empty last component. The root is its own name and its
    // own parent, and a bare name has an empty parent.
    const Case cases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff", "/tmp"},
        {"/tmp/lock/", "lock", "/tmp"},
        {"/tmp", "tmp", "/"},
        {"/", "/", "/"},
        {"scratch", "scratch", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathString::lastPathComponent(c.path), c.last) << c.path;
        EXPECT_EQ(PathString::deletingLastPathComponent(c.path), c.parent) << c.path;
    }
    // Appending only joins the texts and leaves the two dots in place; standardized below is what
    // resolves them.
    EXPECT_EQ(PathString::appendingPathComponent("/work/feat", "../main/.git"), "/work/feat/../main/.git");
    // The root already ends in a slash, so no second one is added.
    EXPECT_EQ(PathString::appendingPathComponent("/", "a"), "/a");
}

TEST(PathString, standardisesLexically) {
    EXPECT_EQ(PathString::standardized("/Users/me/./code//app/", "/Users/me"), "/Users/me/code/app");
    // The second argument is the home folder that a leading tilde stands for.
    EXPECT_EQ(PathString::standardized("~/code", "/Users/me"), "/Users/me/code");
    EXPECT_EQ(PathString::standardized("/work/feat/../main/.git/worktrees/feat", "/h"), "/work/main/.git/worktrees/feat");
    // There is nothing above the root, so the two dots vanish.
    EXPECT_EQ(PathString::standardized("/..", "/h"), "/");
    // A relative path may lead out of its start: the first pair of dots cancels a, the second has
    // nothing to cancel and stays.
    EXPECT_EQ(PathString::standardized("a/../../b", "/h"), "../b");
    EXPECT_EQ(PathString::standardized("/", "/h"), "/");
}

// Paths on both sides of the already-standard shortcut.
TEST(PathString, keepsOnlyAStandardPathAsItIs) {
    // Dots are special only as a whole component, so .hidden, ..b and c. stay. A tilde becomes the
    // home folder alone or before a slash, but ~user is left as it is. Empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/dev/work/app-3", "/home/dev/work/app-3"},
        {"code/app", "code/app"},
        {"/a/.hidden/..b/c.", "/a/.hidden/..b/c."},
        {"~user/x", "~user/x"},
        {"~", "/h"},
        {"", ""},
        {"/a/b/", "/a/b"},
        {"/a/b/.", "/a/b"},
        {"a/b/..", "a"},
        {"..", ".."},
        {"./a", "a"},
        {"//a", "/a"},
        {"/a//b", "/a/b"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(PathString::standardized(path, "/h"), expected) << path;
    }
}

TEST(ISO8601, writesWholeSecondsAndReadsOnlyThatForm) {
    const auto t = timePointFromSecondsSince1970(1738314300.75);
    // The .75 is cut off, not rounded up to the next second.
    EXPECT_EQ(ISO8601::format(t), "2025-01-31T09:05:00Z");
    EXPECT_EQ(ISO8601::parse("2025-01-31T09:05:00Z"), timePointFromSecondsSince1970(1738314300));
    // Refused are a fraction, a day that February does not have, and a space in place of the T.
    EXPECT_FALSE(ISO8601::parse("2025-01-31T09:05:00.5Z"));
    EXPECT_FALSE(ISO8601::parse("2025-02-30T09:05:00Z"));
    EXPECT_FALSE(ISO8601::parse("2025-01-31 09:05:00Z"));
}

TEST(ISO8601, theMillisecondFormRoundsDownAndKeepsTheEdges) {
    // The 999 microseconds after .123 are dropped, as rounding up would name a later time.
    EXPECT_EQ(ISO8601::formatWithMilliseconds(TimePoint(std::chrono::microseconds(1'738'314'300'123'999))),
              "2025-01-31T09:05:00.123Z");
    EXPECT_EQ(ISO8601::formatWithMilliseconds(timePointFromSecondsSince1970(1738314300)), "2025-01-31T09:05:00.000Z");
    // Before 1970 the fraction still counts forward from the whole second below.
    EXPECT_EQ(ISO8601::formatWithMilliseconds(TimePoint(std::chrono::microseconds(-1))), "1969-12-31T23:59:59.999Z");
    // TimePoint reaches some 292,000 years either way, far more than four digits can write, so its
    // ends are clamped to the first and last moment of years 0000 and 9999.
    EXPECT_EQ(ISO8601::formatWithMilliseconds(TimePoint::max()), "9999-12-31T23:59:59.999Z");
    EXPECT_EQ(ISO8601::formatWithMilliseconds(TimePoint::min()), "0000-01-01T00:00:00.000Z");
}

TEST(ISO8601, datesOfEveryFourDigitYearAreHeldExactly) {
    struct Case {
        const char* text;
        std::int64_t seconds;
        TimePoint expected;
    };
    // The second and third dates lie just beyond what a signed 64-bit count of nanoseconds can
    // hold, about 9,223,372,036.85 seconds either side of 1970. They would overflow if any step
    // went through nanoseconds.
    const Case cases[] = {
        {"9999-12-31T23:59:59Z", 253'402'300'799, TimePoint(std::chrono::seconds(253'402'300'799))},
        {"2262-04-11T23:47:17Z", 9'223'372'037, TimePoint(std::chrono::seconds(9'223'372'037))},
        {"1677-09-21T00:12:43Z", -9'223'372'037, TimePoint(std::chrono::seconds(-9'223'372'037))},
        {"0001-01-01T00:00:00Z", -62'135'596'800, TimePoint(std::chrono::seconds(-62'135'596'800))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ISO8601::parseSecondsSince1970(c.text), c.seconds) << c.text;
        EXPECT_EQ(ISO8601::parse(c.text), c.expected) << c.text;
    }
    // Every date four digits can write reads back as itself; beyond them the nearest one is written.
    for (const char* text : {"9999-12-31T23:59:59Z", "0001-01-01T00:00:00Z", "0000-01-01T00:00:00Z"}) {
        EXPECT_EQ(ISO8601::format(*ISO8601::parse(text)), text);
    }
    // The distant past is the start of year 1, so it can be written and read back without loss.
    EXPECT_EQ(ISO8601::parse("0001-01-01T00:00:00Z"), distantPast());
    EXPECT_EQ(ISO8601::format(TimePoint::max()), "9999-12-31T23:59:59Z");
    EXPECT_EQ(ISO8601::format(TimePoint::min()), "0000-01-01T00:00:00Z");
}

TEST(Time, theTypesEndsConvertWithoutOverflow) {
    // TimePoint counts microseconds in 64 bits, so its lowest value is -2^63 microseconds.
    EXPECT_DOUBLE_EQ(secondsSince1970(TimePoint::min()), -9'223'372'036'854.775808);
    EXPECT_DOUBLE_EQ(secondsSince1970(TimePoint::max()), 9'223'372'036'854.775807);
    // The split rounds the seconds down so that the nanoseconds are never negative: -...854.775808
    // becomes -...855 plus 0.224192.
    EXPECT_EQ(splitSinceEpoch(TimePoint::min()).seconds, -9'223'372'036'855);
    EXPECT_EQ(splitSinceEpoch(TimePoint::min()).nanoseconds, 224'192'000);
    // The span is twice what the type can hold, so the subtraction cannot be done in the type
    // itself.
    EXPECT_DOUBLE_EQ(secondsBetween(TimePoint::min(), TimePoint::max()), 2 * 9'223'372'036'854.775807);
    EXPECT_EQ(saturatingTimePoint(-9'223'372'036'855, 224'192'000), TimePoint::min());
    // One nanosecond below the lowest value saturates instead of wrapping round; 1000 nanoseconds
    // above it, in the next line, is one step up.
    EXPECT_EQ(saturatingTimePoint(-9'223'372'036'855, 224'191'999), TimePoint::min());
    EXPECT_EQ(saturatingTimePoint(-9'223'372'036'855, 224'193'000), TimePoint::min() + std::chrono::microseconds(1));
    EXPECT_EQ(saturatingTimePoint(9'223'372'036'854, 775'808'000), TimePoint::max());
    // Nanoseconds round down to the microsecond, on either side of 1970.
    EXPECT_EQ(saturatingTimePoint(1, 5'999), TimePoint(std::chrono::microseconds(1'000'005)));
    // -1,000,000 + 5.999 is -999,994.001 microseconds, and rounding down gives -999,995. Cutting
    // towards zero would give -999,994.
    EXPECT_EQ(saturatingTimePoint(-1, 5'999), TimePoint(std::chrono::microseconds(-999'995)));
    EXPECT_EQ(saturatingTimePoint(0, -1), TimePoint(std::chrono::microseconds(-1)));
}

TEST(Time, givesTheNearestSecondsForSubSecondTimes) {
    const TimePoint t{std::chrono::seconds(1738314300) + std::chrono::milliseconds(250)};
    // A quarter of a second has an exact binary form, so plain equality is right here.
    EXPECT_EQ(secondsSince1970(t), 1738314300.25);
}

TEST(UUID, isRandomAndRoundTrips) {
    const UUID a = UUID::random(), b = UUID::random();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.uuidString().size(), 36u);
    EXPECT_EQ(UUID::fromString(a.uuidString()), a);
    // Index 14 follows eight digits, a dash, four digits and a dash. It holds the version, which
    // is 4 for random UUIDs.
    EXPECT_EQ(a.uuidString()[14], '4');
    EXPECT_FALSE(UUID::fromString("not-a-uuid"));
}

TEST(JSONReading, refusesBadInputWithoutThrowing) {
    EXPECT_FALSE(JSONReading::parse(""));
    EXPECT_FALSE(JSONReading::parse("{\"a\": \"\xff\"}"));
    // Well formed but nested too deeply: a depth limit refuses it, while the 100 levels below
    // still pass.
    EXPECT_FALSE(JSONReading::parse(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_TRUE(JSONReading::parse(std::string(100, '[') + std::string(100, ']')));
    const auto object = JSONReading::parse(R"({"s":"x","b":true,"i":3,"d":"2025-01-31T09:05:00Z"})");
    ASSERT_TRUE(object);
    EXPECT_EQ(JSONReading::string(*object, "s"), "x");
    // The typed getters do not convert, so true is neither text nor a number.
    EXPECT_FALSE(JSONReading::string(*object, "b"));
    EXPECT_EQ(JSONReading::boolean(*object, "b"), true);
    EXPECT_FALSE(JSONReading::integer(*object, "b"));
    EXPECT_EQ(JSONReading::integer(*object, "i"), 3);
    // 2^64 - 1 does not fit a signed 64-bit integer and is refused rather than wrapped.
    EXPECT_FALSE(JSONReading::integer(*JSONReading::parse(R"({"u":18446744073709551615})"), "u"));
    EXPECT_TRUE(JSONReading::date(*object, "d"));
}

TEST(JSONReading, whiteSpaceBetweenTokensSeparatesThemWhateverItsLength) {
    struct Case {
        std::string text;
        std::optional<JSON> value;
    };
    // A million spaces between tokens change nothing, and spaces inside a string are kept. White
    // space must still separate, so [1  2] cannot become [12], nor can tr ue become true. In the
    // last row the backslash is itself escaped, so the quote after it closes the string.
    const std::vector<Case> cases = {
        {"[" + std::string(1 << 20, ' ') + "]", JSON::array()},
        {" \t\r\n{ \"a b\" :\n [ \"  x\\\"  y \" , 1 ] }  ", JSON{{"a b", {"  x\"  y ", 1}}}},
        {"[1  2]", std::nullopt},
        {"[tr ue]", std::nullopt},
        {"\"a\\\\\"  ", JSON("a\\")},
    };
    for (const Case& c : cases) {
        // Cut short, so that a failure does not print the megabyte of spaces.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(JSONReading::parse(c.text), c.value);
    }
}

TEST(JSONReading, leniencyReadsLoneSurrogatesAsTheReplacementCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> value;  // of "s"; none when even the lenient reader refuses
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // The raw literals hand the escapes to the reader as written. A high half counts only with a
    // low half right behind it, so of two high halves the first is replaced and the second forms
    // the pair. Only surrogates are forgiven: an unclosed string and an escape without hex digits
    // are still refused.
    const Case cases[] = {
        {"a lone high half", R"({"s":"cut \ud83d"})", "cut " + replacement},
        {"a lone low half", R"({"s":"\uDE00 tail"})", replacement + " tail"},
        {"a high half before another escape", R"({"s":"\ud83d\u0041"})", replacement + "A"},
        {"two high halves", R"({"s":"\ud83d\ud83d\ude00"})", replacement + "\xF0\x9F\x98\x80"},
        {"a whole pair stays", R"({"s":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
        {"an escaped backslash is no escape", R"({"s":"\\ud83d"})", "\\ud83d"},
        {"a key", R"({"\ud83d":1,"s":"x"})", "x"},
        {"a quote inside the string", R"({"s":"say \"\ud83d\""})", "say \"" + replacement + "\""},
        {"broken JSON stays refused", R"({"s":"\ud83d)", std::nullopt},
        {"a bad escape stays refused", R"({"s":"\uZZZZ"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<JSON> lenient = JSONReading::parseLenient(c.text);
        EXPECT_EQ(lenient.has_value(), c.value.has_value()) << c.name;
        // Both must be there before either is read; a mismatch has already been reported above.
        if (lenient && c.value) {
            EXPECT_EQ(JSONReading::string(*lenient, "s"), c.value) << c.name;
        }
    }
    // The exact reader, for other programs' files, still refuses them.
    EXPECT_FALSE(JSONReading::parse(R"({"s":"cut \ud83d"})"));
}

namespace torvel {
namespace {

TEST(Time, spansFromTheDistantPastArePositiveAndHuge) {
    // A moment in late 2025, some two thousand years after the distant past, so the hundred-year
    // bound below leaves ample room.
    const TimePoint now = timePointFromSecondsSince1970(1'767'000'000);
    EXPECT_GT(secondsBetween(distantPast(), now), 100.0 * 365 * 86400);
    EXPECT_LT(secondsBetween(now, distantPast()), 0);
    EXPECT_LT(distantPast(), timePointFromSecondsSince1970(-5'000'000'000.0));
    // The tolerance is finer than one microsecond, the step of the type, so the sum must land on
    // exactly 350,000 microseconds even though 0.35 has no exact binary form.
    EXPECT_NEAR(secondsBetween(now, addingSeconds(now, 0.35)), 0.35, 1e-8);
}

} // namespace
} // namespace torvel
