/*
 * Exercises the path from a Claude identity file on disk to the account tag shown for a session
 * card. CardAccountProbe reads the file for a card of the fake host and writes what it finds back
 * into that card. UsageState reads the same cards through the same host and turns accountFirst and
 * accountLatest into tag words, a shown account and lookup maps. A probe lands through the event
 * loop, so the tests run the loop before they look at a card. The tests on tag words, herdr's
 * reports and the maps skip the probe and put observations into the cards by hand.
 */
#include "Torvel/Usage/UsageState.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Usage/CardAccountProbe.h"
#include "TorvelCore/AccountUsage/Accounts/SessionAccountResolver.h"
#include "TorvelTests/Usage/FakeUsageStateHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace torvel {
namespace {

using testing::FakeUsageStateHost;
using testing::TemporaryFolder;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// The JSON is joined from plain strings without escaping, so neither argument may hold a quote or
// a backslash.
std::string identity(const std::string& email, const std::string& uuid) {
    return R"({"oauthAccount":{"emailAddress":")" + email + R"(","accountUuid":")" + uuid + R"("}})";
}

// The time is fixed, so two observations differ just by account, store and address.
SessionAccountObservation seen(const std::string& uuid, const std::string& store, const std::string& email) {
    return SessionAccountObservation{uuid, store, timePointFromSecondsSince1970(1'700'000'000), email};
}

class UsageStateAccountTag : public ::testing::Test {
protected:
    FakeUsageStateHost host;
    TemporaryFolder folder{"usage-account-tag"};
    // usage and accountProbe hold on to host, and usage keeps its settings in folder, so both of
    // those must be declared first: members are built in order and destroyed in reverse.
    UsageState usage{host, UsageSelectionStore{UserDefaults::atFilePath(folder.file("defaults.json"))}};
    // Writes the cards' accounts the tags read, into the same cards.
    CardAccountProbe accountProbe{host};

    // With the home set to the temporary folder, a card whose store is the empty string finds the
    // .claude.json the test wrote there.
    void SetUp() override { host.home = folder.path(); }

    // Starts a probe and waits until it has landed. A failed ASSERT in a helper leaves the helper
    // alone, so after a timeout the calling test still goes on to its own expectations.
    void probe(const std::string& id) {
        accountProbe.maybeResolveAccount(id);
        ASSERT_TRUE(runEventLoopUntil([&] { return accountProbe.accountProbesInFlight().empty(); }));
    }
};

TEST_F(UsageStateAccountTag, probesOnlyLocalClaudeCardsThatKnowTheirStore) {
    folder.write(".claude.json", identity("dev@corp.com", "u-1"));
    struct Case {
        const char* name;
        std::function<void(SessionSnapshot&)> shape;
        bool probed;
    };
    // The first case leaves the card as the host makes it; each of the others breaks one
    // condition, which shows that this condition alone stops the probe.
    const std::vector<Case> cases{
        {"local Claude card", [](SessionSnapshot&) {}, true},
        {"remote host", [](SessionSnapshot& card) { card.remoteHostId = "h1"; }, false},
        {"another agent", [](SessionSnapshot& card) { card.source = "codex"; }, false},
        {"no store", [](SessionSnapshot& card) { card.claudeStore.reset(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The card is made anew each round. An accountLatest left over from the first case would
        // fail the cases that expect none.
        c.shape(host.claudeCard("s1", ""));
        accountProbe.maybeResolveAccount("s1");
        // Checked before the event loop turns, while a probe that has started cannot have landed
        // yet.
        EXPECT_EQ(accountProbe.accountProbesInFlight().contains("s1"), c.probed);
        ASSERT_TRUE(runEventLoopUntil([&] { return accountProbe.accountProbesInFlight().empty(); }));
        EXPECT_EQ(host.cardMap.at("s1").accountLatest.has_value(), c.probed);
    }
}

TEST_F(UsageStateAccountTag, aCardHasOneProbeAtATime) {
    folder.write(".claude.json", identity("dev@corp.com", "u-1"));
    host.claudeCard("s1", "");
    int reads = 0;
    // Replaces the file read with a counter. The count is looked at after the in-flight set has
    // emptied, when the read is over.
    accountProbe.probeRead = [&reads](const std::string&, const std::string&) {
        ++reads;
        return SessionAccountRead::of(SessionAccountRead::Kind::absent);
    };
    accountProbe.maybeResolveAccount("s1");
    // The event loop has not run since the first call, so that probe is still in flight and this
    // call must start no second read.
    accountProbe.maybeResolveAccount("s1");
    ASSERT_TRUE(runEventLoopUntil([&] { return accountProbe.accountProbesInFlight().empty(); }));
    EXPECT_EQ(reads, 1);
}

TEST_F(UsageStateAccountTag, aReadThatLandsAfterTheProbeEndedIsDropped) {
    folder.write(".claude.json", identity("dev@corp.com", "u-1"));
    host.claudeCard("s1", "");
    std::promise<void> release;
    // probeRead takes a copyable callable, and a plain future can only be moved; the shared one
    // can be copied into the lambda.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the read runs away from the test's thread: it blocks on the future while the
    // test goes on.
    std::atomic<bool> read{false};
    {
        // This scope ends the probe while its read is still blocked. The promise is kept after the
        // scope, so a destructor that waited for the read would hang here.
        CardAccountProbe ending{host};
        ending.probeRead = [released, &read](const std::string& store, const std::string& homeDir) {
            released.wait();
            read = true;
            const std::optional<std::string> path = SessionAccountResolver::identityFilePath(store, homeDir);
            return CardAccountProbe::accountIdentityFileCache().read(*path);
        };
        ending.maybeResolveAccount("s1");
    }
    release.set_value();
    ASSERT_TRUE(runEventLoopUntil([&] { return read.load(); }));
    // The flag is set before the file is read, so the result can come a little later. The extra
    // loop time gives a stray landing the chance to show up as an account write.
    runEventLoopFor(0.1);
    EXPECT_EQ(host.accountWrites, 0);
    EXPECT_FALSE(host.cardMap.at("s1").accountLatest);
}

TEST_F(UsageStateAccountTag, followsTheFolderAccountAndHidesASwitchUntilTheWeekConfirmsIt) {
    const std::string file = folder.write(".claude.json", identity("dev@corp.com", "u-1"));
    host.claudeCard("s1", "");
    probe("s1");
    // The reference stays on the host's own entry, so the expectations below see what the later
    // probes write.
    const SessionSnapshot& card = host.cardMap.at("s1");
    ASSERT_TRUE(card.accountFirst && card.accountLatest);
    EXPECT_EQ(card.accountFirst->accountUuid, "u-1");
    EXPECT_EQ(card.accountLatest->store, "");
    EXPECT_EQ(usage.accountTagWords("s1")->line(), "dev");
    EXPECT_EQ(host.saves, 1);

    probe("s1");
    EXPECT_EQ(host.saves, 1) << "an unchanged read writes nothing";

    // The folder now holds another login. accountFirst stays at u-1 and accountLatest moves to
    // u-2; no week has confirmed the switch, so shownAccount gives neither address.
    folder.write(".claude.json", identity("ops.team@corp.com", "u-2"));
    probe("s1");
    EXPECT_EQ(card.accountFirst->accountUuid, "u-1");
    EXPECT_EQ(card.accountLatest->accountUuid, "u-2");
    EXPECT_FALSE(usage.shownAccount("s1"));

    // A missing file does not wipe the last known account. The two saves are those for u-1 and
    // u-2; the unchanged read and the missing file added none.
    std::filesystem::remove(file);
    probe("s1");
    EXPECT_EQ(card.accountLatest->accountUuid, "u-2");
    EXPECT_EQ(host.saves, 2);
}

TEST_F(UsageStateAccountTag, dropsAProbeWhoseCardLeftItsStore) {
    folder.write(".claude.json", identity("dev@corp.com", "u-1"));
    host.claudeCard("s1", "");
    accountProbe.maybeResolveAccount("s1");
    // The card changes store between the start of the probe and its landing. The identity was read
    // for the old store, so writing it would tag the card with an account of a folder it no longer
    // uses.
    host.cardMap.at("s1").claudeStore = folder.path() + "/other";
    ASSERT_TRUE(runEventLoopUntil([&] { return accountProbe.accountProbesInFlight().empty(); }));
    EXPECT_FALSE(host.cardMap.at("s1").accountLatest);
    EXPECT_EQ(host.saves, 0);
}

TEST_F(UsageStateAccountTag, herdrsReportMustNameTheSameAddress) {
    // herdr's reports reach the store trimmed and in lower case; the card's address may be neither.
    struct Case {
        std::optional<std::string> herdr;
        std::string email;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, "dev@corp.com", true},
                                           {"dev@corp.com", "dev@corp.com", true},
                                           {"dev@corp.com", " Dev@Corp.COM ", true},
                                           {"ops@corp.com", "dev@corp.com", false}}) {
        SCOPED_TRACE(c.herdr.value_or("none") + " / " + c.email);
        SessionSnapshot& card = host.claudeCard("s1", "");
        // First and latest are the same observation, so no unconfirmed switch can hide the account
        // and the outcome rests on herdr's report.
        card.accountFirst = card.accountLatest = seen("u-1", "", c.email);
        host.herdrAccounts.clear();
        if (c.herdr) host.herdrAccounts["s1"] = *c.herdr;
        EXPECT_EQ(usage.shownAccount("s1").has_value(), c.shown);
    }
}

TEST_F(UsageStateAccountTag, tagWordsAddTheDomainOnlyWhenAnotherCardSharesTheLocalPart) {
    SessionSnapshot& one = host.claudeCard("s1", "");
    one.accountFirst = one.accountLatest = seen("u-1", "", "dev@corp.com");
    EXPECT_EQ(usage.accountTagWords("s1")->line(), "dev");
    // The second card shares the local part "dev" under another domain, so "dev" alone no longer
    // tells them apart and the first card's tag grows to "dev · corp", without the ".com".
    SessionSnapshot& two = host.claudeCard("s2", "/w/.claude-home");
    two.accountFirst = two.accountLatest = seen("u-2", "/w/.claude-home", "dev@home.org");
    EXPECT_EQ(usage.accountTagWords("s1")->line(), "dev · corp");
    EXPECT_FALSE(usage.accountTagWords("missing"));
}

TEST_F(UsageStateAccountTag, foldSessionsAreKeyedByClaudesOwnSessionId) {
    // "list-1" carries Claude session "s1" under its own id; "s1" is an older card of the same session.
    SessionSnapshot& carrier = host.claudeCard("list-1", "");
    ClaudeAgentList::Identity identity;
    identity.profile = "default";
    identity.sessionID = "s1";
    carrier.claudeAgentListIdentity = identity;
    host.claudeCard("s1", "").cwd = "/old";
    // Both cards are offered as carriers of the session; liveCarrier below decides which of them
    // gets its id.
    host.carrierKeys = [](const std::string&) { return std::set<std::string>{"list-1", "s1"}; };

    host.liveCarrier = [](const std::set<std::string>&, const std::string&) { return std::string("list-1"); };
    // The two cards trade places: the live carrier "list-1" goes under "s1", and the older card,
    // known by its "/old" folder, goes under "list-1" so that it is not lost.
    UsageState::Sessions fold = usage.usageFoldSessions();
    ASSERT_TRUE(fold.contains("s1") && fold.contains("list-1"));
    EXPECT_TRUE(fold.at("s1").claudeAgentListIdentity) << "the carrier's card stands under the session id";
    EXPECT_EQ(fold.at("list-1").cwd, "/old");

    // With no live carrier neither card may claim the session id, so the entry moves to a key that
    // cannot be taken for a real session.
    host.liveCarrier = [](const std::set<std::string>&, const std::string&) { return std::nullopt; };
    fold = usage.usageFoldSessions();
    EXPECT_FALSE(fold.contains("s1"));
    EXPECT_TRUE(fold.contains("usage-fold-ambiguous:s1"));

    // An agent-list-only carrier is left where it is.
    host.cardMap.at("list-1").claudeAgentListOnly = true;
    host.liveCarrier = [](const std::set<std::string>&, const std::string&) { return std::string("list-1"); };
    fold = usage.usageFoldSessions();
    EXPECT_EQ(fold.at("s1").cwd, "/old");
}

TEST_F(UsageStateAccountTag, accountMapsTakeAddressesAndTheLaterOfStartAndActivity) {
    EXPECT_TRUE(UsageState::accountEmailMap({}).empty());
    EXPECT_TRUE(UsageState::sessionActivityMap({}).empty());
    SessionSnapshot& card = host.claudeCard("s1", "");
    card.accountFirst = seen("u-1", "", "old@corp.com");
    card.accountLatest = seen("u-1", "", "new@corp.com");
    // An account with an empty address gets no entry, so u-2 is missing from the expected map.
    SessionSnapshot& blank = host.claudeCard("s2", "");
    blank.accountLatest = seen("u-2", "", "");
    // Activity 60 seconds after the start is the later of the two times, so it is the one the
    // activity map must return.
    card.lastActivity = addingSeconds(card.startTime, 60);
    // u-1 was seen with two addresses, and the latest observation wins over the first.
    EXPECT_EQ(UsageState::accountEmailMap(host.cardMap), (std::map<std::string, std::string>{{"u-1", "new@corp.com"}}));
    EXPECT_EQ(UsageState::sessionActivityMap(host.cardMap).at("s1"), card.lastActivity);
}

} // namespace
} // namespace torvel
