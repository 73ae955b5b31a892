#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Process/ProcessTable.h"

#include "Support/FakeProcessTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace torvel;
using torvel::testing::FakeProcessTable;

TEST(ProcessSearch, matchesLowerCasedPathsOrElseArgumentsInTheOrderExamined) {
    FakeProcessTable processes;
    processes.add(10, {"/usr/bin/node", {"node", "/usr/lib/node_modules/@Google/gemini-cli/bundle/gemini.js"}, std::nullopt, std::nullopt});
    processes.add(20, {"/home/ana/.Qoder/bin/qodercli/run", {}, std::nullopt, std::nullopt});
    processes.add(30, {"/usr/bin/python3", {"python3", "-m", "kimi_cli"}, std::nullopt, std::nullopt});
    processes.add(40, {"/usr/bin/vim", {"vim", "gemini.js"}, std::nullopt, std::nullopt});
    const ProcessTable::Binding binding(processes.reader());

    EXPECT_EQ(ProcessSearch::findPids({"/.qoder/bin/"}, {"/GEMINI-cli/bundle/", "kimi_cli"}, std::nullopt),
              (std::vector<std::int32_t>{10, 20, 30}));
    // Candidates are examined in their own order, and only they.
    EXPECT_EQ(ProcessSearch::findPids({}, {"gemini"}, std::vector<std::int32_t>{40, 10, 99}),
              (std::vector<std::int32_t>{40, 10}));
    EXPECT_TRUE(ProcessSearch::findPids({}, {}, std::nullopt).empty());
    // A path match needs no argument read.
    EXPECT_EQ(processes.argumentReads(20), 0);
}

TEST(ProcessSearch, neverMatchesAProcessWhoseExecutableCannotBeRead) {
    FakeProcessTable processes;
    const ProcessTableReader base = processes.reader();
    ProcessTableReader table = base;
    table.allPids = [] { return std::vector<std::int32_t>{7}; };
    table.executablePath = [](std::int32_t) { return std::optional<std::string>(); };
    table.arguments = [](std::int32_t) { return std::optional<std::vector<std::string>>({"kimi_cli"}); };
    const ProcessTable::Binding binding(table);
    EXPECT_TRUE(ProcessSearch::findPids({}, {"kimi_cli"}, std::nullopt).empty());
}

TEST(ProcessSearch, readsThisProcesssWorkingFolder) {
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(ProcessSearch::getCwd(::getpid()), std::string(buffer));
    EXPECT_EQ(ProcessSearch::getCwd(-1), std::nullopt);
}
