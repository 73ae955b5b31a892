/*
 * Checks the short text that shows how much of two rate windows is used or left, and the small
 * JSON file that chooses its labels and wording. The first test runs pairs of windows through
 * compose at one fixed moment. The second runs raw text through Display::parse, and the third
 * encodes displays and parses one back. The tests share the `remaining` display, so changing its
 * labels or wording breaks expected strings in all three.
 */
#include "TorvelCore/AccountUsage/Bridge/StatusLineUsageLine.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::StatusLineUsageLine;

namespace {

// Fixed instead of read from the clock, so that whether a window has lapsed depends only on its
// reset time.
const TimePoint now = TimePoint(std::chrono::seconds(1'700'000'000));

// The same 300-minute length serves in the weekly slot too: compose takes the label from the slot,
// so `{live(42), live(7)}` still ends in "7d 7%".
std::optional<RateWindow> live(std::int64_t used) {
    return RateWindow{used, now + std::chrono::seconds(3600), 300};
}

// The reset equals `now` exactly, which pins the boundary: a window whose reset is the current
// moment already counts as over.
std::optional<RateWindow> lapsed(std::int64_t used) { return RateWindow{used, now, 300}; }

// `%@` marks where the percentage goes, percent sign included: 42 used becomes "58%" and then "58%
// left".
const Display remaining{UsageDisplayValue::remaining, "5h", "7d", "%@ left"};

} // namespace

TEST(StatusLineUsageLine, composesTheLiveWindowsInTheDisplaysFrame) {
    struct Case {
        const char* name;
        RateWindows windows;
        Display display;
        std::optional<std::string> expected;
    };
    // What is left is 100 minus the used value, held within 0 to 100, so -5 gives 100% and 120
    // gives 0%; a used value such as 130 is printed as it is. A five-hour window that is lapsed or
    // missing counts as 0 used while the week is live, but a lapsed week is left out. With neither
    // live there is no line at all.
    const Case cases[] = {
        {"fallback, both live", {live(42), live(7)}, Display::fallback(), "5h 42% \u00B7 7d 7%"},
        {"used frame is not clamped", {live(130), std::nullopt}, Display::fallback(), "5h 130%"},
        {"remaining", {live(42), live(0)}, remaining, "5h 58% left \u00B7 7d 100% left"},
        {"remaining, over and under the bounds", {live(-5), live(120)}, remaining, "5h 100% left \u00B7 7d 0% left"},
        {"remaining at exactly 100", {live(100), std::nullopt}, remaining, "5h 0% left"},
        {"lapsed five-hour beside a live week, used", {lapsed(90), live(7)}, Display::fallback(), "5h 0% \u00B7 7d 7%"},
        {"missing five-hour beside a live week, left", {std::nullopt, live(7)}, remaining, "5h 100% left \u00B7 7d 93% left"},
        {"lapsed week", {live(42), lapsed(7)}, Display::fallback(), "5h 42%"},
        {"both lapsed", {lapsed(42), lapsed(7)}, Display::fallback(), std::nullopt},
        {"both missing", {}, Display::fallback(), std::nullopt},
        {"own labels and wording",
         {live(25), live(50)},
         Display{UsageDisplayValue::remaining, "Fünf", "Woche", "noch %@"},
         "Fünf noch 75% \u00B7 Woche noch 50%"},
        {"wording ignored in the used frame", {live(25), std::nullopt}, Display{UsageDisplayValue::used, "a", "b", "x %@ y"}, "a 25%"},
    };
    for (const Case& c : cases) EXPECT_EQ(compose(c.windows, now, c.display), c.expected) << c.name;
}

TEST(StatusLineUsageLine, parseAcceptsOnlyAWellFormedDisplayFile) {
    struct Case {
        std::string text;
        std::optional<Display> expected;
    };
    // Two characters plus 38 make 40, the longest wording accepted; the row that appends one more
    // `x` reaches 41 and is refused.
    const std::string longFormat = "%@" + std::string(38, 'x');
    // Labels must hold 1 to 24 characters, and the wording exactly one `%@` with no other percent
    // sign, not even an escaped one. The frame is matched by case, and "left" is the file's word
    // for `remaining`. Extra keys and a missing or different schema do no harm.
    const Case cases[] = {
        {R"({"schema":1,"frame":"left","five":"5h","week":"7d","leftFormat":"%@ left","extra":[1]})", remaining},
        {R"({"frame":"used","five":"5h","week":"7d","leftFormat":"%@ left"})", Display::fallback()},
        {R"({"schema":7,"frame":"used","five":"5h","week":"7d","leftFormat":"%@ left"})", Display::fallback()},
        {R"({"frame":"used","five":"5h","week":")" + std::string(24, 'w') + R"(","leftFormat":")" + longFormat + R"("})",
         Display{UsageDisplayValue::used, "5h", std::string(24, 'w'), longFormat}},
        // Characters, not bytes: 24 accented letters are accepted.
        {R"({"frame":"used","five":")" + [] { std::string s; for (int i = 0; i < 24; ++i) s += "e\u0301"; return s; }() +
             R"(","week":"7d","leftFormat":"%@"})",
         Display{UsageDisplayValue::used, [] { std::string s; for (int i = 0; i < 24; ++i) s += "e\u0301"; return s; }(), "7d", "%@"}},
        {R"({"frame":"used","five":"5h","week":")" + std::string(25, 'w') + R"(","leftFormat":"%@"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":"7d","leftFormat":")" + longFormat + R"(x"})", std::nullopt},
        {R"({"frame":"Left","five":"5h","week":"7d","leftFormat":"%@ left"})", std::nullopt},
        {R"({"frame":"remaining","five":"5h","week":"7d","leftFormat":"%@ left"})", std::nullopt},
        {R"({"frame":1,"five":"5h","week":"7d","leftFormat":"%@ left"})", std::nullopt},
        {R"({"frame":"used","five":"","week":"7d","leftFormat":"%@ left"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":"7d"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":7,"leftFormat":"%@ left"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":"7d","leftFormat":"%@ of %@"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":"7d","leftFormat":"%@ left, 100%%"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":"7d","leftFormat":"%@ left %d"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":"7d","leftFormat":"%1$@ left"})", std::nullopt},
        {R"({"frame":"used","five":"5h","week":"7d","leftFormat":"left"})", std::nullopt},
        {R"(["used"])", std::nullopt},
        {"{", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Display::parse(bytesOf(c.text)), c.expected) << c.text;

    // The size limit holds even for valid JSON.
    const std::string valid = R"({"frame":"used","five":"5h","week":"7d","leftFormat":"%@ left","pad":")";
    // The 2 taken off leaves room for the closing quote and brace, so the total is 4096 bytes
    // whatever the length of `valid`.
    const std::string at4096 = valid + std::string(4096 - valid.size() - 2, ' ') + "\"}";
    ASSERT_EQ(at4096.size(), 4096u);
    EXPECT_TRUE(Display::parse(bytesOf(at4096)));
    // One space more makes 4097 bytes. The text is still well-formed and its `pad` key is ignored,
    // so only the size can cause the refusal.
    EXPECT_FALSE(Display::parse(bytesOf(valid + std::string(4096 - valid.size() - 1, ' ') + "\"}")));
}

TEST(StatusLineUsageLine, encodedIsTheCompactSortedFileThatParseReadsBack) {
    EXPECT_EQ(std::string(asStringView(remaining.encoded())),
              R"({"five":"5h","frame":"left","leftFormat":"%@ left","schema":1,"week":"7d"})");
    EXPECT_EQ(std::string(asStringView(Display::fallback().encoded())),
              R"({"five":"5h","frame":"used","leftFormat":"%@ left","schema":1,"week":"7d"})");
    // The quotes and the accented letter check that escaping and UTF-8 survive the round trip.
    const Display own{UsageDisplayValue::remaining, "Fünf \"h\"", "Woche", "noch %@"};
    EXPECT_EQ(Display::parse(own.encoded()), own);
    // A lone 0xff byte is not valid UTF-8, so there is nothing to write and the result is empty.
    EXPECT_TRUE((Display{UsageDisplayValue::used, "\xff", "w", "%@"}.encoded().empty()));
    EXPECT_EQ(displayFilePath("/home/a"), "/home/a/.torvel/statusline-display.json");
}
