#include "Torvel/Process/ProcessRunner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace torvel;

namespace {

std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-runner-XXXXXX").string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
}

std::optional<std::string> shell(const std::string& script, double timeout = 10,
                                 std::optional<std::map<std::string, std::string>> env = std::nullopt) {
    return ProcessRunner::run("/bin/sh", {"-c", script}, env, timeout);
}

} // namespace

TEST(ProcessRunner, givesStandardOutputOnlyForACleanExit) {
    EXPECT_EQ(shell("printf 'out'; printf 'err' >&2"), std::optional<std::string>("out"));
    EXPECT_EQ(shell("printf 'partial'; exit 1"), std::nullopt);
    EXPECT_EQ(shell("exit 0"), std::optional<std::string>(""));
    EXPECT_EQ(ProcessRunner::run("/no/such/tool", {}, std::nullopt, 5), std::nullopt);
}

TEST(ProcessRunner, addsTheGivenVariablesToItsOwnEnvironment) {
    ::setenv("TORVEL_RUNNER_KEPT", "kept", 1);
    ::setenv("TORVEL_RUNNER_REPLACED", "old", 1);
    const auto output = shell("printf '%s %s' \"$TORVEL_RUNNER_KEPT\" \"$TORVEL_RUNNER_REPLACED\"", 10,
                              std::map<std::string, std::string>{{"TORVEL_RUNNER_REPLACED", "new"}});
    EXPECT_EQ(output, std::optional<std::string>("kept new"));
}

TEST(ProcessRunner, stopsAChildThatIgnoresTerminationAndGivesNothing) {
    const auto folder = freshFolder();
    const auto pidFile = folder / "pid";
    const auto output = shell("trap '' TERM; echo $$ > '" + pidFile.string() + "'; printf 'early'; "
                              "while :; do sleep 0.05; done", 0.3);
    EXPECT_EQ(output, std::nullopt);
    std::ifstream in(pidFile);
    pid_t pid = 0;
    in >> pid;
    ASSERT_GT(pid, 0);
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    std::filesystem::remove_all(folder);
}

TEST(ProcessRunner, ttyForPidAnswersNothingWithoutAProcessOrTerminal) {
    EXPECT_EQ(ProcessRunner::ttyForPid(0), std::nullopt);
    EXPECT_EQ(ProcessRunner::ttyForPid(-4), std::nullopt);
}
