/*
 * Checks two things the app sets up around itself: the lock that lets one copy run at a time, and
 * the provider that hands the stored custom agent document to the session code. The lock tests
 * cover the choice of folder, the handover from one holder to the next and the folders it refuses
 * or narrows. The provider test changes the stored setting between calls and compares each answer.
 */
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "Torvel/Shell/HostInputs.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "Torvel/Shell/SingleInstanceLock.h"
#include "TorvelCore/Support/TorvelHome.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

using testing::HookServerTestEnvironment;

// An absolute path gets /torvel added; a missing, empty or relative one falls back to /tmp with
// the user id in the name, so users do not share a folder.
TEST(SingleInstanceLock, runtimeFolderPrefersAnAbsoluteXdgRuntimeDir) {
    EXPECT_EQ(SingleInstanceLock::runtimeFolder("/run/user/1000", 1000), "/run/user/1000/torvel");
    EXPECT_EQ(SingleInstanceLock::runtimeFolder(std::nullopt, 1000), "/tmp/torvel-1000");
    EXPECT_EQ(SingleInstanceLock::runtimeFolder("", 1000), "/tmp/torvel-1000");
    EXPECT_EQ(SingleInstanceLock::runtimeFolder("run/user", 1000), "/tmp/torvel-1000") << "relative is ignored";
}

class SingleInstanceLockFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    torvel::testing::TemporaryFolder temporary{"torvel-lock"};
    std::string folder = temporary.path();
};

TEST_F(SingleInstanceLockFolder, aSecondHolderFindsTheLockTakenUntilTheFirstLetsGo) {
    const std::string runtime = folder + "/torvel";
    // Held in an optional so that reset() can let go of the lock in the middle of the test.
    std::optional<SingleInstanceLock> first = SingleInstanceLock::acquire(runtime);
    ASSERT_EQ(first->state(), SingleInstanceLock::State::held) << first->failure();
    EXPECT_EQ(first->path(), runtime + "/torvel.lock");
    struct stat info {};
    ASSERT_EQ(::stat(runtime.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "a folder the lock makes is the user's alone";

    // The result is a temporary, gone at the end of the statement, so this failed try leaves no
    // holder behind for the last check.
    EXPECT_EQ(SingleInstanceLock::acquire(runtime).state(), SingleInstanceLock::State::heldByAnotherCopy);
    first.reset();
    EXPECT_EQ(SingleInstanceLock::acquire(runtime).state(), SingleInstanceLock::State::held);
}

TEST_F(SingleInstanceLockFolder, refusesAFolderThatIsALinkOrNoFolderAndClosesAnOpenOne) {
    // The link's target is a real folder, so the refusal is due to the link and not to a missing
    // target.
    std::filesystem::create_directories(folder + "/elsewhere");
    std::filesystem::create_directory_symlink(folder + "/elsewhere", folder + "/link");
    EXPECT_EQ(SingleInstanceLock::acquire(folder + "/link").state(), SingleInstanceLock::State::unavailable);
    EXPECT_FALSE(std::filesystem::exists(folder + "/elsewhere/torvel.lock")) << "nothing is made through the link";

    { std::ofstream(folder + "/file") << "x"; }
    const SingleInstanceLock onFile = SingleInstanceLock::acquire(folder + "/file");
    EXPECT_EQ(onFile.state(), SingleInstanceLock::State::unavailable);
    EXPECT_FALSE(onFile.failure().empty());

    // The mode is set by a separate chmod, since the process's umask could trim the one a new
    // folder gets.
    std::filesystem::create_directories(folder + "/open");
    ::chmod((folder + "/open").c_str(), 0777);
    EXPECT_EQ(SingleInstanceLock::acquire(folder + "/open").state(), SingleInstanceLock::State::held);
    struct stat info {};
    ASSERT_EQ(::stat((folder + "/open").c_str(), &info), 0);
    // Taking the lock narrowed the existing folder from 0777 to 0700, and that outlasts the lock
    // itself.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(HostInputs, theCustomAgentProviderReadsTheSettingsAnewOnEveryCall) {
    HookServerTestEnvironment environment;
    // The provider is shared by the whole process, so the earlier one is kept and put back at the
    // end.
    const SessionSnapshot::CustomCLIConfigsProvider saved = SessionSnapshot::customCLIConfigsProvider();
    HostInputs::install();
    // Fetched once and called three times: a provider that remembered its first empty answer would
    // fail the last comparison.
    const SessionSnapshot::CustomCLIConfigsProvider provider = SessionSnapshot::customCLIConfigsProvider();
    EXPECT_EQ(TorvelHome::current(), TorvelHome::system());

    EXPECT_FALSE(provider()) << "nothing stored";
    environment.settings->set("not data", SessionSnapshot::customCLIConfigsKey);
    EXPECT_FALSE(provider()) << "text is not the stored document";
    const Bytes document = bytesOf(R"([{"name":"mine"}])");
    environment.settings->set(document, SessionSnapshot::customCLIConfigsKey);
    EXPECT_EQ(provider(), document);

    // The checks above do not stop the test when they fail, so the earlier provider is restored
    // then too.
    SessionSnapshot::setCustomCLIConfigsProvider(saved);
}

} // namespace
} // namespace torvel
