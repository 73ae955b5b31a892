/*
 * Checks how a child process is linked to the session that started it, for headless print runs and
 * for codex exec runs. The child's environment carries a stamp with the parent's session id and
 * pid, and the lookup accepts it only after walking up the process tree to that pid and comparing
 * start times. Each case builds a small process tree in memory, changes one part and asks for the
 * parent. The result holds the stamped session id and both processes, each as a pid with its start
 * time. Where cost matters, the number of argument reads is checked as well.
 */
#include "TorvelCore/Claude/ClaudeChildLink.h"

#include "TorvelCoreTests/Claude/ClaudeChildProcessTable.h"

#include <gtest/gtest.h>

using namespace torvel;
using ClaudeChildLink::Parent;
using ClaudeChildLink::ProcessGeneration;
using torvel::testing::ClaudeChildProcessTable;
using Environment = std::map<std::string, std::string>;
using Arguments = std::vector<std::string>;

namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

// The stamp is three variables: the child flag, the session id and the parent's pid. The pid is
// passed as text so that cases can supply spellings that must not parse.
Environment stamp(std::string pid = "100", std::string session = "parent-session") {
    return {{"CLAUDE_CODE_CHILD_SESSION", "1"}, {"CLAUDE_CODE_SESSION_ID", std::move(session)},
            {"CLAUDE_PID", std::move(pid)}};
}

// The environment is taken by value, so the change stays in the returned copy; an existing key is
// overwritten and a new one is added.
Environment with(Environment environment, const std::string& key, const std::string& value) {
    environment[key] = value;
    return environment;
}

// claude (100) -> zsh (200) -> the print child (300).
ClaudeChildProcessTable printTable(Environment childEnvironment, Arguments childArguments = {"claude", "-p", "hi"}) {
    // The start times rise from 0 to 2 down the chain, so the parent is older than the child
    // unless a case changes that. Only the child carries the stamp.
    ClaudeChildProcessTable table;
    table.processes[100] = {1, at(0), Arguments{"claude"}, Environment{}};
    table.processes[200] = {100, at(1), Arguments{"zsh"}, Environment{}};
    table.processes[300] = {200, at(2), std::move(childArguments), std::move(childEnvironment)};
    return table;
}

const Parent printParent{"parent-session", ProcessGeneration{100, at(0)}, ProcessGeneration{300, at(2)}};

} // namespace

TEST(ClaudeChildLink, printChildNeedsAnExactSessionStamp) {
    // The stamp is read strictly: the flag must be "1", and the session id may hold no blank or
    // tab. 4294967396 is 2^32 + 100, so a parser that cut it to 32 bits would get 100, a real
    // ancestor, and link wrongly. A plus sign is allowed, and of the two session kinds tried only
    // "bg" rules the link out.
    const struct {
        const char* name;
        Environment environment;
        bool linked;
    } cases[] = {
        {"full stamp", stamp(), true},
        {"child flag is a word", with(stamp(), "CLAUDE_CODE_CHILD_SESSION", "true"), false},
        {"no child flag", Environment{{"CLAUDE_CODE_SESSION_ID", "parent-session"}, {"CLAUDE_PID", "100"}}, false},
        {"background job", with(stamp(), "CLAUDE_CODE_SESSION_KIND", "bg"), false},
        {"another session kind", with(stamp(), "CLAUDE_CODE_SESSION_KIND", "interactive"), true},
        {"session id with a leading blank", stamp("100", " parent-session"), false},
        {"session id with a tab", stamp("100", "parent\tsession"), false},
        {"empty session id", stamp("100", ""), false},
        {"no session id", Environment{{"CLAUDE_CODE_CHILD_SESSION", "1"}, {"CLAUDE_PID", "100"}}, false},
        {"parent pid with a plus", stamp("+100"), true},
        {"parent pid is the child", stamp("300"), false},
        {"parent pid 1", stamp("1"), false},
        {"parent pid 0", stamp("0"), false},
        {"negative parent pid", stamp("-100"), false},
        {"trailing letter", stamp("100a"), false},
        {"beyond 32 bits", stamp("4294967396"), false},
        {"blank parent pid", stamp(" 100"), false},
        {"no parent pid", Environment{{"CLAUDE_CODE_CHILD_SESSION", "1"}, {"CLAUDE_CODE_SESSION_ID", "s"}}, false},
    };
    for (const auto& c : cases) {
        // With no entry point given, the default arguments with "-p" are what mark the child as
        // headless, leaving the stamp as the only thing that varies.
        const auto parent = ClaudeChildLink::printChildParent(300, std::nullopt, printTable(c.environment).facts());
        EXPECT_EQ(parent.has_value(), c.linked) << c.name;
        // EXPECT does not stop the test, so the value is compared only when there is one.
        if (parent) {
            EXPECT_EQ(*parent, printParent) << c.name;
        }
    }
}

TEST(ClaudeChildLink, printChildRunsHeadlessByEntryPointOrArguments) {
    // An sdk entry point settles the question by itself, after trimming, so the arguments are
    // never read and the count is 0. Any other entry point falls back to looking for the flag. The
    // first argument is the program name, so "-p" standing alone is not a flag, and
    // "--print-config" does not count as "--print".
    const struct {
        const char* name;
        std::optional<std::string> entrypoint;
        std::optional<Arguments> arguments;
        bool linked;
        int argumentReads;
    } cases[] = {
        {"short flag", std::nullopt, Arguments{"claude", "-p", "hi"}, true, 1},
        {"long flag", std::nullopt, Arguments{"claude", "--model", "x", "--print"}, true, 1},
        {"flag merely begins so", std::nullopt, Arguments{"claude", "--print-config"}, false, 1},
        {"program alone", std::nullopt, Arguments{"-p"}, false, 1},
        {"interactive", std::nullopt, Arguments{"claude"}, false, 1},
        {"arguments unreadable", std::nullopt, std::nullopt, false, 1},
        {"sdk entry point", " sdk-ts\n", std::nullopt, true, 0},
        {"other entry point", "cli", Arguments{"claude", "-p"}, true, 1},
        {"other entry point, no flag", "cli", Arguments{"claude"}, false, 1},
    };
    for (const auto& c : cases) {
        ClaudeChildProcessTable table = printTable(stamp());
        // Absent arguments stand for a process whose arguments cannot be read, which must not
        // link.
        table.processes[300].arguments = c.arguments;
        const auto parent = ClaudeChildLink::printChildParent(
            300, c.entrypoint ? std::optional<std::string_view>(*c.entrypoint) : std::nullopt, table.facts());
        EXPECT_EQ(parent.has_value(), c.linked) << c.name;
        // A new table for each case starts its counter at zero, so the number belongs to this one
        // lookup.
        EXPECT_EQ(*table.argumentReads, c.argumentReads) << c.name;
    }
}

TEST(ClaudeChildLink, theStampedParentMustBeALiveAncestorNotYoungerThanTheChild) {
    {
        // The stamped id lives, but in another branch of the tree.
        ClaudeChildProcessTable table = printTable(stamp("150"));
        // Process 150 hangs directly under 1, while the child's chain is 300, 200, 100. Being
        // alive is not enough; the walk must meet the pid.
        table.processes[150] = {1, at(0), Arguments{"claude"}, Environment{}};
        EXPECT_EQ(ClaudeChildLink::printChildParent(300, std::nullopt, table.facts()), std::nullopt);
    }
    {
        ClaudeChildProcessTable table = printTable(stamp());
        table.processes[100].start = at(3);  // one second after the child: the id was reused
        EXPECT_EQ(ClaudeChildLink::printChildParent(300, std::nullopt, table.facts()), std::nullopt);
        // Equal start times are accepted; only a parent that started later than the child is
        // refused.
        table.processes[100].start = at(2);
        EXPECT_TRUE(ClaudeChildLink::printChildParent(300, std::nullopt, table.facts()).has_value());
        // An unknown start cannot prove that the pid was reused, so the link holds and the result
        // passes the missing start on.
        table.processes[100].start = std::nullopt;
        EXPECT_EQ(ClaudeChildLink::printChildParent(300, std::nullopt, table.facts())->process,
                  (ProcessGeneration{100, std::nullopt}));
    }
    {
        ClaudeChildProcessTable table = printTable(stamp());
        // Once the child itself is gone, there is no process to link and no stamp to read.
        table.processes.erase(300);
        EXPECT_EQ(ClaudeChildLink::printChildParent(300, std::nullopt, table.facts()), std::nullopt);
        EXPECT_EQ(ClaudeChildLink::printChildParent(1, std::nullopt, printTable(stamp()).facts()), std::nullopt);
    }
}

TEST(ClaudeChildLink, ancestorWalksEndOnCyclesAndLongChains) {
    {
        // 300 -> 200 -> 250 -> 200: the stamped 100 is never reached.
        ClaudeChildProcessTable table = printTable(stamp());
        // The walk has to end by itself here; without a bound or a memory of visited pids it would
        // circle between 200 and 250 forever.
        table.processes[200].parent = 250;
        table.processes[250] = {200, at(1), Arguments{"sh"}, Environment{}};
        EXPECT_EQ(ClaudeChildLink::printChildParent(300, std::nullopt, table.facts()), std::nullopt);
    }
    // Builds a tree with the given number of shells between 100 and 300. Each new shell hangs
    // under the one before, so the child needs one step more than there are shells to reach 100.
    const auto chain = [](int intermediates) {
        ClaudeChildProcessTable table;
        table.processes[100] = {1, at(0), Arguments{"claude"}, Environment{}};
        std::int32_t below = 100;
        for (int i = 0; i < intermediates; ++i) {
            const std::int32_t pid = 1000 + i;
            table.processes[pid] = {below, at(1), Arguments{"sh"}, Environment{}};
            below = pid;
        }
        table.processes[300] = {below, at(2), Arguments{"claude", "-p"}, stamp()};
        return table;
    };
    // With 63 shells, 100 is the 64th parent step and is still found. With 64 shells it would be
    // the 65th, which is past the limit, so a change of the limit by one shows up here.
    EXPECT_TRUE(ClaudeChildLink::printChildParent(300, std::nullopt, chain(63).facts()).has_value());
    EXPECT_EQ(ClaudeChildLink::printChildParent(300, std::nullopt, chain(64).facts()), std::nullopt);
    EXPECT_EQ(ClaudeChildLink::printChildParent(300, std::nullopt, chain(65).facts()), std::nullopt);
}

TEST(ClaudeChildLink, codexExecChildPassesOnlyThroughNonCodexOrExecAncestors) {
    // claude (100) -> middle (200) -> bash (250) -> codex exec (300).
    const auto table = [](std::optional<Arguments> middle, Arguments child = {"codex", "exec", "fix it"}) {
        ClaudeChildProcessTable value;
        value.processes[100] = {1, at(0), Arguments{"claude"}, Environment{}};
        value.processes[200] = {100, at(1), std::move(middle), Environment{}};
        value.processes[250] = {200, at(1), Arguments{"bash", "-c", "codex exec"}, Environment{}};
        value.processes[300] = {250, at(2), std::move(child), stamp()};
        return value;
    };
    const Parent parent{"parent-session", ProcessGeneration{100, at(0)}, ProcessGeneration{300, at(2)}};
    // An ancestor that is codex must itself be an exec run, long or short form; an interactive one
    // between the child and the stamped session breaks the link. Unreadable arguments also break
    // it, since the ancestor could be such a codex. The child has to be a codex exec run too, so a
    // stamped print child is not accepted here.
    const struct {
        const char* name;
        ClaudeChildProcessTable table;
        bool linked;
    } cases[] = {
        {"through a shell and an exec run", table(Arguments{"codex", "exec", "outer"}), true},
        {"through the short exec form", table(Arguments{"codex", "e", "outer"}), true},
        {"through another program", table(Arguments{"node", "runner.js"}), true},
        {"through an interactive codex", table(Arguments{"codex"}), false},
        {"through codex resume", table(Arguments{"codex", "resume"}), false},
        {"through an unreadable ancestor", table(std::nullopt), false},
        {"child is an interactive codex", table(Arguments{"sh"}, Arguments{"codex"}), false},
        {"child is no codex", table(Arguments{"sh"}, Arguments{"claude", "-p"}), false},
    };
    for (const auto& c : cases) {
        const auto found = ClaudeChildLink::codexExecParent(300, c.table.facts());
        EXPECT_EQ(found.has_value(), c.linked) << c.name;
        if (found) {
            EXPECT_EQ(*found, parent) << c.name;
        }
    }

    ClaudeChildProcessTable background = table(Arguments{"sh"});
    // The background mark rules out a codex child just as it does a print child, even though the
    // tree and the rest of the stamp are valid.
    background.processes[300].environment = with(stamp(), "CLAUDE_CODE_SESSION_KIND", "bg");
    EXPECT_EQ(ClaudeChildLink::codexExecParent(300, background.facts()), std::nullopt);
}
