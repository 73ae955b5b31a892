/*
 * Checks how an account meter is turned into the texts, fills, hues and notes shown for it. The
 * helpers build a meter with a reading one minute old and pass it to AccountMeterDisplay::make
 * with a fixed time, English strings and UTC, so expected labels can be written out literally. Two
 * things drive most results: the stored windows measured against now, and fetchedAt, whose absence
 * can withhold the figures and whose age decides staleness. The tests change one of these at a
 * time and then cover notes, spoken text and names.
 */
#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace torvel {
namespace {

using namespace std::chrono_literals;

// 2027-01-15 08:00 UTC, a Friday. A reset in 3600 s therefore reads "today, 09:00" and one in
// 86400 s "Sat, Jan 16, 08:00".
const TimePoint now = TimePoint{} + 1'800'000'000s;
const EnglishPanelStrings strings;

UsageTimeContext utc() {
    UsageTimeContext context;
    context.timeZone = "UTC";
    return context;
}

// resetsIn is relative to now: zero or a negative value makes a window whose reset has already
// come.
std::optional<RateWindow> window(std::int64_t used, std::chrono::seconds resetsIn, std::int64_t minutes) {
    return RateWindow{used, now + resetsIn, minutes};
}

// The reading is 60 s old, well within the fresh range. A Codex meter gets no email, so tests that
// check an address use the Claude default.
AccountMeter meter(std::optional<RateWindow> fiveHour, std::optional<RateWindow> week,
                   MeterProvider provider = MeterProvider::claude) {
    AccountMeter m;
    m.accountKey = provider == MeterProvider::codex ? "codex-account:c1" : "uuid-ann";
    if (provider == MeterProvider::claude) m.email = "ann@x.io";
    m.provider = provider;
    m.environmentDirs = {provider == MeterProvider::codex ? "/home/u/.codex" : "/home/u/.claude"};
    m.fetchedAt = now - 60s;
    m.windows = RateWindows{fiveHour, week};
    return m;
}

// Withholding is on by default, but it takes effect just for a meter without fetchedAt.
AccountMeterDisplay display(const AccountMeter& m, UsageDisplayValue frame = UsageDisplayValue::used,
                            bool withholds = true, bool awaiting = false) {
    return AccountMeterDisplay::make(m, now, strings, frame, withholds, awaiting, utc());
}

constexpr auto used = UsageDisplayValue::used;
constexpr auto left = UsageDisplayValue::remaining;

TEST(AccountMeterDisplay, figuresComeFromTheWindowsAsShown) {
    // The same windows are given to both providers: a missing five-hour window reads "No 5-hour
    // limit" for Codex and "No reading" for Claude. With fiveHourIdle set, Codex shows an idle 0%
    // instead.
    AccountMeter codexWeekOnly = meter(std::nullopt, window(7, 86400s, 10080), MeterProvider::codex);
    AccountMeter codexIdle = codexWeekOnly;
    codexIdle.fiveHourIdle = true;
    AccountMeter claudeWeekOnly = meter(std::nullopt, window(7, 86400s, 10080));
    // Keeps its stored windows but loses the reading time, so the withheld and awaiting rows must
    // hide figures that do exist.
    AccountMeter unread = meter(window(40, 3600s, 300), window(7, 86400s, 10080));
    unread.fetchedAt.reset();
    // A window that resets exactly now already counts as reset. Beside a weekly window it shows as
    // idle, 0% used or 100% left, even if that week has lapsed too. On its own, the same five-hour
    // window yields no figure.
    const struct {
        const char* name;
        AccountMeter meter;
        UsageDisplayValue frame;
        bool awaiting;
        std::string fiveText, weekText;
        std::optional<double> fiveFill;
        std::string fiveReset, weekReset;
        bool fiveIdle, weekIdle;
    } cases[] = {
        {"both live", meter(window(42, 3600s, 300), window(7, 86400s, 10080)), used, false, "42%", "7%", 0.42,
         "Resets today, 09:00", "Resets Sat, Jan 16, 08:00", false, false},
        {"both live, framed as left", meter(window(42, 3600s, 300), window(7, 86400s, 10080)), left, false, "58%", "93%",
         0.58, "Resets today, 09:00", "Resets Sat, Jan 16, 08:00", false, false},
        {"five hours reset beside a live week", meter(window(88, 0s, 300), window(7, 86400s, 10080)), used, false, "0%",
         "7%", 0.0, "Not used since reset", "Resets Sat, Jan 16, 08:00", true, false},
        {"the same framed as left", meter(window(88, -60s, 300), window(7, 86400s, 10080)), left, false, "100%", "93%",
         1.0, "Not used since reset", "Resets Sat, Jan 16, 08:00", true, false},
        {"a lapsed week", meter(window(88, -60s, 300), window(60, -1s, 10080)), used, false, "0%", "0%", 0.0,
         "Not used since reset", "Not used since reset", true, true},
        {"Codex with only a weekly window", codexWeekOnly, used, false, "—", "7%", std::nullopt, "No 5-hour limit",
         "Resets Sat, Jan 16, 08:00", false, false},
        {"the same Codex meter idle", codexIdle, used, false, "0%", "7%", 0.0, "Not used since reset",
         "Resets Sat, Jan 16, 08:00", true, false},
        {"Claude with only a weekly window", claudeWeekOnly, used, false, "—", "7%", std::nullopt, "No reading",
         "Resets Sat, Jan 16, 08:00", false, false},
        {"a lone five-hour window resetting now", meter(window(55, 0s, 300), std::nullopt), used, false, "—", "—",
         std::nullopt, "No reading", "No reading", false, false},
        {"no windows", meter(std::nullopt, std::nullopt), used, false, "—", "—", std::nullopt, "No reading",
         "No reading", false, false},
        {"withheld", unread, used, false, "—", "—", std::nullopt, "No reading", "No reading", false, false},
        {"awaiting", unread, left, true, "—", "—", std::nullopt, "", "", false, false},
    };
    for (const auto& c : cases) {
        const AccountMeterDisplay shown = display(c.meter, c.frame, true, c.awaiting);
        EXPECT_EQ(shown.fiveHourText, c.fiveText) << c.name;
        EXPECT_EQ(shown.sevenDayText, c.weekText) << c.name;
        // The fill follows the framing as the text does: 42% used fills 0.42, and the same window
        // framed as left fills 0.58.
        EXPECT_EQ(shown.fiveHourFill, c.fiveFill) << c.name;
        // The weekly fill is checked for presence alone: it must be missing exactly when the text
        // is a dash.
        EXPECT_EQ(shown.sevenDayFill.has_value(), c.weekText != "—") << c.name;
        EXPECT_EQ(shown.fiveHourWindow.resetLabel, c.fiveReset) << c.name;
        EXPECT_EQ(shown.weekWindow.resetLabel, c.weekReset) << c.name;
        EXPECT_EQ(shown.fiveHourWindow.isIdle, c.fiveIdle) << c.name;
        EXPECT_EQ(shown.weekWindow.isIdle, c.weekIdle) << c.name;
        // Hue and hot flag exist both on the display and on its five-hour window, and the two
        // copies must agree.
        EXPECT_EQ(shown.fiveHourHue, shown.fiveHourWindow.hue) << c.name;
        EXPECT_EQ(shown.fiveHourHot, shown.fiveHourWindow.isHot) << c.name;
    }
}

TEST(AccountMeterDisplay, withholdingReplacesTheStoredWindowsButNotTheTooltip) {
    AccountMeter unread = meter(window(95, 3600s, 300), window(7, 86400s, 10080));
    unread.fetchedAt.reset();
    const AccountMeterDisplay withheld = display(unread);
    EXPECT_TRUE(withheld.isWithheld);
    EXPECT_FALSE(withheld.isAwaiting);
    EXPECT_FALSE(withheld.fiveHourHot) << "the hot flag comes from the withheld display";
    EXPECT_EQ(withheld.fiveHourWindow,
              UsageWindowDisplay::withheld(UsageWindowKind::fiveHour, false, strings, false, used));
    // The tooltip still gives the stored 95%, while the spoken text follows the withheld figures
    // and says there is no valid reading.
    EXPECT_NE(withheld.tooltip.find("5-hour limit: 95% used · high."), std::string::npos) << withheld.tooltip;
    EXPECT_NE(withheld.spoken.find("5-hour limit: no valid reading."), std::string::npos) << withheld.spoken;

    const AccountMeterDisplay awaiting = display(unread, left, true, true);
    EXPECT_TRUE(awaiting.isAwaiting);
    EXPECT_EQ(awaiting.fiveHourWindow.percentageText, "");
    EXPECT_EQ(awaiting.weekWindow.spoken, "Weekly limit: reading…");
    // The remaining framing is kept even though no figure is shown yet.
    EXPECT_TRUE(awaiting.weekWindow.framesRemaining);

    // Without the ask to withhold, or with a reading, the figures stand.
    EXPECT_EQ(display(unread, used, false).fiveHourText, "95%");
    EXPECT_FALSE(display(unread, used, false).isWithheld);
    // This meter has a reading, so asking to withhold and to await changes nothing.
    EXPECT_EQ(display(meter(window(95, 3600s, 300), std::nullopt), used, true, true).fiveHourText, "95%");
}

TEST(AccountMeterDisplay, freshnessSetsTheHueOpacityButAnAlertStaysStrong) {
    AccountMeter m = meter(window(95, 3600s, 300), window(10, 86400s, 10080));
    // The limit is inclusive: 600 s is still fresh and 601 s is stale. A missing reading time
    // counts as stale.
    const struct {
        std::optional<std::chrono::seconds> age;
        bool stale;
        double alpha;
    } cases[] = {{600s, false, 0.9}, {601s, true, 0.8}, {std::nullopt, true, 0.8}};
    for (const auto& c : cases) {
        if (c.age) {
            m.fetchedAt = now - *c.age;
        } else {
            m.fetchedAt.reset();
        }
        // Withholding is off so that the row without a reading time keeps its 95% and 10% windows,
        // and with them the hues compared below.
        const AccountMeterDisplay shown = display(m, used, false);
        EXPECT_EQ(shown.isStale, c.stale);
        EXPECT_EQ(shown.hueAlpha, c.alpha);
        // The 95% window keeps the strong 0.9 even when stale, while the calm weekly hue and a
        // missing hue drop to 0.8.
        EXPECT_EQ(shown.hueAlphaFor(shown.fiveHourHue), 0.9) << "red";
        EXPECT_EQ(shown.hueAlphaFor(shown.sevenDayHue), c.alpha) << "calm";
        EXPECT_EQ(shown.hueAlphaFor(std::nullopt), c.alpha);
        // An age is shown only when it is known and stale, so of the three rows just the 601 s one
        // has it.
        EXPECT_EQ(shown.visibleAgeText.has_value(), c.age && c.stale);
    }
}

TEST(AccountMeterDisplay, notesOfAnAccountSignedInNowhereOrWithChecksOff) {
    AccountMeter nowhere = meter(std::nullopt, std::nullopt);
    nowhere.fetchedAt.reset();
    nowhere.signedInNowhere = true;
    nowhere.usageChecksOff = true;
    const AccountMeterDisplay unread = display(nowhere);
    EXPECT_EQ(unread.signInText, strings.usage(UsageCopyKey::um_not_signed_in, {}));
    EXPECT_EQ(unread.checksOffText, std::nullopt) << "the sign-in note wins";
    // Being signed in nowhere is not enough: the same account becomes forgettable below, once it
    // has a reading time.
    EXPECT_FALSE(AccountMeterDisplay::forgettable(nowhere));

    // One second past the fresh limit. With a reading present the sign-in note goes away and the
    // checks-off note takes its place.
    nowhere.fetchedAt = now - 601s;
    const AccountMeterDisplay read = display(nowhere);
    EXPECT_EQ(read.signInText, std::nullopt);
    EXPECT_EQ(read.checksOffText, "Usage checks off in this folder");
    EXPECT_TRUE(AccountMeterDisplay::forgettable(nowhere));
    nowhere.fetchedAt = now - 600s;
    EXPECT_EQ(display(nowhere).checksOffText, std::nullopt) << "a fresh reading needs no note";

    AccountMeter codex = meter(std::nullopt, std::nullopt, MeterProvider::codex);
    codex.signedInNowhere = true;
    codex.usageChecksOff = true;
    codex.fetchedAt.reset();
    // Both flags are set, yet neither note appears for Codex, and a reading does not make the
    // account forgettable either.
    EXPECT_EQ(display(codex).signInText, std::nullopt);
    EXPECT_EQ(display(codex).checksOffText, std::nullopt);
    codex.fetchedAt = now;
    EXPECT_FALSE(AccountMeterDisplay::forgettable(codex));
}

TEST(AccountMeterDisplay, theRowIsSpokenAsNameNotesAndWindows) {
    AccountMeter m = meter(window(42, 3600s, 300), std::nullopt);
    m.tierLabel = "Max";
    m.usageChecksOff = true;
    // At 700 s the reading is stale, which the checks-off note needs in order to be part of the
    // row.
    m.fetchedAt = now - 700s;
    const AccountMeterDisplay shown = display(m);
    EXPECT_EQ(shown.rowSpoken, "ann · Max\nUsage checks off in this folder\n" + shown.fiveHourWindow.spoken +
                                   "\nWeekly limit: no valid reading.");
    EXPECT_TRUE(shown.fiveHourWindow.spoken.starts_with("5-hour limit: 42 percent used")) << shown.fiveHourWindow.spoken;

    // An empty plan leaves the row's name alone, while the details still append the separator.
    m.tierLabel = "";
    const AccountMeterDisplay emptyPlan = display(m);
    EXPECT_TRUE(emptyPlan.rowSpoken.starts_with("ann\n")) << emptyPlan.rowSpoken;
    EXPECT_TRUE(emptyPlan.tooltip.starts_with("ann@x.io · \n")) << emptyPlan.tooltip;
    EXPECT_TRUE(emptyPlan.spoken.starts_with("ann@x.io · \n")) << emptyPlan.spoken;
}

TEST(AccountMeterDisplay, aFormerAccountIsNamedAfterItsFolder) {
    // With no email to show, the name is built from the folder and the rank: ".claude2" gives
    // "Claude 2" and rank 2 gives "former 2". This longer name may wrap, unlike that of an
    // ordinary account.
    AccountMeter former = meter(std::nullopt, std::nullopt);
    former.email.reset();
    former.accountKey = "0123456789abcdef";
    former.signedInNowhere = true;
    former.formerFolder = "/home/u/.claude2";
    former.formerRank = 2;
    const AccountMeterDisplay shown = display(former);
    EXPECT_TRUE(shown.nameWraps);
    EXPECT_EQ(shown.label, "Claude 2 · former 2");
    EXPECT_TRUE(shown.tooltip.starts_with("Claude 2 · former 2\n")) << shown.tooltip;
    EXPECT_FALSE(display(meter(std::nullopt, std::nullopt)).nameWraps);
}

} // namespace
} // namespace torvel
