/*
 * Checks the content of the usage picker's menu: account names, rows, totals, the choice of main
 * account, and where keyboard focus goes. Candidates pair an id with a meter, and a selection
 * holds ids alone, so an id can stay selected or be the main account without a candidate behind
 * it; several tests turn on that gap. Time is passed in as a fixed now, which makes the age lines
 * exact.
 */
#include "TorvelCore/UsagePicker/UsagePickerMenu.h"

#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;

const TimePoint now = TimePoint{} + 1'800'000'000s;
const EnglishPanelStrings strings;

// A reading 60 seconds old counts as fresh, so rows from this meter have no age line unless a test
// changes fetchedAt. The provider keeps its default, which the expected "Claude" wording relies
// on.
AccountMeter claude(const std::string& key, std::optional<std::string> email = std::nullopt) {
    AccountMeter meter;
    meter.accountKey = key;
    meter.email = std::move(email);
    meter.environmentDirs = {"/home/u/.claude"};
    meter.fetchedAt = now - 60s;
    return meter;
}

// Carries a mail address on purpose, so that the naming test can show it is passed over for this
// provider.
AccountMeter codex(const std::string& key) {
    AccountMeter meter = claude(key, "cody@x.io");
    meter.provider = MeterProvider::codex;
    meter.environmentDirs = {"/home/u/.codex"};
    return meter;
}

// The id is separate from the meter's account key: ticks, focus names and the main account all go
// by this id, such as "a", and not by "k1".
UsageCandidate candidate(const std::string& id, AccountMeter meter) { return UsageCandidate{id, std::move(meter)}; }

TEST(UsagePickerMenu, namesAClaudeAccountByItsMailAndEveryOtherByTheReadersLabel) {
    const AccountMeter withMail = claude("uuid-1", "ann@x.io");
    const AccountMeter withoutMail = claude("uuid-abcdefghij");
    const AccountMeter codexWithMail = codex("codex-account:c1");
    EXPECT_EQ(UsagePickerMenu::name(withMail, strings), "ann@x.io");
    EXPECT_EQ(UsagePickerMenu::name(withoutMail, strings), AccountUsageReader::label(withoutMail, strings));
    // Guards the comparison above, which would also hold if both sides were empty.
    EXPECT_NE(UsagePickerMenu::name(withoutMail, strings), "");
    EXPECT_EQ(UsagePickerMenu::name(codexWithMail, strings), AccountUsageReader::label(codexWithMail, strings));
    EXPECT_NE(UsagePickerMenu::name(codexWithMail, strings), "cody@x.io") << "a Codex meter never goes by its mail";
}

// The list is the one from before the forgetting, so it still contains the id. Forgetting b in a,
// b, c moves on to c; forgetting c has no next row and steps back to b. An id that is not in the
// list gives no focus, so nothing is guessed from a stale id.
TEST(UsagePickerMenu, forgettingMovesTheFocusToTheNextTickBoxElseThePreviousElseNone) {
    const std::vector<std::string> three{"a", "b", "c"};
    const struct {
        const char* name;
        std::string id;
        std::vector<std::string> in;
        std::optional<std::string> focus;
    } cases[] = {
        {"the middle one", "b", three, "usage-tick-c"},
        {"the first one", "a", three, "usage-tick-b"},
        {"the last one", "c", three, "usage-tick-b"},
        {"the only one", "a", {"a"}, std::nullopt},
        {"not among the rows", "z", three, std::nullopt},
        {"no rows", "a", {}, std::nullopt},
        {"a repeated id counts where it first stands", "a", {"a", "b", "a"}, "usage-tick-b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsagePickerMenu::focusAfterForgetting(c.id, c.in), c.focus) << c.name;
    }
    // With no tick box to land on, the focus starts at the Done button's name instead.
    EXPECT_EQ(UsagePickerMenu::firstFocus({}), "usage-done");
    EXPECT_EQ(UsagePickerMenu::firstFocus({candidate("a", claude("k1")), candidate("b", claude("k2"))}), "usage-tick-a");
}

// The total counts selected ids, not listed candidates: a, b and gone make 3, and the second line
// accounts for the 1 without a candidate. Both texts have their own singular form, and the missing
// line is absent when every selected id is listed.
TEST(UsagePickerMenu, countsEverySelectedIdAndNotesThoseWithoutACandidate) {
    const std::vector<UsageCandidate> candidates{candidate("a", claude("k1")), candidate("b", claude("k2"))};
    const struct {
        std::vector<std::string> selected;
        std::string total;
        std::optional<std::string> missing;
    } cases[] = {
        {{}, "No accounts selected.", std::nullopt},
        {{"a"}, "1 account selected.", std::nullopt},
        {{"a", "b", "gone"}, "3 accounts selected.",
         "1 selected account is not in this list. We keep it selected in case fresh data returns."},
        {{"gone1", "gone2"}, "2 accounts selected.",
         "2 selected accounts are not in this list. We keep them selected in case fresh data returns."},
    };
    for (const auto& c : cases) {
        const UsageSelection selection = UsageSelection::make(true, c.selected, std::nullopt);
        EXPECT_EQ(UsagePickerMenu::totalText(selection, strings), c.total);
        EXPECT_EQ(UsagePickerMenu::missingText(selection, candidates, strings), c.missing) << c.total;
    }
    // A default selection has nothing selected, and the label ends with the same sentence that
    // totalText gives for zero.
    EXPECT_EQ(UsagePickerMenu::selectorLabel(UsageSelection{}, strings),
              "Usage. Choose the main account and which accounts appear. No accounts selected.");
}

// The limit is strict: 600 s shows nothing and 601 s does. Minutes are rounded down, so 601 / 60
// reads as 10 m.
TEST(UsagePickerMenu, showsAnAgeOnlyPastTenMinutesAndNoReadingWithoutOne) {
    const struct {
        const char* name;
        std::optional<std::chrono::seconds> age;
        std::optional<std::string> line;
    } cases[] = {
        {"fresh", 60s, std::nullopt},
        {"exactly 600 s", 600s, std::nullopt},
        {"601 s", 601s, "Reading: 10 m ago"},
        {"three hours", 3h, "Reading: 3 h ago"},
        {"no reading", std::nullopt, "No reading"},
    };
    for (const auto& c : cases) {
        AccountMeter meter = claude("uuid-1", "ann@x.io");
        // Clearing fetchedAt is what makes a meter count as having no reading; the other fields
        // stay filled in.
        meter.fetchedAt = c.age ? std::optional<TimePoint>(now - *c.age) : std::nullopt;
        const UsagePickerMenu::Row row = UsagePickerMenu::row(candidate("a", meter), UsageSelection{}, now, strings);
        EXPECT_EQ(row.ageLine, c.line) << c.name;
        // The label's sentence closes with a full stop and the age line follows it after a space,
        // without a stop of its own.
        const std::string spoken = c.line ? "Show meters for Claude · ann@x.io. " + *c.line : "Show meters for Claude · ann@x.io.";
        EXPECT_EQ(row.accessibleLabel, spoken) << c.name;
    }
}

// Forgetting needs three things together: a Claude meter, signed in nowhere, with a reading.
// Without the reading the row explains itself with the sign-in line instead, and a Codex meter
// signed in nowhere gets neither. The spoken label joins name and plan, then the age, sign-in and
// checks-off lines in that order.
TEST(UsagePickerMenu, rowsSpeakTheirProviderAndPlanAndOfferForgettingOnlyASignedOutClaudeReading) {
    AccountMeter planned = claude("uuid-1", "ann@x.io");
    planned.tierLabel = "max";
    AccountMeter emptyPlan = claude("uuid-2", "bob@x.io");
    emptyPlan.tierLabel = "";
    AccountMeter nowhere = claude("uuid-3", "cat@x.io");
    nowhere.signedInNowhere = true;
    // Copied after signedInNowhere is set, so the two meters differ in nothing but the reading.
    AccountMeter nowhereUnread = nowhere;
    nowhereUnread.fetchedAt.reset();
    AccountMeter codexNowhere = codex("codex-account:c1");
    codexNowhere.signedInNowhere = true;
    AccountMeter checksOff = claude("uuid-4", "dan@x.io");
    checksOff.usageChecksOff = true;
    // Past the ten-minute limit, so the age line appears beside the checks-off line: 700 / 60
    // rounds down to 11 m.
    checksOff.fetchedAt = now - 700s;

    // Ticks rows a and e; the other rows of the table have to come out unticked.
    const UsageSelection selection = UsageSelection::make(true, {"a", "e"}, std::nullopt);
    const struct {
        const char* name;
        UsageCandidate candidate;
        bool ticked;
        bool forgettable;
        std::optional<std::string> plan;
        std::optional<std::string> signIn;
        std::optional<std::string> checksOff;
        std::string spoken;
    } cases[] = {
        {"a plan", candidate("a", planned), true, false, "max", std::nullopt, std::nullopt,
         "Show meters for Claude · ann@x.io, plan max."},
        {"an empty plan is none", candidate("b", emptyPlan), false, false, std::nullopt, std::nullopt, std::nullopt,
         "Show meters for Claude · bob@x.io."},
        {"signed in nowhere with a reading", candidate("c", nowhere), false, true, std::nullopt, std::nullopt,
         std::nullopt, "Show meters for Claude · cat@x.io."},
        {"signed in nowhere without one", candidate("d", nowhereUnread), false, false, std::nullopt,
         "Not signed in on this computer", std::nullopt,
         "Show meters for Claude · cat@x.io. No reading Not signed in on this computer"},
        {"Codex signed in nowhere", candidate("e", codexNowhere), true, false, std::nullopt, std::nullopt, std::nullopt,
         "Show meters for " + AccountUsageReader::label(codexNowhere, strings) + "."},
        {"checks off, reading old", candidate("f", checksOff), false, false, std::nullopt, std::nullopt,
         "Usage checks off in this folder",
         "Show meters for Claude · dan@x.io. Reading: 11 m ago Usage checks off in this folder"},
    };
    for (const auto& c : cases) {
        const UsagePickerMenu::Row row = UsagePickerMenu::row(c.candidate, selection, now, strings);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row.id, c.candidate.id);
        EXPECT_EQ(row.provider, c.candidate.meter.provider);
        EXPECT_EQ(row.ticked, c.ticked);
        EXPECT_EQ(row.forgettable, c.forgettable);
        EXPECT_EQ(row.plan, c.plan);
        EXPECT_EQ(row.signInLine, c.signIn);
        EXPECT_EQ(row.checksOffLine, c.checksOff);
        EXPECT_EQ(row.accessibleLabel, c.spoken);
    }
    EXPECT_EQ(UsagePickerMenu::rows({candidate("a", planned), candidate("e", codexNowhere)}, selection, now, strings).size(),
              2u);
}

// The empty string stands for "First selected account", as an option's value and as the menu's
// current value. A main id without a candidate gets an extra option, a dash, in second place. That
// option keeps the id "gone" as its value, so the menu still has an entry matching its current
// value and does not silently fall to another account.
TEST(UsagePickerMenu, mainMenuOffersFirstSelectedThenADashForAMissingMainThenEveryCandidate) {
    const std::vector<UsageCandidate> candidates{candidate("a", claude("k1", "ann@x.io")),
                                                 candidate("b", claude("k2", "bob@x.io"))};
    using Options = std::vector<UsagePickerMenu::MainOption>;
    // Pairs of shown label and value; the values are candidate ids, so two accounts with the same
    // label would still be separate choices.
    const Options listed{{"First selected account", ""}, {"ann@x.io", "a"}, {"bob@x.io", "b"}};
    const struct {
        const char* name;
        std::optional<std::string> mainID;
        Options options;
        std::string value;
    } cases[] = {
        {"no main", std::nullopt, listed, ""},
        {"a listed main", "b", listed, "b"},
        {"a main without a candidate", "gone",
         {{"First selected account", ""}, {"\u2014", "gone"}, {"ann@x.io", "a"}, {"bob@x.io", "b"}}, "gone"},
    };
    for (const auto& c : cases) {
        const UsageSelection selection = UsageSelection::make(true, {"a"}, c.mainID);
        EXPECT_EQ(UsagePickerMenu::mainOptions(candidates, selection, strings), c.options) << c.name;
        EXPECT_EQ(UsagePickerMenu::mainValue(selection), c.value) << c.name;
    }
    // The first option does not depend on candidates, so the menu is not empty even without
    // accounts.
    EXPECT_EQ(UsagePickerMenu::mainOptions({}, UsageSelection{}, strings), (Options{{"First selected account", ""}}));
    // Reverses mainValue: the empty string goes back to no main account, and another value is
    // taken as the id itself.
    EXPECT_EQ(UsagePickerMenu::mainChoice(""), std::nullopt) << "\"First selected account\" clears the main account";
    EXPECT_EQ(UsagePickerMenu::mainChoice("a"), "a");
}

} // namespace
} // namespace torvel
