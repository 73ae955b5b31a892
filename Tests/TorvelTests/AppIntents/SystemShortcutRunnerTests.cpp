/*
 * Runs real shell scripts from a temporary commands folder to check how the runner lists commands,
 * starts them, feeds their input and ends slow ones. Each test writes scripts with chosen
 * permissions, calls run() or list(), and compares the outcome or the files the scripts wrote. The
 * rules on ownership and write access apply to the folder as well as to each command.
 */
#include "Torvel/AppIntents/SystemShortcutRunner.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

namespace fs = std::filesystem;

class SystemShortcutRunnerTest : public ::testing::Test {
protected:
    // The folder is set to 0700 because the runner refuses one that others can write to. The three
    // limits of 0.3 seconds keep the timeout cases well short of the scripts' 30-second sleep.
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        ::mkdir(folder.c_str(), 0700);
        runner.folder = folder;
        runner.timeout = 0.3;
        runner.interruptGrace = 0.3;
        runner.terminateGrace = 0.3;
    }

    // A file made by ofstream is not executable, so the mode is set afterwards. chmod also ignores
    // the umask, which makes modes such as 0770 exact.
    void script(const std::string& name, const std::string& body, mode_t mode = 0700) const {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), mode);
    }

    // Reads from the temporary folder and not the commands folder, so script output does not turn
    // up among the commands.
    std::string read(const std::string& name) const {
        std::ifstream in(temporary.path() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<std::string> names() const {
        std::vector<std::string> listed;
        // A refused folder and an empty one both give an empty result here; tests that need the
        // difference call list() themselves.
        const auto library = runner.list();
        if (library) {
            for (const ShortcutEntry& entry : *library) {
                EXPECT_EQ(entry.id, entry.name);
                listed.push_back(entry.id);
            }
        }
        return listed;
    }

    testing::TemporaryFolder temporary{"torvel-commands"};
    std::string folder = temporary.path() + "/commands";
    SystemShortcutRunner runner;
};

TEST_F(SystemShortcutRunnerTest, runsTheCommandAndTellsHowItEnded) {
    const std::string out = temporary.path();
    script("ok", "cat > " + out + "/ok.in; exit 0");
    // Sleeping in the background and waiting lets the shell act on a signal at once; with a
    // foreground sleep the trap would run only after the sleep ended. The script exits with 0 on
    // interrupt, yet the outcome must still be timedOut.
    script("interrupted", "trap 'exit 0' INT; sleep 30 & wait");
    // Ignores the interrupt, so the runner has to go on to its next step to end it.
    script("term-only", "trap '' INT; sleep 30 & wait");
    script("broken", "exit 3");
    // Exits with 3 like "broken", but its file is gone by then, so the result is missing and not
    // failed.
    script("removes-itself", "rm \"$0\"; exit 3");
    struct Case {
        const char* name;
        ShortcutRunOutcome::Kind kind;
    };
    for (const Case& c : std::vector<Case>{{"ok", ShortcutRunOutcome::Kind::ran},
                                           {"interrupted", ShortcutRunOutcome::Kind::timedOut},
                                           {"term-only", ShortcutRunOutcome::Kind::timedOut},
                                           {"broken", ShortcutRunOutcome::Kind::failed},
                                           {"removes-itself", ShortcutRunOutcome::Kind::missing},
                                           {"never-there", ShortcutRunOutcome::Kind::missing},
                                           {"../ok", ShortcutRunOutcome::Kind::unavailable}}) {
        SCOPED_TRACE(c.name);
        int launches = 0;
        const ShortcutRunOutcome outcome = runner.run(c.name, "Claude needs you", [&](pid_t pid, ProcessHandle handle) {
            ++launches;
            EXPECT_GT(pid, 0);
            EXPECT_TRUE(handle.isValid());
        });
        EXPECT_EQ(outcome.kind, c.kind) << outcome.description();
        // The launch callback is expected once for each command that really started. That includes
        // "removes-itself", which ends as missing but did run; "never-there" and "../ok" start
        // nothing.
        const bool started = c.kind != ShortcutRunOutcome::Kind::unavailable && std::string(c.name) != "never-there";
        EXPECT_EQ(launches, started ? 1 : 0);
    }
    EXPECT_EQ(read("ok.in"), "Claude needs you");
}

TEST_F(SystemShortcutRunnerTest, handsOnAtMostAKibibyteOfInputAndEndOfFile) {
    const std::string out = temporary.path();
    script("reader", "cat > " + out + "/reader.in");
    script("ignores-input", "exit 0");
    // Of 2000 bytes the script receives the first 1024, and the cut does not count as a failure.
    EXPECT_EQ(runner.run("reader", std::string(2000, 'x'), {}).kind, ShortcutRunOutcome::Kind::ran);
    EXPECT_EQ(read("reader.in"), std::string(1024, 'x'));
    EXPECT_EQ(runner.run("reader", "", {}).kind, ShortcutRunOutcome::Kind::ran) << "an empty input is end of file";
    // The redirection empties the file on each run, so "" here comes from the second run and is
    // not a leftover.
    EXPECT_EQ(read("reader.in"), "");
    // The script exits without reading its input; a write to a closed pipe must neither fail the
    // run nor end the test process.
    EXPECT_EQ(runner.run("ignores-input", std::string(2000, 'x'), {}).kind, ShortcutRunOutcome::Kind::ran);
}

TEST_F(SystemShortcutRunnerTest, listsOnlyTheUsersOwnExecutablesInNaturalOrder) {
    script("cmd10", "exit 0");
    script("cmd2", "exit 0");
    script("Alpha", "exit 0");
    script(".hidden", "exit 0");
    script("plain-file", "exit 0", 0600);
    script("group-writable", "exit 0", 0770);
    const std::string writable = temporary.path() + "/writable";
    std::ofstream(writable) << "#!/bin/sh\n";
    ::chmod(writable.c_str(), 0777);
    fs::create_symlink("/bin/true", folder + "/system-true");   // root's, followed
    fs::create_symlink(writable, folder + "/link-to-writable");
    // Digits compare as numbers, so cmd2 comes before cmd10. Links are judged by their target:
    // root's program is listed, the file with mode 0777 is not.
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "cmd2", "cmd10", "system-true"}));
    EXPECT_EQ(runner.run("link-to-writable", "", {}).kind, ShortcutRunOutcome::Kind::unavailable);
    EXPECT_EQ(runner.run("plain-file", "", {}).kind, ShortcutRunOutcome::Kind::unavailable);
}

TEST_F(SystemShortcutRunnerTest, aFolderOthersCouldWriteToHoldsNoLibrary) {
    script("notify", "exit 0");
    ::chmod(folder.c_str(), 0777);
    // No value means the folder was refused, which differs from the empty list a missing folder
    // gives further down.
    EXPECT_EQ(runner.list(), std::nullopt);
    EXPECT_EQ(runner.run("notify", "", {}).kind, ShortcutRunOutcome::Kind::unavailable);

    ::chmod(folder.c_str(), 0700);
    const std::string linked = temporary.path() + "/linked";
    fs::create_symlink(folder, linked);
    // The target is an acceptable folder again after the chmod, so the link itself is what gets
    // refused.
    runner.folder = linked;
    EXPECT_EQ(runner.list(), std::nullopt) << "a symlinked folder";

    runner.folder = temporary.path() + "/missing";
    EXPECT_EQ(runner.list(), std::vector<ShortcutEntry>()) << "a missing folder is an empty library";

    // Only root can give a folder to another user, so other accounts skip this step.
    if (::getuid() == 0) {
        runner.folder = folder;
        ASSERT_EQ(::chown(folder.c_str(), 1000, 1000), 0);
        EXPECT_EQ(runner.list(), std::nullopt) << "another user's folder";
    }
}

} // namespace
} // namespace torvel
