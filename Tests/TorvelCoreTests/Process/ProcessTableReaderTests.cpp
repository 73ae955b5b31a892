#include "TorvelCore/Process/ProcessTableReader.h"

#include "Support/NpmLayout.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace torvel;

namespace {

struct CountingTable {
    std::vector<std::int32_t> pids{10, 11};
    int pidAsks = 0;
    std::map<std::int32_t, int> pathAsks;
    std::map<std::int32_t, int> argumentAsks;
    std::map<std::int32_t, int> parentAsks;
    std::map<std::int32_t, int> scriptAsks;

    ProcessTableReader reader() {
        ProcessTableReader table;
        table.allPids = [this] { ++pidAsks; return pids; };
        table.executablePath = [this](std::int32_t pid) -> std::optional<std::string> {
            ++pathAsks[pid];
            if (pid == 10) return "/usr/bin/codex";
            return std::nullopt;
        };
        table.arguments = [this](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            ++argumentAsks[pid];
            if (pid == 10) return std::vector<std::string>{"codex", "resume"};
            return std::nullopt;
        };
        table.parentPid = [this](std::int32_t pid) -> std::optional<std::int32_t> {
            ++parentAsks[pid];
            if (pid == 10) return 1;
            return std::nullopt;
        };
        table.scriptPath = [this](std::int32_t pid) -> std::optional<std::string> {
            ++scriptAsks[pid];
            if (pid == 10) return "/usr/lib/node_modules/@openai/codex/bin/codex.js";
            return std::nullopt;
        };
        return table;
    }
};

} // namespace

TEST(ProcessTableReader, readingEachProcessOnceAsksTheBaseOncePerQuestionAndKeepsOneList) {
    CountingTable base;
    const ProcessTableReader once = base.reader().readingEachProcessOnce();

    EXPECT_EQ(once.allPids(), (std::vector<std::int32_t>{10, 11}));
    base.pids = {10, 11, 12};   // a process started during the scan
    EXPECT_EQ(once.allPids(), (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(base.pidAsks, 1);

    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(once.executablePath(10), std::optional<std::string>("/usr/bin/codex"));
        EXPECT_EQ(once.executablePath(11), std::nullopt);
        EXPECT_EQ(once.arguments(10), (std::optional<std::vector<std::string>>({"codex", "resume"})));
        EXPECT_EQ(once.arguments(11), std::nullopt);
        EXPECT_EQ(once.parentPid(10), 1);
        EXPECT_EQ(once.parentPid(11), std::nullopt);
        EXPECT_EQ(once.scriptPath(10), "/usr/lib/node_modules/@openai/codex/bin/codex.js");
        EXPECT_EQ(once.scriptPath(11), std::nullopt);
    }
    EXPECT_EQ(base.pathAsks[10], 1);
    EXPECT_EQ(base.pathAsks[11], 1);   // a none-answer is remembered as well
    EXPECT_EQ(base.argumentAsks[10], 1);
    EXPECT_EQ(base.argumentAsks[11], 1);
    for (const std::int32_t pid : {10, 11}) {
        EXPECT_EQ(base.parentAsks[pid], 1);
        EXPECT_EQ(base.scriptAsks[pid], 1);
    }

    // A second scan starts from nothing.
    const ProcessTableReader next = base.reader().readingEachProcessOnce();
    EXPECT_EQ(next.allPids(), (std::vector<std::int32_t>{10, 11, 12}));
    next.executablePath(10);
    EXPECT_EQ(base.pathAsks[10], 2);
}

// The table over /proc: a script run by node is found through its working folder and its links.
TEST(ProcessTableReader, overProcResolvesTheScriptNodeRunsAndReadsTheParent) {
    const torvel::testing::TemporaryFolder root("torvel-table-over-proc");
    const std::string project = root.file("work/my app");
    torvel::testing::NpmLayout::installInProject(project, "@openai/codex/bin/codex.js", "codex");
    const std::string proc = root.file("proc");
    const auto addProcess = [&](int pid, const std::string& executable, const std::vector<std::string>& arguments, int parent) {
        const std::string folder = proc + "/" + std::to_string(pid);
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink(executable, folder + "/exe");
        std::filesystem::create_symlink(project, folder + "/cwd");
        std::ofstream commandLine(folder + "/cmdline", std::ios::binary);
        for (const std::string& argument : arguments) commandLine << argument << '\0';
        std::ofstream(folder + "/stat") << pid << " (x) S " << parent << " 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 100 0 0\n";
    };
    addProcess(7, "/usr/bin/node", {"node", "node_modules/.bin/codex"}, 1);
    addProcess(8, "/usr/bin/vim", {"vim", "node_modules/.bin/codex"}, 7);
    addProcess(9, "/usr/bin/node", {"node", "node_modules/.bin/missing"}, 0);

    const ProcessTableReader table = ProcessTableReader::over(ProcessReader(proc));
    EXPECT_EQ(table.scriptPath(7), project + "/node_modules/@openai/codex/bin/codex.js");
    EXPECT_EQ(table.scriptPath(8), std::nullopt) << "not run by node";
    EXPECT_EQ(table.scriptPath(9), std::nullopt) << "no such file";
    EXPECT_EQ(table.parentPid(8), 7);
    EXPECT_EQ(table.parentPid(9), std::nullopt) << "a parent of 0 is none";
    EXPECT_EQ(table.parentPid(10), std::nullopt);
}
