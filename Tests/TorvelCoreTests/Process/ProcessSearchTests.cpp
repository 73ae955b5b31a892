#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Process/ProcessTable.h"

#include "Support/FakeProcessTable.h"
#include "Support/NpmLayout.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace torvel;
using torvel::testing::FakeProcessTable;
namespace NpmLayout = torvel::testing::NpmLayout;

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

// npm runs a package's program through a link in a bin folder of any prefix; the link's target
// names the package.
TEST(ProcessSearch, followsTheLinkNodesScriptIsRunThroughToThePackage) {
    const torvel::testing::TemporaryFolder root("torvel-npm-layouts");
    const std::string bundle = "@google/gemini-cli/bundle/gemini.js";
    const std::string usrLocal = NpmLayout::installGlobally(root.file("usr/local"), bundle, "gemini");
    const std::string nvm = NpmLayout::installGlobally(root.file("home/.nvm/versions/node/v22.3.0"), bundle, "gemini");
    const std::string project = root.file("work/my app_1.é");
    NpmLayout::installInProject(project, bundle, "gemini");
    const std::string other = NpmLayout::installGlobally(root.file("opt/other"), "gemini-notes/cli.js", "gemini");
    const std::string gone = NpmLayout::installGlobally(root.file("opt/gone"), bundle, "gemini");
    std::filesystem::remove_all(root.file("opt/gone/lib"));

    const std::string node = "/usr/bin/node";
    struct Case {
        const char* name;
        std::string executable;
        std::vector<std::string> arguments;
        std::optional<std::string> cwd;
        bool found;
    } cases[] = {
        {"a link in /usr/local/bin", node, {"node", usrLocal}, "/work", true},
        {"a link in nvm's prefix", node, {"node", nvm}, "/work", true},
        {"the child it starts, an option first", node, {node, "--max-old-space-size=8192", nvm}, "/work", true},
        {"a project's .bin, from its folder", node, {"node", "node_modules/.bin/gemini"}, project, true},
        {"the same written with ./", node, {"node", "./node_modules/.bin/gemini", "--yolo"}, project, true},
        {"a relative script without a readable folder", node, {"node", "node_modules/.bin/gemini"}, std::nullopt, false},
        {"a link of that name to another package", node, {"node", other}, "/work", false},
        {"a link whose package was removed", node, {"node", gone}, "/work", false},
        {"only node's script is followed", "/usr/bin/vim", {"vim", nvm}, "/work", false},
    };
    FakeProcessTable processes;
    std::vector<std::int32_t> expected;
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(cases)); ++index) {
        const Case& c = cases[index];
        processes.add(100 + index, {c.executable, c.arguments, c.cwd, std::nullopt});
        if (c.found) expected.push_back(100 + index);
    }
    const ProcessTable::Binding oneScan(processes.reader().readingEachProcessOnce());
    const std::vector<std::int32_t> found = ProcessSearch::findPids({}, {"/gemini-cli/bundle/gemini.js"}, std::nullopt);
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(cases)); ++index) {
        const bool wasFound = std::find(found.begin(), found.end(), 100 + index) != found.end();
        EXPECT_EQ(wasFound, cases[index].found) << cases[index].name;
    }
    EXPECT_EQ(found, expected);

    // A second search of the scan resolves nothing again, and nothing but node's scripts is resolved.
    EXPECT_EQ(ProcessSearch::findPids({}, {"/gemini-cli/bundle/gemini.js"}, std::nullopt), expected);
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(cases)); ++index) {
        EXPECT_EQ(processes.scriptReads(100 + index), cases[index].executable == node ? 1 : 0) << cases[index].name;
    }
}

TEST(ProcessSearch, aLauncherAndTheChildItStartsAreOneProcessOfTheAgent) {
    FakeProcessTable processes;
    const std::string bundle = "/usr/lib/node_modules/@google/gemini-cli/bundle/gemini.js";
    processes.add(10, {"/usr/bin/node", {"node", bundle}, "/w", std::nullopt});
    processes.add(11, {"/usr/bin/node", {"/usr/bin/node", "--max-old-space-size=8192", bundle}, "/w", std::nullopt, 10});
    // A second one whose child has not started yet, with a shell of its own.
    processes.add(20, {"/usr/bin/node", {"node", bundle}, "/v", std::nullopt});
    processes.add(21, {"/usr/bin/bash", {"bash"}, "/v", std::nullopt, 20});
    // A native program and a native child of its own are two.
    processes.add(30, {"/opt/agent/bin/agent", {"agent"}, "/u", std::nullopt});
    processes.add(31, {"/opt/agent/bin/agent", {"agent"}, "/u", std::nullopt, 30});
    const ProcessTable::Binding binding(processes.reader());

    EXPECT_EQ(ProcessSearch::findPids({"/opt/agent/"}, {"/gemini-cli/bundle/"}, std::nullopt),
              (std::vector<std::int32_t>{11, 20, 30, 31}));
    EXPECT_EQ(ProcessSearch::findPids({}, {"/gemini-cli/bundle/"}, std::vector<std::int32_t>{10}),
              (std::vector<std::int32_t>{10}))
        << "a launcher whose child is not among the candidates";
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
