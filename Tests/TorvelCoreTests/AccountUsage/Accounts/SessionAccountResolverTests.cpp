/*
 * Checks the path from a store's name to what is known about a session's account. The store is
 * turned into the path of an identity file, the file's bytes are parsed into one of four kinds of
 * result, and each result is folded into the first and latest observation plus a signed-out flag.
 * The folding test is one long sequence in which each step starts from the state left by the
 * previous one.
 */
#include "TorvelCore/AccountUsage/Accounts/SessionAccountResolver.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using Kind = SessionAccountRead::Kind;

const TimePoint t1 = TimePoint{} + 1'782'993'600s;

// Takes the account before the e-mail, the reverse of the order in AccountIdentity. Both are
// strings, so a mix-up would compile.
SessionAccountRead identity(const std::string& account, const std::string& email) {
    return SessionAccountRead::signedIn(AccountIdentity{email, account, std::nullopt, std::nullopt});
}

TEST(SessionAccountResolver, theIdentityFileOfAStore) {
    // Blanks are trimmed, a leading ~ becomes the home folder and trailing slashes go. A blank
    // store means the file directly in the home folder, whereas naming ~/.claude means the one
    // inside that folder. Relative paths and the bare root give no path.
    const struct {
        std::string store;
        std::optional<std::string> path;
    } cases[] = {
        {"", "/home/u/.claude.json"},
        {"   ", "/home/u/.claude.json"},
        {"  ~/.claude-work/ \n", "/home/u/.claude-work/.claude.json"},
        {"~", "/home/u/.claude.json"},
        {"/opt/claude//", "/opt/claude/.claude.json"},
        {"/home/u/.claude", "/home/u/.claude/.claude.json"},
        {"relative/dir", std::nullopt},
        {"/", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SessionAccountResolver::identityFilePath(c.store, "/home/u"), c.path) << c.store;
    // The home folder is given as e plus a combining accent and comes back as the single
    // character, so both spellings lead to the same path.
    EXPECT_EQ(SessionAccountResolver::identityFilePath("", "/home/e\u0301"), "/home/\u00e9/.claude.json");

    int reads = 0;
    const auto readFile = [&](const std::string& path) -> std::optional<Bytes> {
        ++reads;
        if (path == "/home/u/.claude-work/.claude.json") return bytesOf(R"({"oauthAccount":null})");
        return std::nullopt;
    };
    EXPECT_EQ(SessionAccountResolver::read("relative/dir", "/home/u", readFile).kind, Kind::absent);
    EXPECT_EQ(reads, 0) << "no path, no read";
    EXPECT_EQ(SessionAccountResolver::read("~/.claude-work", "/home/u", readFile).kind, Kind::loggedOut);
    // This store has a valid path but the reader finds no bytes there, which ends in the same kind
    // as a store without a path.
    EXPECT_EQ(SessionAccountResolver::read("~/.claude", "/home/u", readFile).kind, Kind::absent);
}

TEST(SessionAccountResolver, parsesTheIdentityFile) {
    EXPECT_EQ(SessionAccountResolver::parse(std::nullopt).kind, Kind::absent);
    EXPECT_EQ(SessionAccountResolver::parse(bytesOf("[]")).kind, Kind::corrupt);
    EXPECT_EQ(SessionAccountResolver::parse(bytesOf("7")).kind, Kind::corrupt);
    EXPECT_EQ(SessionAccountResolver::parse(bytesOf("not json")).kind, Kind::corrupt);
    // An object without the account key means nobody is signed in, while a key that holds a string
    // is corrupt. The two must stay apart because only the first sets the signed-out flag.
    EXPECT_EQ(SessionAccountResolver::parse(bytesOf("{}")).kind, Kind::loggedOut);
    EXPECT_EQ(SessionAccountResolver::parse(bytesOf(R"({"oauthAccount":"x"})")).kind, Kind::corrupt);
    EXPECT_EQ(SessionAccountResolver::parse(bytesOf(R"({"oauthAccount":{"emailAddress":"a@b","accountUuid":"acc"}})")),
              identity("acc", "a@b"));
}

TEST(SessionAccountResolver, foldsEachReadIntoTheFirstAndLatestObservations) {
    // The fold changes these three in place, and they carry the state through the whole test.
    std::optional<SessionAccountObservation> first, latest;
    bool signedOut = false;
    const auto apply = [&](const SessionAccountRead& read, const std::string& store, TimePoint at) {
        SessionAccountResolver::apply(read, store, at, first, latest, signedOut);
    };
    const std::string s = "~/.claude";
    const SessionAccountObservation a1{"A", s, t1, "a@x.io"};

    apply(identity("A", "a@x.io"), s, t1);
    EXPECT_EQ(first, a1);
    EXPECT_EQ(latest, a1);
    apply(identity("B", "b@x.io"), s, t1 + 10s);
    EXPECT_EQ(first, a1) << "another account at the same store leaves the first alone";
    EXPECT_EQ(latest, (SessionAccountObservation{"B", s, t1 + 10s, "b@x.io"}));
    // The latest account was B, so A counts as a change and gets the new time, although it is also
    // the first account.
    apply(identity("A", "a@x.io"), s, t1 + 20s);
    EXPECT_EQ(first, a1);
    EXPECT_EQ(latest, (SessionAccountObservation{"A", s, t1 + 20s, "a@x.io"})) << "signing back is a new sighting";
    // Signing out sets only the flag and leaves both observations as they are.
    apply(SessionAccountRead::of(Kind::loggedOut), s, t1 + 30s);
    EXPECT_TRUE(signedOut);
    EXPECT_EQ(first, a1);
    apply(SessionAccountRead::of(Kind::corrupt), s, t1 + 40s);
    apply(SessionAccountRead::of(Kind::absent), s, t1 + 40s);
    EXPECT_TRUE(signedOut) << "a corrupt or missing file changes nothing";
    EXPECT_EQ(latest->observedAt, t1 + 20s);
    // A is still the latest account, so only its address is replaced and the time remains t1 +
    // 20s. Any identity read also clears the signed-out flag.
    apply(identity("A", "new@x.io"), s, t1 + 50s);
    EXPECT_FALSE(signedOut);
    EXPECT_EQ(latest, (SessionAccountObservation{"A", s, t1 + 20s, "new@x.io"})) << "a new address keeps the time";
    EXPECT_EQ(first->email, "a@x.io") << "the first address changes only when it was missing";

    first->email.reset();
    // Filling in the missing address must not touch the first sighting's time, which is still t1.
    apply(identity("A", "again@x.io"), s, t1 + 60s);
    EXPECT_EQ(first, (SessionAccountObservation{"A", s, t1, "again@x.io"}));

    // The account is the same, but observations from different stores are not mixed, so both start
    // over with the new store and time.
    apply(identity("A", "a@x.io"), "~/.claude-b", t1 + 70s);
    EXPECT_EQ(first, (SessionAccountObservation{"A", "~/.claude-b", t1 + 70s, "a@x.io"})) << "another store restarts both";
    EXPECT_EQ(latest, first);
}

} // namespace
} // namespace torvel
