/*
 * Checks how CodexArgv reads the argument vector of a process. programIndex finds the element that
 * is the Codex program, and the subcommand is looked for only after it, with options and the
 * values they take skipped. The remaining tests ask questions that build on these two: whether a
 * process is the managed daemon, an exec run or a host, and which thread a resume run reopens.
 * Each table row is one command line with its expected answers.
 */
#include "TorvelCore/Codex/CodexArgv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using torvel::CodexArgv::isManagedDaemon;
using torvel::CodexArgv::programIndex;
using torvel::CodexArgv::subcommand;

namespace {
using Argv = std::vector<std::string>;
// Written in capitals so that the resume cases show the id coming back as it was given, not turned
// to small letters.
constexpr const char* threadId = "0199A3F2-7C1B-7D40-9E55-3A1B2C3D4E5F";
} // namespace

TEST(CodexArgv, findsTheCodexProgramAndItsSubcommand) {
    // An empty program means that no element is Codex, and then there is no subcommand either. A
    // program without a subcommand is a valid result of its own, as for a lone package name under
    // npx.
    struct Case {
        const char* name;
        Argv arguments;
        std::optional<std::size_t> program;
        std::optional<std::string> subcommand;
    };
    // Which options take a value decides the result. In codex -m o3 exec the value o3 is consumed
    // and exec is found, while in codex --verbose value exec the option takes nothing and value is
    // the subcommand. An executable's last path component matches in any letter case, the package
    // name only as written.
    const std::vector<Case> cases = {
        {"empty", {}, std::nullopt, std::nullopt},
        {"every element holds white space", {"run codex now", "/usr/bin/co dex", "a\tcodex"}, std::nullopt,
         std::nullopt},
        {"a prompt naming codex is not the program", {"claude", "fix /usr/bin/codex please"}, std::nullopt,
         std::nullopt},
        {"upper-case last component", {"/opt/tools/CODEX", "exec"}, 0, "exec"},
        {"a look-alike binary", {"/opt/tools/codex-beta", "exec"}, std::nullopt, std::nullopt},
        {"a trailing slash is ignored", {"/opt/tools/codex/", "exec"}, 0, "exec"},
        {"the script under node", {"node", "/usr/lib/node_modules/@openai/codex/bin/codex.js", "exec"}, 1, "exec"},
        {"the mjs script", {"node", "/x/codex.mjs", "resume"}, 1, "resume"},
        {"the package under npx", {"npx", "@openai/codex@0.41.0", "resume", threadId}, 1, "resume"},
        {"the bare package name", {"npx", "@openai/codex"}, 1, std::nullopt},
        {"the package name is compared as written", {"npx", "@OpenAI/Codex@1"}, std::nullopt, std::nullopt},
        {"a value option consumes its value", {"codex", "-m", "o3", "exec"}, 0, "exec"},
        {"short options are case-sensitive", {"codex", "-C", "/repo", "-c", "k=v", "exec"}, 0, "exec"},
        {"an option holding = keeps the next element", {"codex", "--model=o3", "exec"}, 0, "exec"},
        {"= spares even a value option", {"codex", "-p=x", "work"}, 0, "work"},
        {"other options take no value", {"codex", "--verbose", "value", "exec"}, 0, "value"},
        {"a value option at the end", {"codex", "--profile"}, 0, std::nullopt},
        {"-- ends the scan", {"codex", "--", "exec"}, 0, std::nullopt},
        {"the subcommand is returned as written", {"codex", "EXEC"}, 0, "EXEC"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(programIndex(testCase.arguments), testCase.program) << testCase.name;
        EXPECT_EQ(subcommand(testCase.arguments), testCase.subcommand) << testCase.name;
    }
}

TEST(CodexArgv, recognisesOnlyTheManagedAppServerDaemon) {
    struct Case {
        const char* name;
        Argv arguments;
        bool daemon;
    };
    // Two things must hold: the subcommand is app-server, and the exact flag stands somewhere
    // after the program. In codex -c --managed-daemon app-server the flag is consumed as the value
    // of -c, which leaves app-server as the subcommand, and it still counts as the flag.
    const std::vector<Case> cases = {
        {"flag after the subcommand", {"codex", "app-server", "--managed-daemon"}, true},
        {"flag before the subcommand", {"codex", "--managed-daemon", "app-server"}, true},
        {"under node", {"node", "/x/@openai/codex/bin/codex.js", "app-server", "--managed-daemon"}, true},
        {"an app server without the flag", {"codex", "app-server"}, false},
        {"the flag on another subcommand", {"codex", "exec", "--managed-daemon"}, false},
        {"the flag before the program does not count", {"--managed-daemon", "codex", "app-server"}, false},
        {"the flag spelt otherwise", {"codex", "app-server", "--managed-daemon=1"}, false},
        {"the flag counts anywhere after the program", {"codex", "-c", "--managed-daemon", "app-server"}, true},
        {"no Codex at all", {"node", "app-server", "--managed-daemon"}, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(isManagedDaemon(testCase.arguments), testCase.daemon) << testCase.name;
    }
}

TEST(CodexArgv, tellsExecRunsFromHosts) {
    // In each row host is true just when process is true and exec is false, so a change to one
    // answer has to keep the three in step.
    struct Case {
        const char* name;
        Argv arguments;
        bool exec;
        bool process;
        bool host;
    };
    // Exec is judged by the subcommand, not by the word turning up. In codex --model exec the word
    // is the option's value, so no subcommand remains and the process is a host. Only exec and its
    // short form e count, in small letters.
    const std::vector<Case> cases = {
        {"empty", {}, false, false, false},
        {"interactive codex", {"/usr/local/bin/codex"}, false, true, true},
        {"exec", {"codex", "exec", "fix it"}, true, true, false},
        {"the short form", {"codex", "e"}, true, true, false},
        {"exec under node", {"node", "/usr/lib/node_modules/@openai/codex/bin/codex.js", "exec"}, true, true, false},
        {"exec after a value option", {"codex", "-m", "o3", "exec"}, true, true, false},
        {"a model named exec is no exec run", {"codex", "--model", "exec"}, false, true, true},
        {"exec is compared exactly", {"codex", "Exec"}, false, true, true},
        {"exec after -- is a prompt", {"codex", "--", "exec"}, false, true, true},
        {"resume is a host", {"codex", "resume", threadId}, false, true, true},
        {"no codex", {"node", "exec"}, false, false, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(torvel::CodexArgv::isExec(testCase.arguments), testCase.exec) << testCase.name;
        EXPECT_EQ(torvel::CodexArgv::isCodexProcess(testCase.arguments), testCase.process) << testCase.name;
        EXPECT_EQ(torvel::CodexArgv::isCodexHost(testCase.arguments), testCase.host) << testCase.name;
    }
}

TEST(CodexArgv, readsTheThreadAResumeRunReopens) {
    const std::string lower = "0199a3f2-7c1b-7d40-9e55-3a1b2c3d4e5f";
    struct Case {
        const char* name;
        Argv arguments;
        std::optional<std::string> thread;
    };
    // After resume the scan skips options with their values, so -m o3 does not hide the id behind
    // it. It then judges one element only: notes is no id, and the valid id that follows is not
    // tried. The short id lacks the last group of a UUID.
    const std::vector<Case> cases = {
        {"resume with an id", {"codex", "resume", threadId}, threadId},
        {"the id keeps its letter case", {"codex", "resume", lower}, lower},
        {"under npx", {"npx", "@openai/codex@0.41.0", "resume", threadId}, threadId},
        {"after a profile", {"codex", "-p", "work", "resume", threadId}, threadId},
        {"options between subcommand and id are skipped", {"codex", "resume", "-m", "o3", threadId}, threadId},
        {"--last names no thread", {"codex", "resume", "--last"}, std::nullopt},
        {"only the first element after the subcommand counts", {"codex", "resume", "notes", threadId}, std::nullopt},
        {"a short id", {"codex", "resume", "0199A3F2-7C1B-7D40-9E55"}, std::nullopt},
        {"-- ends the scan", {"codex", "resume", "--", threadId}, std::nullopt},
        {"another subcommand", {"codex", "exec", threadId}, std::nullopt},
        {"no subcommand", {"codex"}, std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(torvel::CodexArgv::resumedThreadId(testCase.arguments), testCase.thread) << testCase.name;
    }
}
