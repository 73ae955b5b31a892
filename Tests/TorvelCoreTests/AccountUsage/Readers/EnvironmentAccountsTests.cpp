/*
 * Pins how the signals gathered per folder become the named lines of the environment list, a map
 * from folder to account, and the changes between two such maps. Two builders put the signals
 * together by hand instead of reading them from disk, which lets a test pair states that would be
 * hard to stage. The tests then compare names, order and state, and check which folders drop out.
 */
#include "TorvelCore/AccountUsage/Readers/EnvironmentAccounts.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace torvel;
using namespace torvel::EnvironmentAccounts;
using AccountUsageReader::DirSignals;
using AccountUsageReader::ReadState;

namespace {

// State and identity are set independently, so a test can pair a logged-out or unreadable folder
// with an identity that is still known.
DirSignals claude(std::string dir, ReadState state, std::optional<std::string> mail = std::nullopt) {
    DirSignals s;
    s.dir = std::move(dir);
    s.identityState = state;
    if (mail) s.identity = AccountIdentity{*mail, "uuid-" + *mail, "default_claude_pro", std::nullopt};
    return s;
}

// With a plan, two readings go in and the older one says free, so a line that shows the given plan
// proves that the later fetchedAt wins. Without a plan there are no readings.
DirSignals codex(std::string dir, std::optional<std::string> account, std::optional<std::string> plan = std::nullopt) {
    DirSignals s;
    s.dir = std::move(dir);
    s.provider = MeterProvider::codex;
    s.codexAccount = std::move(account);
    s.cacheState = ReadState::present;  // rollouts were seen there
    if (plan) {
        AccountUsageReader::UsageReading older;
        older.planRaw = "free";
        older.fetchedAt = TimePoint(std::chrono::seconds(1));
        AccountUsageReader::UsageReading newer;
        newer.planRaw = plan;
        newer.fetchedAt = TimePoint(std::chrono::seconds(2));
        s.readings = {older, newer};
    }
    return s;
}

} // namespace

TEST(EnvironmentAccounts, linesComeInEnvironmentOrderWithEachState) {
    const std::vector<DirSignals> signals{
        codex("/h/.codex2", "codex-account:a"),
        claude("/h/.claude-work", ReadState::unreadable),
        claude("/h/.claude", ReadState::present, "ann@one.io"),
        claude("/h/.claude", ReadState::loggedOut),   // a second signal of one folder is ignored
        claude("/h/.claude2", ReadState::loggedOut, "bob@x.io"),
        claude("/h/.claude3", ReadState::absent),
        codex("/h/.codex", "codex-account:a", "plus"),
        claude("/h/.claude-x", ReadState::unreadable, "cat@x.io"),
    };
    const std::vector<Line> result = lines(signals, {"ann@two.io"});
    std::vector<std::string> names;
    for (const Line& line : result) names.push_back(line.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Claude 1", "Claude 2", "Claude 3", ".claude-work", ".claude-x", "Codex 1",
                                               "Codex 2"}));
    EXPECT_EQ(result[0].state.kind, State::Kind::account);
    EXPECT_EQ(result[0].state.words, (AccountTagWords{"ann", "one"}));
    EXPECT_EQ(result[0].state.plan, "Pro");
    EXPECT_EQ(result[1].state.kind, State::Kind::signedOut);
    EXPECT_EQ(result[2].state.kind, State::Kind::notLoggedIn);
    // Unreadable alone gives unknown, but unreadable with an identity, as in the next line, still
    // shows the account.
    EXPECT_EQ(result[3].state.kind, State::Kind::unknown);
    EXPECT_EQ(result[4].state.kind, State::Kind::account);
    EXPECT_EQ(result[5].state, (State{State::Kind::codex, {}, "Plus", std::nullopt}));
    // Both Codex folders hold codex-account:a. The later line points to Codex 1, although the
    // signal of .codex2 came first in the input, so the reference follows the sorted order.
    EXPECT_EQ(result[6].state, (State{State::Kind::codex, {}, std::nullopt, "Codex 1"}));
    EXPECT_EQ(result[6].provider, MeterProvider::codex);
}

// A Codex folder is dropped when it has no account and its cache state is absent. The number comes
// from the folder name, so Codex 2 keeps it when Codex 1 is missing.
TEST(EnvironmentAccounts, aCodexHomeWhereNothingWasSeenIsNoEnvironment) {
    DirSignals missing = codex("/h/.codex", std::nullopt);
    missing.cacheState = ReadState::absent;  // the default home, read though Codex never ran here
    const DirSignals quiet = codex("/h/.codex2", std::nullopt);  // rollouts seen, none with limits
    const std::vector<Line> result = lines({claude("/h/.claude", ReadState::absent), missing, quiet}, {});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].name, "Claude 1") << "a Claude folder stays listed, signed in or not";
    EXPECT_EQ(result[1].name, "Codex 2");
    EXPECT_EQ(result[1].state, (State{State::Kind::codex, {}, std::nullopt, std::nullopt}));
}

TEST(EnvironmentAccounts, accountsAndTheirChanges) {
    const std::vector<DirSignals> signals{
        claude("/h/.claude", ReadState::present, "ann@x.io"),
        claude("/h/.claude-b", ReadState::unreadable, "bob@x.io"),
        codex("/h/.codex", "codex-account:a"),
        codex("/h/.codex2", std::nullopt),
    };
    EXPECT_EQ(accounts(signals),
              (std::map<std::string, std::string>{{"/h/.claude", "uuid-ann@x.io"}, {"/h/.codex", "codex-account:a"}}));

    const std::map<std::string, std::string> previous{{"A", "x"}, {"B", "y"}};
    const std::map<std::string, std::string> current{{"A", "x"}, {"B", "z"}, {"C", "w"}};
    // A change needs the key in both maps. B goes from y to z, while C exists in one map and is
    // reported neither as it appears nor, below, as it vanishes.
    EXPECT_EQ(changes(previous, current), (std::vector<Change>{{"B", "y", "z"}}));
    EXPECT_EQ(changes(current, previous), (std::vector<Change>{{"B", "z", "y"}}));
}
