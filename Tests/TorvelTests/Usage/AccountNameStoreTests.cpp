/*
 * Checks the store that remembers which e-mail belongs to which account uuid, against a real file
 * in a temporary home. Each remember() call combines identities read from folders with e-mails
 * known from sessions, returns the merged names and rewrites the file when something needs
 * recording. The tests compare that returned map with what is on disk, because the two can differ
 * on purpose. They also cover ageing, withholding after forget(), and a file of another version.
 */
#include "Torvel/Usage/AccountNameStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace torvel {
namespace {

using AccountUsageReader::DirSignals;
using AccountUsageReader::ReadState;
using Emails = std::map<std::string, std::string>;

// The same number of seconds appears as lastSeenAt in the JSON below, so the expected file
// contents follow from this constant.
const TimePoint start = TimePoint(std::chrono::seconds(1'800'000'000));

TimePoint minutesLater(int minutes) { return start + std::chrono::minutes(minutes); }

// The folder path is built before uuid is moved into the identity; swapping the two steps would
// build it from a moved-from string. The provider keeps its default, which the tests rely on to
// mean Claude.
DirSignals identityFolder(std::string uuid, std::string email, ReadState state = ReadState::present) {
    DirSignals signals;
    signals.dir = "/home/u/.claude-" + uuid;
    signals.identity = AccountIdentity{std::move(email), std::move(uuid), std::nullopt, std::nullopt};
    signals.identityState = state;
    return signals;
}

// Members are initialised in declaration order, so home must stay ahead of store and file, which
// both take their paths from it.
struct NameStoreTest : ::testing::Test {
    torvel::testing::TemporaryFolder home{"torvel-account-names"};
    AccountNameStore store{home.path()};
    std::string file = home.file(".torvel/account-names.json");
    bool enabled = true;

    Emails remember(const std::vector<DirSignals>& signals, const Emails& sessions, TimePoint now) {
        // The store gets a callback and not a value, so a test can flip enabled between calls on
        // the same store.
        return store.remember(signals, sessions, now, [this] { return enabled; });
    }
    // A missing file reads as an empty string, without an error. Tests for absence therefore check
    // the path itself.
    std::string contents() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Decodes the file afresh, so it shows what was saved and not what the store holds in memory.
    Emails stored() const {
        const std::string text = contents();
        return AccountNameBook::decode(Bytes(text.begin(), text.end())).emails();
    }
};

// The text is compared byte for byte, which pins key order, spacing and whole seconds. The mode
// checks mask out the file type bits and expect access for the owner only, on the file and on its
// folder.
TEST_F(NameStoreTest, theFirstIdentityWritesAPrivateFileOfVersionOne) {
    EXPECT_EQ(remember({identityFolder("u-1", "dev@corp.com")}, {}, start), (Emails{{"u-1", "dev@corp.com"}}));
    EXPECT_EQ(contents(), R"({"accounts":{"u-1":{"email":"dev@corp.com","lastSeenAt":1800000000}},"version":1})");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(home.file(".torvel").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Four entries are passed over: another provider, a logged-out state, an empty e-mail and an empty
// uuid. Both remaining entries are for u-5, so one name is left.
TEST_F(NameStoreTest, onlyPresentClaudeIdentitiesWithBothFieldsCount) {
    DirSignals codex = identityFolder("u-2", "codex@corp.com");
    codex.provider = MeterProvider::codex;
    const std::vector<DirSignals> signals = {
        codex,
        identityFolder("u-3", "gone@corp.com", ReadState::loggedOut),
        identityFolder("u-4", ""),
        identityFolder("", "nobody@corp.com"),
        identityFolder("u-5", "old@corp.com"),
        identityFolder("u-5", "new@corp.com"),
    };
    EXPECT_EQ(remember(signals, {}, start), (Emails{{"u-5", "new@corp.com"}})) << "a later folder wins";
    EXPECT_EQ(stored(), (Emails{{"u-5", "new@corp.com"}}));
}

// The result holds just the session e-mail. Neither the folder's u-1 nor the file's u-9 appears in
// it, and the file keeps its earlier entry.
TEST_F(NameStoreTest, withTheMetersOffNothingIsReadOrWritten) {
    home.write(".torvel/account-names.json",
               R"({"accounts":{"u-9":{"email":"kept@corp.com","lastSeenAt":1800000000}},"version":1})");
    enabled = false;
    EXPECT_EQ(remember({identityFolder("u-1", "dev@corp.com")}, {{"u-2", "s@corp.com"}}, start),
              (Emails{{"u-2", "s@corp.com"}}));
    EXPECT_EQ(stored(), (Emails{{"u-9", "kept@corp.com"}}));
}

TEST_F(NameStoreTest, aSteadyNameIsStampedAgainOnlyAfterAnHourAndAChangedOneAtOnce) {
    const std::vector<DirSignals> signals = {identityFolder("u-1", "dev@corp.com")};
    remember(signals, {}, start);
    const std::string first = contents();
    remember(signals, {}, minutesLater(59));
    EXPECT_EQ(contents(), first) << "59 minutes: not rewritten";
    remember(signals, {}, minutesLater(61));
    // 61 minutes are 3,660 seconds, hence 1800003660.
    EXPECT_EQ(contents(), R"({"accounts":{"u-1":{"email":"dev@corp.com","lastSeenAt":1800003660}},"version":1})");
    // Only one minute after the last stamp, so it is the new e-mail and not the hour that causes
    // this write.
    remember({identityFolder("u-1", "ops@corp.com")}, {}, minutesLater(62));
    EXPECT_EQ(stored(), (Emails{{"u-1", "ops@corp.com"}}));
}

TEST_F(NameStoreTest, entriesOlderThanThirtyDaysAndFilesOfAnotherVersionAreDropped) {
    // 31 days are 2,678,400 seconds, which puts u-old at 1797321600, past the thirty-day limit.
    // u-8 is only 1,000 seconds old at start.
    const long old = 1'800'000'000 - 31L * 86'400;
    home.write(".torvel/account-names.json", R"({"accounts":{"u-old":{"email":"old@corp.com","lastSeenAt":)" +
                                                 std::to_string(old) +
                                                 R"(},"u-8":{"email":"recent@corp.com","lastSeenAt":1799999000}},"version":1})");
    EXPECT_EQ(remember({}, {}, start), (Emails{{"u-8", "recent@corp.com"}}));
    EXPECT_EQ(stored(), (Emails{{"u-8", "recent@corp.com"}})) << "the drop alone rewrites the file";

    // A second store object, so nothing the fixture's store took in earlier can bear on how this
    // file is read.
    AccountNameStore other(home.path());
    home.write(".torvel/account-names.json",
               R"({"accounts":{"u-8":{"email":"recent@corp.com","lastSeenAt":1799999000}},"version":2})");
    EXPECT_EQ(other.remember({identityFolder("u-1", "dev@corp.com")}, {}, start, [] { return true; }),
              (Emails{{"u-1", "dev@corp.com"}}));
    EXPECT_EQ(stored(), (Emails{{"u-1", "dev@corp.com"}}));
    std::vector<std::string> kept;
    // The kept copy is found by its prefix, since the rest of its name is not fixed here.
    for (const auto& entry : std::filesystem::directory_iterator(home.file(".torvel"))) {
        if (entry.path().filename().string().starts_with("account-names.json.unreadable-")) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u) << "the file of another version is kept beside the fresh one";
    std::ifstream copy(kept.front());
    std::stringstream text;
    text << copy.rdbuf();
    EXPECT_NE(text.str().find(R"("version":2)"), std::string::npos);
}

// For u-1 the two sources disagree: the caller gets the session's e-mail while the file records
// the identity's. For u-2 there is only the session, so both agree.
TEST_F(NameStoreTest, identityEmailsAreStoredAndSessionEmailsWinInTheResult) {
    EXPECT_EQ(remember({identityFolder("u-1", "file@corp.com")}, {{"u-1", "session@corp.com"}, {"u-2", "s2@corp.com"}},
                       start),
              (Emails{{"u-1", "session@corp.com"}, {"u-2", "s2@corp.com"}}));
    EXPECT_EQ(stored(), (Emails{{"u-1", "file@corp.com"}, {"u-2", "s2@corp.com"}}))
        << "a session e-mail no identity file shows is recorded too";
}

TEST_F(NameStoreTest, aForgottenAccountIsRecordedAgainOnlyFromItsIdentityFileOrOnceItReturns) {
    remember({identityFolder("u-1", "dev@corp.com")}, {{"u-2", "s@corp.com"}}, start);
    store.forget("u-2");
    store.forget("u-1");
    // No remember() runs in between, so forget() itself must have updated the file.
    EXPECT_EQ(stored(), Emails{});
    EXPECT_TRUE(store.isWithheld("u-2"));

    // Both accounts were forgotten, but only u-1 has an identity folder, and that is enough to
    // record it again. u-2 is known from a session alone and stays withheld.
    remember({identityFolder("u-1", "dev@corp.com")}, {{"u-2", "s@corp.com"}}, minutesLater(1));
    EXPECT_EQ(stored(), (Emails{{"u-1", "dev@corp.com"}})) << "the withheld session account stays out of the file";

    // Lifting the withholding writes nothing that is checked here; the next remember() that still
    // sees the session e-mail records it.
    store.stopWithholding("u-2");
    remember({}, {{"u-2", "s@corp.com"}}, minutesLater(2));
    EXPECT_EQ(stored(), (Emails{{"u-1", "dev@corp.com"}, {"u-2", "s@corp.com"}}));
}

TEST_F(NameStoreTest, removeAllDeletesTheFileAndForgetsWhatWasInMemory) {
    remember({identityFolder("u-1", "dev@corp.com")}, {}, start);
    store.removeAll();
    EXPECT_FALSE(std::filesystem::exists(file));
    // u-1 is absent from the result, which shows that the names in memory went along with the
    // file. Had they stayed, this call would have brought u-1 back.
    EXPECT_EQ(remember({identityFolder("u-2", "ops@corp.com")}, {}, minutesLater(1)), (Emails{{"u-2", "ops@corp.com"}}));
    EXPECT_EQ(stored(), (Emails{{"u-2", "ops@corp.com"}}));
}

} // namespace
} // namespace torvel
