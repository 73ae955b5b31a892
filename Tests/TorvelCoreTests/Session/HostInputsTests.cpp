/*
 * Checks two values held for the whole process, the current home folder and the provider of custom
 * CLI configs, before and after something is written to them. Tests of the unwritten state run in
 * a child process and report through its exit code. Tests that write in the shared process save
 * the old value first and put it back last. The remaining tests cover how a TorvelHome derives its
 * second path and compares.
 */
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace torvel;

namespace {

// Both holders start empty only in a fresh process, so these checks run in a child that
// starts the test binary anew.
class FreshProcess {
public:
    // The "threadsafe" style runs the binary again for the child instead of only forking, so
    // values written by earlier tests are not inherited. The old style comes back on destruction,
    // leaving other death tests as they were.
    FreshProcess() : saved(GTEST_FLAG_GET(death_test_style)) { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    ~FreshProcess() { GTEST_FLAG_SET(death_test_style, saved); }

private:
    std::string saved;
};

} // namespace

TEST(TorvelHome, firstReadGivesTheSystemHomeAndKeepsIt) {
    const FreshProcess freshProcess;
    // A failed expectation inside the child would not reach the parent, so the checks are folded
    // into the exit code: 0 when all held, 1 otherwise.
    EXPECT_EXIT(
        {
            const TorvelHome first = TorvelHome::current();
            const bool same = first == TorvelHome::system() && TorvelHome::current() == first;
            TorvelHome::setCurrent(TorvelHome("/srv/elsewhere"));
            const bool written = TorvelHome::current() == TorvelHome("/srv/elsewhere");
            std::exit(same && written ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TorvelHome, aWriteWinsUntilTheNextOne) {
    // The holder outlives this test, so the value found here is restored at the end.
    const TorvelHome saved = TorvelHome::current();
    TorvelHome::setCurrent(TorvelHome("/tmp/first"));
    EXPECT_EQ(TorvelHome::current().path, "/tmp/first");
    TorvelHome::setCurrent(TorvelHome("/tmp/second", "/tmp/second"));
    EXPECT_EQ(TorvelHome::current(), TorvelHome("/tmp/second", "/tmp/second"));
    TorvelHome::setCurrent(saved);
}

TEST(TorvelHome, standardisesOnlyTheSecondPath) {
    struct Case {
        const char* path;
        const char* standardized;
    };
    const Case cases[] = {
        {"/Users/me/./", "/Users/me"},
        {"/Users//me", "/Users/me"},
        {"/Users/other/../me", "/Users/me"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        const TorvelHome home(c.path);
        EXPECT_EQ(home.path, c.path);
        EXPECT_EQ(home.standardizedPath, c.standardized) << c.path;
    }
    // A second path passed in is taken as it stands, without being checked against the first.
    const TorvelHome given("/Users/me/", "anything");
    EXPECT_EQ(given.path, "/Users/me/");
    EXPECT_EQ(given.standardizedPath, "anything");
}

TEST(TorvelHome, isEqualOnlyWhenBothPathsAre) {
    EXPECT_EQ(TorvelHome("/Users/me", "/Users/me"), TorvelHome("/Users/me"));
    // The standardized paths match here; the trailing slash in the raw path alone makes the two
    // unequal.
    EXPECT_NE(TorvelHome("/Users/me/", "/Users/me"), TorvelHome("/Users/me", "/Users/me"));
    EXPECT_NE(TorvelHome("/Users/me", "/Users/me"), TorvelHome("/Users/me", "/Users/other"));
}

TEST(HostInputs, customCLIProviderGivesNothingUntilOneIsInstalled) {
    const FreshProcess freshProcess;
    EXPECT_EXIT(
        {
            const auto provider = SessionSnapshot::customCLIConfigsProvider();
            std::exit(provider && !provider().has_value() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HostInputs, customCLIProviderIsCalledWithoutTheLockHeld) {
    const auto saved = SessionSnapshot::customCLIConfigsProvider();
    // A provider that itself reads the holder would deadlock if the reader kept the lock.
    SessionSnapshot::setCustomCLIConfigsProvider([]() -> std::optional<Bytes> {
        SessionSnapshot::customCLIConfigsProvider();
        return bytesOf("[]");
    });
    // The first call fetches the provider and the second runs it, after the read has finished.
    EXPECT_EQ(SessionSnapshot::customCLIConfigsProvider()(), bytesOf("[]"));
    SessionSnapshot::setCustomCLIConfigsProvider(saved);
}
