/*
 * Builds the usage part of the island from accounts, their meters and the user's selection, and
 * checks what the panel would show. The inputs pass through UsageSelection, which picks rows and
 * the main account, then through AccountMeterDisplay, which turns each reading into texts, fills
 * and hues; the presentation gathers both and decides on the picker, the extra lines and the
 * drawer host. The later tests exercise those two steps on their own. Time is handed in, never
 * read from a clock, so ages and limits are exact.
 */
#include "TorvelCore/UsagePanel/IslandUsagePresentation.h"

#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace torvel {
namespace {

using namespace std::chrono_literals;

// A fixed instant; the reset times and reading ages below are offsets from it.
const TimePoint now = TimePoint{} + 1'800'000'000s;

// The window lengths are in minutes: 300 is five hours, 10080 is seven days. The default reading
// is 60 seconds old, well within the ten minutes that count as fresh.
AccountMeter meter(const std::string& email, std::int64_t fiveHourUsed, std::int64_t weekUsed,
                   std::optional<TimePoint> fetchedAt = now - 60s) {
    AccountMeter meter;
    meter.accountKey = "uuid-" + email;
    meter.email = email;
    meter.windows = RateWindows{RateWindow{fiveHourUsed, now + 3600s, 300}, RateWindow{weekUsed, now + 86400s, 10080}};
    meter.fetchedAt = fetchedAt;
    return meter;
}

// Reduces rows to their ids, so that a comparison covers both which rows there are and their
// order.
std::vector<std::string> ids(const std::vector<UsagePanelPresentation::Row>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.id);
    return out;
}

class IslandUsagePresentationTest : public ::testing::Test {
protected:
    // The base case is an expanded panel with all three accounts ticked and no main account named;
    // a test changes just what it is about. Used shares for five hours and week are A 30 and 10, B
    // 85 and 55, C 0 and 0.
    IslandUsagePresentation::Inputs inputs() const {
        IslandUsagePresentation::Inputs in;
        in.expanded = true;
        in.candidates = {{"A", meter("ann@x.io", 30, 10)}, {"B", meter("bo@x.io", 85, 55)}, {"C", meter("cy", 0, 0)}};
        in.selection = UsageSelection::make(true, {"A", "B", "C"}, std::nullopt);
        in.now = now;
        return in;
    }
    UsagePanelPresentation make(const IslandUsagePresentation::Inputs& in) const {
        return IslandUsagePresentation::make(in, strings);
    }
    EnglishPanelStrings strings;
};

TEST_F(IslandUsagePresentationTest, collapsedOrSwitchedOffTheIslandShowsNoUsage) {
    IslandUsagePresentation::Inputs in = inputs();
    // A drawer is left open on purpose: being collapsed must win over it.
    in.openDetailsAccount = "A";
    in.expanded = false;
    EXPECT_EQ(make(in), UsagePanelPresentation::hidden()) << "collapsed: hidden, no drawer host";
    in.expanded = true;
    in.showUsageStats = false;
    EXPECT_EQ(make(in), UsagePanelPresentation::hidden()) << "nothing to host without a main account";
    EXPECT_FALSE(make(in).showsPicker);
}

TEST_F(IslandUsagePresentationTest, rowsFollowTheSelectionAndSelectedAccountsWithoutDataAreCounted) {
    struct Case {
        std::vector<std::string> ticked;
        std::vector<std::string> rows;
        std::optional<std::string> orphan;
    };
    // Rows keep the order of the ticks, so {"C", "A", "gone"} gives C before A although the
    // candidates run A, B, C. The line counts ticks without data: 3 - 2 = 1 takes the singular
    // wording, 3 - 1 = 2 the plural.
    const std::vector<Case> cases{
        {{"A", "B", "C"}, {"A", "B", "C"}, std::nullopt},
        {{"C", "A", "gone"}, {"C", "A"}, "1 selected account has no data on this computer right now."},
        {{"B", "gone", "lost"}, {"B"}, "2 selected accounts have no data on this computer right now."},
    };
    for (const Case& c : cases) {
        IslandUsagePresentation::Inputs in = inputs();
        // The flag is false here, but a selection with ticks still counts as initialized, so the
        // ticks are honoured.
        in.selection = UsageSelection::make(false, c.ticked, std::nullopt);
        in.loginNotices = {"Now following bo@x.io"};
        const UsagePanelPresentation presentation = make(in);
        EXPECT_EQ(ids(presentation.accounts), c.rows);
        EXPECT_EQ(presentation.orphanLine, c.orphan);
        EXPECT_EQ(presentation.loginLines, in.loginNotices);
        ASSERT_TRUE(presentation.main);
        EXPECT_EQ(presentation.main->id, c.rows.front()) << "without a main id the first ticked account with data heads";
        EXPECT_TRUE(presentation.showsPicker);
    }
}

TEST_F(IslandUsagePresentationTest, withoutARowThereIsNoLineAndNoNoticeButTheMainAccountStays) {
    IslandUsagePresentation::Inputs in = inputs();
    // The only tick has no data, so there is no row. The line about missing accounts and the login
    // notice go with the rows, while B is named as the main account and needs no tick.
    in.selection = UsageSelection::make(true, {"gone"}, "B");
    in.loginNotices = {"Now following bo@x.io"};
    const UsagePanelPresentation presentation = make(in);
    EXPECT_TRUE(presentation.accounts.empty());
    EXPECT_EQ(presentation.orphanLine, std::nullopt);
    EXPECT_TRUE(presentation.loginLines.empty());
    ASSERT_TRUE(presentation.main);
    EXPECT_EQ(presentation.main->id, "B");

    // Now without candidates too: nothing can head the panel and the footer has no content.
    in.selection = UsageSelection::make(true, {}, std::nullopt);
    in.candidates.clear();
    const UsagePanelPresentation empty = make(in);
    EXPECT_TRUE(empty.showsPicker) << "with no data at all the picker still shows";
    EXPECT_FALSE(empty.main);
    EXPECT_FALSE(empty.hasFooterContent());
}

TEST_F(IslandUsagePresentationTest, theFooterHostsTheMainAccountsDrawerOnlyWhenThatAccountHasNoRow) {
    struct Case {
        std::vector<std::string> ticked;
        std::optional<std::string> mainID;
        std::optional<std::string> open;
        std::optional<std::string> host;
        std::vector<std::string> keep;
    };
    // The footer hosts the drawer only if the open account is the main one and has no row. In the
    // first case B has a row that can hold it; in the fourth A does; in the last B is open but is
    // neither a row nor the main account, so nobody hosts it.
    const std::vector<Case> cases{
        {{"A", "B"}, "B", "B", std::nullopt, {"A", "B"}},
        {{"A", "B"}, "C", "C", "C", {"A", "B", "C"}},
        {{"gone"}, "C", "C", "C", {"C"}},
        {{"A", "B"}, "C", "A", std::nullopt, {"A", "B", "C"}},
        {{"A"}, "C", "B", std::nullopt, {"A", "C"}},
    };
    for (const Case& c : cases) {
        IslandUsagePresentation::Inputs in = inputs();
        in.selection = UsageSelection::make(true, c.ticked, c.mainID);
        in.openDetailsAccount = c.open;
        const UsagePanelPresentation presentation = make(in);
        EXPECT_EQ(presentation.detailsHost ? std::optional<std::string>(presentation.detailsHost->id) : std::nullopt,
                  c.host);
        // The ids whose drawer may stay open: the rows in order, then the main account if it is
        // not among them. In the last case that is A and C, which leaves out the open B.
        EXPECT_EQ(presentation.detailsCandidateIDs(), c.keep);
    }
}

TEST_F(IslandUsagePresentationTest, everyDisplayOfOneBuildTakesTheSameFrame) {
    IslandUsagePresentation::Inputs in = inputs();
    in.selection = UsageSelection::make(true, {"A", "B"}, std::nullopt);
    // By default the figures show what is left: A has used 30 of five hours, so 70%, and B 55 of
    // the week, so 45%.
    const UsagePanelPresentation left = make(in);
    EXPECT_EQ(left.accounts[0].display.fiveHourText, "70%");
    EXPECT_EQ(left.accounts[1].display.sevenDayText, "45%");
    EXPECT_EQ(left.main->display, left.accounts[0].display) << "the header and the rows agree";

    // One switch turns both windows of every row, giving 30% and 55% for the same readings.
    in.usageShowsUsed = true;
    const UsagePanelPresentation used = make(in);
    EXPECT_EQ(used.accounts[0].display.fiveHourText, "30%");
    EXPECT_EQ(used.accounts[1].display.sevenDayText, "55%");
}

TEST(AccountMeterDisplay, figuresFillsHuesAndFreshness) {
    const EnglishPanelStrings strings;
    // Readings outside 0 to 100 are printed as they are, but the fills are clamped to 1.0 and 0.0
    // so that a bar cannot leave its track. The label is the part of the address before the @.
    const AccountMeterDisplay used =
        AccountMeterDisplay::make(meter("ann@x.io", 120, -5), now, strings, UsageDisplayValue::used, true, false);
    EXPECT_EQ(used.label, "ann");
    EXPECT_EQ(used.fiveHourText, "120%");
    EXPECT_EQ(used.fiveHourFill, 1.0);
    EXPECT_EQ(used.sevenDayText, "-5%");
    EXPECT_EQ(used.sevenDayFill, 0.0);
    EXPECT_EQ(used.fiveHourHue, TorvelTheme::alert);
    EXPECT_EQ(used.sevenDayHue, TorvelTheme::usageCalm);

    // 100 - 42 = 58 is both the text and, divided by 100, the fill.
    const AccountMeterDisplay left =
        AccountMeterDisplay::make(meter("ann@x.io", 42, 50), now, strings, UsageDisplayValue::remaining, true, false);
    EXPECT_EQ(left.fiveHourText, "58%");
    EXPECT_DOUBLE_EQ(*left.fiveHourFill, 0.58);
    EXPECT_EQ(left.sevenDayHue, TorvelTheme::needsYou) << "the hue follows the used share";

    // The limit is inclusive: a reading of exactly 600 seconds is fresh, one second more makes it
    // stale and lowers the strength of its hue from 0.9 to 0.8.
    for (const auto& [age, fresh] : std::vector<std::pair<std::chrono::seconds, bool>>{{600s, true}, {601s, false}}) {
        const AccountMeterDisplay display =
            AccountMeterDisplay::make(meter("a@b", 1, 1, now - age), now, strings, UsageDisplayValue::used, true, false);
        EXPECT_EQ(display.isStale, !fresh);
        EXPECT_DOUBLE_EQ(display.hueAlpha, fresh ? 0.9 : 0.8);
    }
}

TEST(AccountMeterDisplay, aMeterWithoutAReadingShowsNoFigures) {
    const EnglishPanelStrings strings;
    // The windows do carry 30 and 10, but without a fetch time they are not trusted as a reading,
    // so dashes stand in and there is neither fill nor hue.
    AccountMeter unread = meter("ann@x.io", 30, 10, std::nullopt);
    const AccountMeterDisplay awaiting =
        AccountMeterDisplay::make(unread, now, strings, UsageDisplayValue::used, true, true);
    EXPECT_TRUE(awaiting.isWithheld);
    EXPECT_TRUE(awaiting.isAwaiting);
    EXPECT_EQ(awaiting.fiveHourText, "—");
    EXPECT_EQ(awaiting.sevenDayText, "—");
    EXPECT_FALSE(awaiting.fiveHourFill);
    EXPECT_FALSE(awaiting.sevenDayHue);

    // With a fetch time, a single missing window shows a dash of its own and does not withhold the
    // other.
    unread.windows = RateWindows{std::nullopt, RateWindow{20, now + 60s, 10080}};
    unread.fetchedAt = now;
    const AccountMeterDisplay weekOnly = AccountMeterDisplay::make(unread, now, strings, UsageDisplayValue::used, true, false);
    EXPECT_FALSE(weekOnly.isWithheld);
    EXPECT_EQ(weekOnly.fiveHourText, "—");
    EXPECT_EQ(weekOnly.sevenDayText, "20%");
}

TEST(UsageSelection, repeatsAreDroppedAndAMainIdWithoutACandidateGivesNoMain) {
    const UsageSelection selection = UsageSelection::make(false, {"A", "B", "A"}, std::nullopt);
    // The first place of a repeated id stands. Without ticks, and with the flag false, the
    // selection counts as not initialized.
    EXPECT_EQ(selection.orderedIDs, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(selection.initialized);
    EXPECT_FALSE(UsageSelection::make(false, {}, std::nullopt).initialized);

    // Two candidates share the id B, and A, though ticked, has none. Both counts come to 1: ids
    // are counted, not candidates.
    const std::vector<UsageCandidate> candidates{{"B", meter("first", 1, 1)}, {"B", meter("second", 2, 2)}};
    EXPECT_EQ(selection.visible(candidates, now).size(), 1u);
    EXPECT_EQ(selection.visible(candidates, now).front().meter.email, "first") << "the earliest candidate stands";
    EXPECT_EQ(selection.retainedCount(candidates), 1u);
    // B is ticked and has data, yet a named main account that is missing is not replaced; only an
    // unnamed one falls back to the ticks.
    EXPECT_EQ(UsageSelection::make(true, {"B"}, "A").main(candidates), std::nullopt) << "no fallback to the ticks";
}

} // namespace
} // namespace torvel
