/*
 * Checks the texts the usage picker shows: an account's label, the note for absent limits and the
 * value beside an environment. Each case builds a meter or a state, hands it to one function of a
 * section and compares the answer with a literal or with the reader's own label. The localiser
 * used here returns the key in angle brackets, so an expected value such as <usage_signed_out>
 * proves which key was chosen, not how it is translated.
 */
#include "TorvelCore/UsagePicker/UsageEnvironmentsSection.h"
#include "TorvelCore/UsagePicker/UsageSection.h"

#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

// Marks the localised texts so a test sees which key was asked for.
std::string localized(std::string_view key) {
    // This text needs a real placeholder, because the twin's name has to land somewhere: with
    // "work" it becomes "Same account as work".
    if (key == "usage_env_same_account") return "Same account as %@";
    return "<" + std::string(key) + ">";
}

AccountMeter meter(MeterProvider provider, std::optional<std::string> email, bool signedOut = false) {
    AccountMeter made;
    made.accountKey = provider == MeterProvider::codex ? "codex-account:acct-1" : "0b1c2d3e-4f50-6172-8394-a5b6c7d8e9f0";
    made.provider = provider;
    made.email = std::move(email);
    made.isSignedOut = signedOut;
    return made;
}

TEST(UsageSection, labelsAnAccountByCodexLabelEmailFormerNameOrItsState) {
    const EnglishPanelStrings strings;
    AccountMeter former = meter(MeterProvider::claude, std::nullopt);
    former.signedInNowhere = true;
    former.formerFolder = "/home/someone/.claude-work";
    former.sourceDirs = {"/home/someone/.claude-work"};
    // Ends the test here if no former name can be made, since the table below dereferences the
    // same optional.
    ASSERT_TRUE(AccountUsageReader::formerName(former, strings));
    const AccountMeter codex = meter(MeterProvider::codex, std::string("someone@example.com"));

    struct Case {
        const char* name;
        AccountMeter meter;
        std::string label;
    };
    // An empty e-mail counts as no e-mail. The last two rows differ only in the signed-out flag,
    // which then picks the text.
    const std::vector<Case> cases{
        {"a Codex meter takes the readers' label whatever its e-mail", codex, AccountUsageReader::label(codex, strings)},
        {"a Claude e-mail", meter(MeterProvider::claude, std::string("someone@example.com")), "someone@example.com"},
        {"a former folder", former, *AccountUsageReader::formerName(former, strings)},
        {"an empty e-mail, signed out", meter(MeterProvider::claude, std::string(), true), "<usage_signed_out>"},
        {"an empty e-mail, signed in", meter(MeterProvider::claude, std::string()), "<usage_unnamed_account>"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(UsageSection::accountLabel(test.meter, strings, localized), test.label) << test.name;
    }
    // The Codex row compares against the readers' label itself, so this line separately rules out
    // that the label is the e-mail.
    EXPECT_NE(UsageSection::accountLabel(codex, strings, localized), "someone@example.com");
}

// The bridge flag changes the note for a Claude meter only; a Codex meter gets the same key with
// the flag off or on.
TEST(UsageSection, theLimitsAbsentNoteDependsOnProviderAndBridge) {
    EXPECT_EQ(UsageSection::limitsAbsentKey(meter(MeterProvider::codex, std::nullopt), false), "usage_codex_limits_absent");
    EXPECT_EQ(UsageSection::limitsAbsentKey(meter(MeterProvider::codex, std::nullopt), true), "usage_codex_limits_absent");
    EXPECT_EQ(UsageSection::limitsAbsentKey(meter(MeterProvider::claude, std::nullopt), false), "usage_limits_absent");
    EXPECT_EQ(UsageSection::limitsAbsentKey(meter(MeterProvider::claude, std::nullopt), true), "usage_limits_absent_bridge_on");
}

TEST(UsageEnvironmentsSection, valuesEveryStateWithoutDanglingSeparators) {
    using Kind = EnvironmentAccounts::State::Kind;
    struct Case {
        const char* name;
        EnvironmentAccounts::State state;
        std::string value;
    };
    // Parts that are present are joined by " · ", and an absent part takes its separator with it:
    // plan and twin give "Plus · Same account as work", the twin alone starts without a dot. With
    // no part left the value is a dash, as for an unknown state.
    const std::vector<Case> cases{
        {"account with plan", {Kind::account, {"someone", std::nullopt}, "Max", std::nullopt}, "someone · Max"},
        {"account without plan", {Kind::account, {"someone", std::nullopt}, std::nullopt, std::nullopt}, "someone"},
        {"account sharing its local part", {Kind::account, {"someone", "example"}, "Pro", std::nullopt}, "someone · example · Pro"},
        {"Codex with neither", {Kind::codex, {}, std::nullopt, std::nullopt}, "—"},
        {"Codex with plan and twin", {Kind::codex, {}, "Plus", "work"}, "Plus · Same account as work"},
        {"Codex with twin only", {Kind::codex, {}, std::nullopt, "work"}, "Same account as work"},
        {"signed out", {Kind::signedOut}, "<usage_signed_out>"},
        {"not logged in", {Kind::notLoggedIn}, "<usage_env_not_logged_in>"},
        {"unknown", {Kind::unknown}, "—"},
    };
    for (const Case& test : cases) {
        // Folder, name and provider stay the same for every state, the Codex ones included, so
        // differences between the values come from the state alone.
        const EnvironmentAccounts::Line line{"/home/someone/.claude", "Claude", MeterProvider::claude, test.state};
        EXPECT_EQ(UsageEnvironmentsSection::value(line, localized), test.value) << test.name;
    }
}

} // namespace
} // namespace torvel
