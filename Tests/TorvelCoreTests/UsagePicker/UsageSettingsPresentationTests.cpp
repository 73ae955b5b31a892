/*
 * Checks what the settings page shows for one account: its limit windows, the age of the reading,
 * the sign-in and checks-off notes and the token counts. The helpers build a meter from two
 * optional windows and an age, then present it at a fixed moment with English texts in UTC, so
 * results depend neither on the clock nor on the machine's time zone. Tests set further flags on
 * the meter before presenting it.
 */
#include "TorvelCore/UsagePicker/UsageSettingsPresentation.h"

#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;

const TimePoint now = TimePoint{} + 1'800'000'000s;
const EnglishPanelStrings strings;

UsageTimeContext utc() {
    UsageTimeContext context;
    context.timeZone = "UTC";
    return context;
}

// The window's time lies one hour after the fixed moment, whatever its length in minutes.
std::optional<RateWindow> window(std::int64_t used, std::int64_t minutes) {
    return RateWindow{used, now + 3600s, minutes};
}

AccountMeter meter(std::optional<RateWindow> fiveHour, std::optional<RateWindow> week,
                   std::optional<std::chrono::seconds> age = 60s) {
    AccountMeter m;
    m.accountKey = "uuid-ann";
    m.email = "ann@x.io";
    m.environmentDirs = {"/home/u/.claude"};
    // Passing no age leaves the fetch time unset, which stands for an account that was never read.
    if (age) m.fetchedAt = now - *age;
    m.windows = RateWindows{fiveHour, week};
    return m;
}

UsageSettingsPresentation present(const AccountMeter& m, UsageDisplayValue frame = UsageDisplayValue::remaining) {
    return UsageSettingsPresentation::make(m, now, strings, utc(), frame);
}

std::vector<UsageWindowKind> kinds(const UsageSettingsPresentation& presentation) {
    std::vector<UsageWindowKind> result;
    for (const UsageWindowDisplay& w : presentation.windows) result.push_back(w.kind);
    return result;
}

// A window without data is dropped rather than shown empty. The figure depends on the frame: 42
// used is "58% left" (100 - 42) in one and "42%" in the other.
TEST(UsageSettingsPresentation, keepsOnlyTheWindowsWithAFigureFiveHourFirst) {
    using Kinds = std::vector<UsageWindowKind>;
    const struct {
        const char* name;
        AccountMeter meter;
        Kinds kinds;
    } cases[] = {
        {"both", meter(window(42, 300), window(7, 10080)), {UsageWindowKind::fiveHour, UsageWindowKind::week}},
        {"weekly only", meter(std::nullopt, window(7, 10080)), {UsageWindowKind::week}},
        {"neither", meter(std::nullopt, std::nullopt), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(kinds(present(c.meter)), c.kinds) << c.name;

    const AccountMeter both = meter(window(42, 300), window(7, 10080));
    EXPECT_EQ(present(both, UsageDisplayValue::remaining).windows[0].compactText, "58% left");
    EXPECT_EQ(present(both, UsageDisplayValue::used).windows[0].compactText, "42%")
        << "\"Show used instead of left\" redraws the figures";
}

// The limit itself is still quiet: 600 s gives no note, 601 s does. The age is cut to whole units,
// so 601 s reads as 10 m and 48 h as 2 d. Without a reading there is no age to tell.
TEST(UsageSettingsPresentation, notesTheAgeOnlyPastTenMinutes) {
    const struct {
        const char* name;
        std::optional<std::chrono::seconds> age;
        std::optional<std::string> caption;
    } cases[] = {
        {"600 s", 600s, std::nullopt},
        {"601 s", 601s, "Read 10 m ago — refreshes while a session for this account is active."},
        {"two days", 48h, "Read 2 d ago — refreshes while a session for this account is active."},
        {"no reading", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(present(meter(window(1, 300), std::nullopt, c.age)).ageCaption, c.caption) << c.name;
    }
}

TEST(UsageSettingsPresentation, carriesTheSignInAndChecksOffNotesAndTheTokenSwitch) {
    // Both conditions hold for this meter, so the test shows which note wins.
    AccountMeter nowhere = meter(std::nullopt, std::nullopt, std::nullopt);
    nowhere.signedInNowhere = true;
    nowhere.usageChecksOff = true;
    const UsageSettingsPresentation unsigned_ = present(nowhere);
    EXPECT_EQ(unsigned_.signInCaption, "Not signed in on this computer");
    EXPECT_EQ(unsigned_.checksOffCaption, std::nullopt) << "the sign-in note stands alone";

    // This account is signed in, so the checks-off note may appear. Its reading is 700 s old, past
    // the ten-minute limit, and the note appears all the same.
    AccountMeter checksOff = meter(window(1, 300), std::nullopt, 700s);
    checksOff.usageChecksOff = true;
    checksOff.tokensCounted = true;
    const UsageSettingsPresentation old = present(checksOff);
    EXPECT_EQ(old.signInCaption, std::nullopt);
    EXPECT_EQ(old.checksOffCaption, "Usage checks off in this folder");
    EXPECT_TRUE(old.showsTokens);
    // Token counts are shown only if the meter says they are counted, and that is off unless set.
    EXPECT_FALSE(unsigned_.showsTokens);
}

// Counts below a thousand stay as they are, and a zero decimal is left out: 1500 becomes 1.5K but
// 2000 becomes 2K. Each side picks its own unit, as in "999 / 2.5M".
TEST(UsageSettingsPresentation, shortensTokenCountsInAndOut) {
    const struct {
        std::int64_t in, out;
        std::string text;
    } cases[] = {{0, 0, "0 / 0"}, {1500, 2000, "1.5K / 2K"}, {999, 2'500'000, "999 / 2.5M"}};
    for (const auto& c : cases) {
        ClaudeUsageTotals totals;
        totals.inputTokens = c.in;
        totals.outputTokens = c.out;
        EXPECT_EQ(UsageSettingsPresentation::tokenText(totals), c.text);
    }
}

} // namespace
} // namespace torvel
