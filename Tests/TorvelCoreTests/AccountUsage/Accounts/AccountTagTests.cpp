/*
 * Checks how an account tag gets its text, whether it may be shown and where it goes. The words
 * come from the e-mail address, with the domain added only on a clash. Showing needs agreement
 * between the first and latest observation of a session, or a confirmation that the later account
 * is the right one. That confirmation comes from comparing the ends of weekly usage windows.
 */
#include "TorvelCore/AccountUsage/Accounts/AccountTag.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagSlot.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(AccountTag, wordsShowTheDomainOnlyToTellTwoAccountsApart) {
    // A domain is added when another address has the same name part but is not the same address
    // after trimming and lowercasing. Thus the first row has no clash. The last label of the
    // domain is dropped, so mail.example.com gives mail.example, while localhost has no dot and
    // stays whole. An address without a domain has nothing to add.
    const struct {
        std::string email;
        std::vector<std::string> among;
        AccountTagWords words;
        std::string line;
    } cases[] = {
        {" Ada@Example.com ", {"ada@example.com", "bob@example.com"}, {"ada", std::nullopt}, "ada"},
        {"ada@example.com", {"ADA@work.example.org"}, {"ada", "example"}, "ada \u00B7 example"},
        {"ada@mail.example.com", {"ada@home.net"}, {"ada", "mail.example"}, "ada \u00B7 mail.example"},
        {"ada@localhost", {"ada@other"}, {"ada", "localhost"}, "ada \u00B7 localhost"},
        {"ada", {"ada@x.com"}, {"ada", std::nullopt}, "ada"},
        {"ada@", {"ada@x.com"}, {"ada", std::nullopt}, "ada"},
        {"dev@corp.com", {"dev@corp.com", "dev@mail.home.org"}, {"dev", "corp"}, "dev \u00B7 corp"},
        {"dev@mail.home.org", {"dev@corp.com", "dev@mail.home.org"}, {"dev", "mail.home"}, "dev \u00B7 mail.home"},
        {"dev@corp.com", {"dev@corp.com"}, {"dev", std::nullopt}, "dev"},
    };
    for (const auto& c : cases) {
        const AccountTagWords words = AccountTag::words(c.email, c.among);
        EXPECT_EQ(words, c.words) << c.email;
        EXPECT_EQ(words.line(), c.line) << c.email;
    }
}

TEST(AccountTag, showsOnlyAnAccountTheSessionRanUnderInItsOwnStore) {
    const TimePoint at = timePointFromSecondsSince1970(1'700'000'000);
    const SessionAccountObservation first{"acc-1", "~/.claude", at, "ada@example.com"};
    // Copied from the first observation so that store and time stay equal and only the account
    // differs.
    SessionAccountObservation switched = first;
    switched.accountUuid = "acc-2";
    switched.email = "bob@example.com";
    SessionAccountObservation unnamed = first;
    unnamed.email.reset();
    const AccountTagIdentity ada{"ada@example.com", "acc-1"};
    const AccountTagIdentity bob{"bob@example.com", "acc-2"};

    // The arguments are the first and latest observation, the signed-out flag, an address hint,
    // the session's store and a confirmed account id. A missing store or hint rules nothing out,
    // but one that disagrees hides the tag.
    EXPECT_EQ(AccountTag::shownAccount(first, first, false, std::nullopt, "~/.claude", std::nullopt), ada);
    EXPECT_FALSE(AccountTag::shownAccount(first, first, true, std::nullopt, std::nullopt, std::nullopt)) << "signed out";
    EXPECT_FALSE(AccountTag::shownAccount(std::nullopt, first, false, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FALSE(AccountTag::shownAccount(first, switched, false, std::nullopt, std::nullopt, std::nullopt))
        << "a switch the session may not have followed";
    // The same switch as above, but the confirmed id matches the latest observation, so that
    // account is shown although the first one differs.
    EXPECT_EQ(AccountTag::shownAccount(first, switched, false, std::nullopt, std::nullopt, "acc-2"), bob);
    EXPECT_FALSE(AccountTag::shownAccount(first, first, false, std::nullopt, "~/.claude-work", std::nullopt));
    EXPECT_FALSE(AccountTag::shownAccount(unnamed, unnamed, false, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(AccountTag::shownAccount(first, first, false, AccountTag::herdrHint(" ADA@example.com "), std::nullopt,
                                       std::nullopt),
              ada);
    EXPECT_FALSE(AccountTag::shownAccount(first, first, false, "bob@example.com", std::nullopt, std::nullopt));

    // A hint needs text on both sides of the @ and no space inside. Spaces around the address are
    // trimmed, as the call above shows.
    for (const char* notAnAddress : {"", "plain", "@host", "ada@", "ada b@x.com"}) {
        EXPECT_FALSE(AccountTag::herdrHint(std::string(notAnAddress))) << notAnAddress;
    }
}

TEST(AccountTag, theSessionsOwnWeekConfirmsTheLatestAccountUnlessItCannotTellThemApart) {
    const TimePoint reset = timePointFromSecondsSince1970(1'800'000'000);
    const AccountUsageReader::SessionWeek week{"acc-b", reset};
    // Without a week from the session there is nothing to confirm with, even if the id is right.
    EXPECT_EQ(AccountTag::confirmedAccount("acc-b", std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(AccountTag::confirmedAccount("acc-a", week, std::nullopt), std::nullopt) << "the week is another account's";
    // With no reset time known for the first account, a week that carries the latest account's id
    // is enough.
    EXPECT_EQ(AccountTag::confirmedAccount("acc-b", week, std::nullopt), "acc-b");
    // Two accounts whose weeks end within about a minute of each other cannot be told apart. Whole
    // weeks are taken off a later reset first: 1'209'630 is 2 × 604'800 + 30, so 30 s remain and
    // nothing is confirmed, while 604'800 + 3600 leaves an hour and is. A reset exactly one week
    // earlier is not folded this way and counts as different.
    const struct {
        double firstMinusReset;
        bool confirmed;
    } cases[] = {
        {1'209'630, false},   // two weeks and 30 s later: the same weekly cycle
        {-59, false},
        {59, false},
        {0, false},
        {61, true},
        {-604'800, true},     // the first account's week ends a week earlier
        {604'800 + 3600, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountTag::confirmedAccount("acc-b", week, addingSeconds(reset, c.firstMinusReset)).has_value(),
                  c.confirmed)
            << c.firstMinusReset;
    }
}

TEST(AccountTag, theBasicSlotOfTheTag) {
    using Slot = AccountTagSlot;
    // The first two rows set every other flag, so only the missing switch or account can explain
    // the empty result. Being at the limit wins over an open well, and without the limit the tag
    // needs the well to be open.
    const struct {
        bool enabled, hasAccount, wellOpen, atLimit;
        Slot slot;
    } cases[] = {
        {false, true, true, true, Slot::none},          {true, false, true, true, Slot::none},
        {true, true, true, true, Slot::underCreature},  {true, true, false, true, Slot::underCreature},
        {true, true, true, false, Slot::besideWell},    {true, true, false, false, Slot::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountTagSlots::slot(c.enabled, c.hasAccount, c.wellOpen, c.atLimit), c.slot)
            << c.enabled << c.hasAccount << c.wellOpen << c.atLimit;
    }
}
