/*
 * Checks what ContextCapture finds out about the process and terminal behind a hook, and the JSON
 * keys it writes from that. Most tests run a table of named cases, with ancestry chains,
 * environments, process arguments and folder lookups passed in as data or callbacks, so those
 * results do not depend on what runs on the machine. resolveProcessContext turns a chain, a
 * command line and an argument reader into a ProcessContext, and writeProcessKeys and
 * writeTerminalKeys turn that context into payload keys. One test forks a real child to get a real
 * terminal, and the tmux test uses a runner that only records requests.
 */
#include "TorvelBridge/ContextCapture.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace torvel;
using torvel::testing::TemporaryFolder;

namespace {

JSON json(const char* text) { return JSON::parse(text); }

// Sets the flag and the tag together, so nullopt means that no --source was given. The state with
// the flag set but no tag cannot be made here; the test that needs it fills in the struct by hand.
BridgeCommandLine withSource(std::optional<std::string> source) {
    BridgeCommandLine line;
    line.hasSourceOption = source.has_value();
    line.sourceTag = std::move(source);
    return line;
}

// bash (the hook's shell) under a Claude process under a login shell.
const std::vector<AncestryEntry> claudeChain = {
    {100, "/usr/bin/bash"}, {90, "/home/dev/.local/share/claude/versions/2.0.1/claude"}, {80, "/usr/bin/zsh"}};

// Answers as if no process's arguments could be read, so a test that passes it gets its results
// from the chain and the command line alone.
std::optional<std::vector<std::string>> noArguments(std::int32_t) { return std::nullopt; }

} // namespace

// In the expected payloads _ppid is the tracked process and _hook_ppid the hook's own parent. On
// claudeChain the parent is shell 100 and the agent is 90, so both appear. When the parent itself
// is tracked, or nothing is (_ppid 0), _hook_ppid is left out.
TEST(ContextCapture, writesTheAgentAndTheProcessItTracks) {
    struct Case {
        const char* name;
        BridgeCommandLine commandLine;
        std::vector<AncestryEntry> ancestry;
        const char* expected;
    };
    // Differs from withSource(std::nullopt) only in the flag. The agent is found on the chain
    // either way, but with the flag set the payload must not get _via_plugin.
    BridgeCommandLine dangling;   // "--source" given last
    dangling.hasSourceOption = true;
    // Chains run from the hook's parent upwards, and shells are passed over in the search for a
    // program to track: {100 bash, 80 runner} gives 80, while {100 bash, 80 zsh} has no such
    // program and falls back to 100. A declared source that is not on the chain, codex over
    // claudeChain, keeps its own name but tracks 90.
    const std::vector<Case> cases = {
        {"declared source found on the chain", withSource("claude"), claudeChain,
         R"({"_source":"claude","_ppid":90,"_hook_ppid":100})"},
        {"source recognised from the chain marks a plugin hook", withSource(std::nullopt), claudeChain,
         R"({"_source":"claude","_via_plugin":true,"_ppid":90,"_hook_ppid":100})"},
        {"nothing recognised tracks the program that ran the hook's shell", withSource(std::nullopt),
         {{100, "/usr/bin/bash"}, {80, "/opt/tools/runner"}}, R"({"_ppid":80,"_hook_ppid":100})"},
        {"nothing recognised and only shells tracks the parent", withSource(std::nullopt),
         {{100, "/usr/bin/bash"}, {80, "/usr/bin/zsh"}}, R"({"_ppid":100})"},
        {"a declared source not on the chain tracks the program that ran the hook", withSource("codex"), claudeChain,
         R"({"_source":"codex","_ppid":90,"_hook_ppid":100,"_codex_hook_host":"terminal","_codex_hook_daemon":false})"},
        {"cline tracks no process", withSource("cline"), {{100, "/usr/bin/node"}}, R"({"_source":"cline","_ppid":0})"},
        {"the command-line variant of an IDE agent", withSource("cursor"),
         {{100, "/usr/bin/bash"}, {70, "/home/dev/.local/bin/cursor-agent"}},
         R"({"_source":"cursor-cli","_ppid":70,"_hook_ppid":100})"},
        {"a dangling --source still counts as given", dangling, claudeChain,
         R"({"_source":"claude","_ppid":90,"_hook_ppid":100})"},
    };
    for (const Case& testCase : cases) {
        const ProcessContext context =
            ContextCapture::resolveProcessContext(100, testCase.ancestry, testCase.commandLine, noArguments);
        JSON payload = JSON::object();
        ContextCapture::writeProcessKeys(payload, context, testCase.commandLine);
        // Comparing the whole object makes an unexpected extra key fail as well as a missing one,
        // which the cases without _via_plugin or _hook_ppid rely on.
        EXPECT_EQ(payload, json(testCase.expected)) << testCase.name << "\n  got " << payload.dump();
    }
}

// Cline's command-line program runs a session itself until it hands its sessions to the hub it
// also runs, whose process outlives every terminal that used it and whose terminal is none of theirs.
TEST(ContextCapture, aClineHookTracksTheCommandLineProgramThatRanItButNotItsHub) {
    // The hub and the terminal interface run from this same path, so the path cannot tell them
    // apart; the hub's argument list below has to.
    const std::string npmProgram = "/usr/lib/node_modules/cline/bin/.cline";
    const std::vector<std::string> hub = {npmProgram, "--cline-hub-daemon", "--cwd", "/work/app"};
    struct Case {
        const char* name;
        std::vector<AncestryEntry> ancestry;
        std::int32_t tracked;
        bool hubHosted;
    };
    // In the hub case the interface 4200 sits right behind the hub 4400 and would match by itself,
    // so the expected 0 means that the search must not go on past the hub. In the last case cline
    // is only a folder in the path of a bash, which must not count as the agent.
    const std::vector<Case> cases = {
        {"the terminal interface under npm's launcher", {{4200, npmProgram}, {4100, "/usr/bin/node"}, {4000, "/usr/bin/tmux"}},
         4200, false},
        {"the platform package's own program",
         {{4300, "/home/dev/.npm-global/lib/node_modules/cline/node_modules/@cline/cli-linux-x64/bin/cline"}}, 4300, false},
        {"the hub, though a terminal interface started it", {{4400, npmProgram}, {4200, npmProgram}}, 0, true},
        {"the editor", {{5000, "/usr/share/code/code"}, {4900, "/usr/share/code/code"}}, 0, false},
        {"a folder named like the agent", {{5100, "/home/cline/bin/bash"}}, 0, false},
    };
    for (const Case& testCase : cases) {
        // Only pid 4400 gets the hub's arguments. The other pids, those of the editor and of bash
        // included, report a plain cline command line, so these two must be turned down by their
        // paths.
        const auto arguments = [&](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            if (pid == 4400) return hub;
            return std::vector<std::string>{"cline"};
        };
        const ProcessContext context =
            ContextCapture::resolveProcessContext(testCase.ancestry.front().pid, testCase.ancestry, withSource("cline"), arguments);
        JSON payload = JSON::object();
        ContextCapture::writeProcessKeys(payload, context, withSource("cline"));
        // The default of -1 keeps a missing _ppid apart from a written 0, which is the expected
        // value where no process is tracked.
        EXPECT_EQ(payload.value("_ppid", -1), testCase.tracked) << testCase.name << "\n  got " << payload.dump();
        EXPECT_EQ(context.clineHookHubHosted, testCase.hubHosted) << testCase.name;

        TerminalSources sources;
        // The tmux variables are the same in each case, so whether _tmux_pane appears depends on
        // the context alone. The editor and bash cases track 0 and still keep the pane: being
        // hosted by the hub drops it, not the lack of a tracked process.
        sources.environment = {{"TMUX", "/tmp/tmux-1000/default,2231,0"}, {"TMUX_PANE", "%3"}};
        JSON terminal = JSON::object();
        ContextCapture::writeTerminalKeys(terminal, sources, context);
        EXPECT_EQ(terminal.contains("_tmux_pane"), !testCase.hubHosted) << testCase.name << "\n  got " << terminal.dump();
    }
}

// 77 is the parent the caller passes in as the fallback. TORVEL_HOOK_PARENT_PID replaces it only
// for a cline source and only when the value is usable as a process id: 42x must not be read as
// 42, 0 names no process, and 99999999999 is beyond the int32 maximum of 2147483647.
TEST(ContextCapture, aClineHookNamesTheProcessThatRanItsScript) {
    struct Case {
        const char* name;
        std::optional<std::string> source;
        std::optional<std::string> named;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"the script's parent", "cline", "4200", 4200},
        {"an older script names none", "cline", std::nullopt, 77},
        {"no process", "cline", "0", 77},
        {"not a number", "cline", "42x", 77},
        {"past a process id", "cline", "99999999999", 77},
        {"another agent's hook is its own parent's", "claude", "4200", 77},
    };
    for (const Case& testCase : cases) {
        std::map<std::string, std::string> environment;
        if (testCase.named) environment["TORVEL_HOOK_PARENT_PID"] = *testCase.named;
        EXPECT_EQ(ContextCapture::hookParentPID(environment, withSource(testCase.source), 77), testCase.expected)
            << testCase.name;
    }
}

// Multiplexer keys depend on the variable that marks being inside one: TMUX_PANE without TMUX
// gives no _tmux_pane, and ZELLIJ_PANE_ID without ZELLIJ no _zellij_pane_id, though _captured_env
// still lists both. For the superset pane, presence decides and not content: an empty
// SUPERSET_PANE_ID gives no pane id and still blocks the fallback to SUPERSET_TERMINAL_ID.
TEST(ContextCapture, writesTerminalKeysFromTheEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::optional<std::string> source;
        const char* payload;
        const char* expected;
    };
    // _captured_env keeps the raw variables while the keys beside it can hold processed values:
    // the iTerm id is cut to 8F3A-11:2 but captured as w0t0p0:8F3A-11:2. With nothing to capture
    // the object is left out, and the superset and cmux variables do not go into it.
    // _claude_config_dir is absent for codex, but without a source it is written even when empty.
    const std::vector<Case> cases = {
        {"nothing known: only the folders", {}, std::nullopt, "{}",
         R"({"_claude_config_dir":"","cwd":"/work"})"},
        {"empty variables are left out",
         {{"TERM_PROGRAM", ""}, {"KITTY_WINDOW_ID", ""}, {"CLAUDE_CONFIG_DIR", "/c"}}, "claude", "{}",
         R"({"_claude_config_dir":"/c","cwd":"/work"})"},
        {"iTerm ids keep what follows the first colon",
         {{"ITERM_SESSION_ID", "w0t0p0:8F3A-11:2"}, {"TERM_PROGRAM", "iTerm.app"},
          {"__CFBundleIdentifier", "com.googlecode.iterm2"}},
         "codex", "{}",
         R"({"_iterm_session":"8F3A-11:2","_term_app":"iTerm.app","_term_bundle":"com.googlecode.iterm2",)"
         R"("_captured_env":{"ITERM_SESSION_ID":"w0t0p0:8F3A-11:2","TERM_PROGRAM":"iTerm.app",)"
         R"("__CFBundleIdentifier":"com.googlecode.iterm2"},"cwd":"/work"})"},
        {"an iTerm id without a colon is sent whole, one ending in it as empty",
         {{"ITERM_SESSION_ID", "w0t0p0:"}}, "codex", "{}",
         R"({"_iterm_session":"","_captured_env":{"ITERM_SESSION_ID":"w0t0p0:"},"cwd":"/work"})"},
        {"a tmux pane outside tmux is ignored", {{"TMUX_PANE", "%3"}}, "codex", "{}",
         R"({"_captured_env":{"TMUX_PANE":"%3"},"cwd":"/work"})"},
        {"tmux with its pane and client",
         {{"TMUX", "/tmp/tmux-1000/default,2231,0"}, {"TMUX_PANE", "%3"}}, "codex", "{}",
         R"({"_tmux":"/tmp/tmux-1000/default,2231,0","_tmux_pane":"%3","_tmux_client_tty":"/dev/pts/9",)"
         R"("_captured_env":{"TMUX":"/tmp/tmux-1000/default,2231,0","TMUX_PANE":"%3"},"cwd":"/work"})"},
        {"zellij details only inside zellij",
         {{"ZELLIJ_PANE_ID", "4"}, {"ZELLIJ_SESSION_NAME", "s"}, {"WEZTERM_PANE", "2"}}, "codex", "{}",
         R"({"_wezterm_pane":"2","_captured_env":{"ZELLIJ_PANE_ID":"4","WEZTERM_PANE":"2"},"cwd":"/work"})"},
        {"zellij with its pane and session", {{"ZELLIJ", "0"}, {"ZELLIJ_PANE_ID", "4"}, {"ZELLIJ_SESSION_NAME", "s"}},
         "codex", "{}",
         R"({"_zellij":"0","_zellij_pane_id":"4","_zellij_session_name":"s","_captured_env":{"ZELLIJ_PANE_ID":"4"},)"
         R"("cwd":"/work"})"},
        {"an empty superset pane id hides the terminal id",
         {{"SUPERSET_PANE_ID", ""}, {"SUPERSET_TERMINAL_ID", "t1"}, {"SUPERSET_WORKSPACE_ID", "w"}}, "codex", "{}",
         R"({"_superset_workspace_id":"w","cwd":"/work"})"},
        {"the superset terminal id stands in for a missing pane id", {{"SUPERSET_TERMINAL_ID", "t1"}}, "codex",
         "{}", R"({"_superset_pane_id":"t1","cwd":"/work"})"},
        {"cmux ids", {{"CMUX_SURFACE_ID", "s1"}, {"CMUX_WORKSPACE_ID", "w1"}}, "codex", "{}",
         R"({"_cmux_surface_id":"s1","_cmux_workspace_id":"w1","cwd":"/work"})"},
        {"the agent's own cwd stays", {}, "codex", R"({"cwd":"/agent"})", R"({"cwd":"/agent"})"},
        {"a null cwd counts as the agent's", {}, "codex", R"({"cwd":null})", R"({"cwd":null})"},
    };
    for (const Case& testCase : cases) {
        TerminalSources sources;
        sources.environment = testCase.environment;
        // Counts the calls, because the right cwd in the payload would not show a needless or
        // repeated lookup.
        int folderLookups = 0;
        sources.currentDirectory = [&folderLookups] {
            ++folderLookups;
            return std::optional<std::string>("/work");
        };
        // Finding the client means asking tmux, so it must happen only when there is a pane to ask
        // about; the check below ties the one to the other.
        std::vector<std::string> askedPanes;
        sources.tmuxClientTTY = [&askedPanes](const std::string& pane) {
            askedPanes.push_back(pane);
            return std::optional<std::string>("/dev/pts/9");
        };
        // Built directly, with only effectiveSource filled in, so the keys follow from the
        // environment and the agent's name and not from a chain.
        ProcessContext context;
        context.effectiveSource = testCase.source;
        JSON payload = json(testCase.payload);
        ContextCapture::writeTerminalKeys(payload, sources, context);
        EXPECT_EQ(payload, json(testCase.expected)) << testCase.name << "\n  got " << payload.dump();
        EXPECT_EQ(askedPanes.empty(), !payload.contains("_tmux_pane")) << testCase.name;
        // contains looks at the key and not at its value, so a payload with a null cwd also
        // expects zero lookups.
        EXPECT_EQ(folderLookups, json(testCase.payload).contains("cwd") ? 0 : 1) << testCase.name;
    }
}

// Leaves tmuxClientTTY and currentDirectory unset, so the writer must cope with absent lookups:
// _tmux_client_tty and cwd are left out, while _tty still comes from the one lookup that is set.
TEST(ContextCapture, leavesOutTerminalFactsThatCannotBeFound) {
    TerminalSources sources;
    sources.environment = {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"TMUX_PANE", "%1"}};
    sources.terminalDevice = [] { return std::string("/dev/pts/4"); };
    ProcessContext context;
    context.effectiveSource = "claude";
    JSON payload = JSON::object();
    ContextCapture::writeTerminalKeys(payload, sources, context);
    EXPECT_EQ(payload, json(R"({"_tmux":"/tmp/tmux-0/default,1,0","_tmux_pane":"%1","_tty":"/dev/pts/4",)"
                            R"("_captured_env":{"TMUX":"/tmp/tmux-0/default,1,0","TMUX_PANE":"%1"},)"
                            R"("_claude_config_dir":""})"));
}

// The daemon's arguments outweigh the desktop app's path: the same program 90 under the app is
// marked app with plain app-server arguments, but terminal with the daemon flag true once it has
// daemonArguments. The daemon may also sit further up, as in the case where 90 is a plain codex
// and its parent 80 is the daemon.
TEST(ContextCapture, marksCodexHooksOfTheAppAndTheDaemonAndDropsTheDaemonClientsTerminal) {
    const char* appCli = "/Applications/Codex.app/Contents/Resources/codex-cli/bin/codex";
    const char* appMain = "/Applications/Codex.app/Contents/MacOS/Codex";
    const std::vector<std::string> daemonArguments = {"codex", "app-server", "--managed-daemon"};
    struct Case {
        const char* name;
        std::optional<std::string> source;
        std::vector<AncestryEntry> ancestry;   // the bridge's parent is 100
        std::map<std::int32_t, std::vector<std::string>> arguments;
        const char* expected;
    };
    // The expected strings are fragments that end in a comma. This one goes between a case's
    // fragment and the closing cwd when the terminal keys are to be written.
    const char* terminal = R"("_term_app":"kitty","_tty":"/dev/pts/2","_captured_env":{"TERM_PROGRAM":"kitty"},)";
    const std::vector<Case> cases = {
        {"a terminal codex", "codex", {{100, "/usr/bin/bash"}, {90, "/usr/local/bin/codex"}, {80, "/usr/bin/zsh"}},
         {{90, {"codex"}}},
         R"({"_source":"codex","_ppid":90,"_hook_ppid":100,"_codex_hook_host":"terminal",)"
         R"("_codex_hook_daemon":false,)"},
        {"a codex under the managed daemon keeps no terminal coordinates", "codex",
         {{100, "/usr/bin/bash"}, {90, "/usr/local/bin/codex"}, {80, "/usr/local/bin/codex"}},
         {{90, {"codex"}}, {80, daemonArguments}},
         R"({"_source":"codex","_ppid":90,"_hook_ppid":100,"_codex_hook_host":"terminal",)"
         R"("_codex_hook_daemon":true,)"},
        {"a codex the desktop app started", "codex", {{100, "/usr/bin/bash"}, {90, appCli}, {80, appMain}},
         {{90, {"codex", "app-server"}}},
         R"({"_source":"codex","_ppid":90,"_hook_ppid":100,"_codex_hook_host":"app","_codex_hook_daemon":false,)"},
        {"the daemon the desktop app started", "codex", {{100, "/usr/bin/bash"}, {90, appCli}, {80, appMain}},
         {{90, daemonArguments}},
         R"({"_source":"codex","_ppid":90,"_hook_ppid":100,"_codex_hook_host":"terminal",)"
         R"("_codex_hook_daemon":true,)"},
        {"other agents carry no codex keys", "claude",
         {{100, "/usr/bin/bash"}, {90, "/home/dev/.local/bin/claude"}, {80, "/usr/local/bin/codex"}},
         {{80, daemonArguments}}, R"({"_source":"claude","_ppid":90,"_hook_ppid":100,"_claude_config_dir":"",)"},
    };
    for (const Case& testCase : cases) {
        std::map<std::int32_t, int> reads;
        // Gives nullopt for a pid outside the case's map, such as shell 100 or the desktop app at
        // 80, so the app has to be recognised without its arguments.
        const auto reader = [&](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            ++reads[pid];
            const auto found = testCase.arguments.find(pid);
            if (found == testCase.arguments.end()) return std::nullopt;
            return found->second;
        };
        const BridgeCommandLine commandLine = withSource(testCase.source);
        const ProcessContext context =
            ContextCapture::resolveProcessContext(100, testCase.ancestry, commandLine, reader);
        TerminalSources sources;
        sources.environment = {{"TERM_PROGRAM", "kitty"}};
        sources.currentDirectory = [] { return std::optional<std::string>("/work"); };
        sources.terminalDevice = [] { return std::string("/dev/pts/2"); };
        JSON payload = JSON::object();
        ContextCapture::writeProcessKeys(payload, context, commandLine);
        ContextCapture::writeTerminalKeys(payload, sources, context);
        const bool daemon = context.codexHookDaemonHosted;
        // For a daemon the expected text has no _term_app, _tty or _captured_env, although the
        // sources offer all of them; cwd is still written.
        const std::string expected = std::string(testCase.expected) + (daemon ? "" : terminal) + R"("cwd":"/work"})";
        EXPECT_EQ(payload, json(expected.c_str())) << testCase.name << "\n  got " << payload.dump();
        // A process may be read once at most, however many results depend on its arguments. A pid
        // that was not asked about has no entry here and passes.
        for (const auto& [pid, count] : reads) EXPECT_EQ(count, 1) << testCase.name << ": pid " << pid;
    }
}

TEST(ContextCapture, detectsTheFirstTerminalOfTheBridgeTheAgentAndTheChain) {
    TemporaryFolder proc;
    // Field 7 of a stat line is the terminal's device number: 34816 + n is /dev/pts/n, 0 is none.
    const auto process = [&proc](int pid, int terminal) {
        // The name holds spaces and a closing parenthesis of its own, so a parser that splits at
        // blanks or stops at the first parenthesis would take the wrong field 7. For process 60
        // the value is 34819, which is /dev/pts/3.
        proc.write(std::to_string(pid) + "/stat", std::to_string(pid) + " (some (odd) name) S 1 1 1 " +
                                                      std::to_string(terminal) +
                                                      " 0 0 0 0 0 0 0 0 0 20 0 1 0 500 0 0\n");
    };
    // The chain's terminals must come from its entries, not from a second read, and the bridge's
    // own from /dev/tty: /proc holds only a process off the chain and one whose terminal the walk
    // left unread.
    process(60, 34816 + 3);   // a tracked process that is not on the chain
    process(70, 34816 + 8);   // the last entry of a cut chain
    const ProcessReader reader(proc.path(), "/dev");
    // A terminal of nullopt means the number was not read and may still be looked up; 0 means it
    // was read and the process has none.
    const auto entry = [](std::int32_t pid, std::optional<std::uint32_t> terminal) {
        return AncestryEntry{pid, std::nullopt, terminal};
    };
    // Both 30 and 40 have a terminal, so the order counts: with 20 tracked the result is
    // /dev/pts/7 from entry 30, and only tracking 40 gives /dev/pts/2.
    const std::vector<AncestryEntry> chain = {entry(20, 0), entry(30, 34816 + 7), entry(40, 34816 + 2)};

    struct Case {
        std::optional<std::uint32_t> ownTerminal;
        std::int32_t trackedPID;
        std::vector<AncestryEntry> ancestry;
        std::string expected;
    };
    // The last case offers a terminal on pids 0 and -3, which name no process, and expects an
    // empty string: an entry's terminal counts only with a positive pid.
    const std::vector<Case> cases = {
        {34816 + 5, 20, chain, "/dev/pts/5"},        // the bridge's own terminal first
        {std::nullopt, 40, chain, "/dev/pts/2"},     // then the tracked process
        {0, 40, chain, "/dev/pts/2"},                // (a device number of none is none)
        {std::nullopt, 20, chain, "/dev/pts/7"},     // then the chain
        {std::nullopt, 60, chain, "/dev/pts/3"},     // a tracked process off the chain is read
        // An unreadable entry is skipped; an unread terminal is read.
        {std::nullopt, 20, {entry(99, std::nullopt), entry(30, 34816 + 7)}, "/dev/pts/7"},
        {std::nullopt, 20, {entry(20, 0), entry(70, std::nullopt)}, "/dev/pts/8"},
        {std::nullopt, 20, {entry(10, 0), entry(0, 34816 + 1), entry(-3, 34816 + 1)}, ""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(ContextCapture::detectTTY(testCase.ownTerminal, testCase.trackedPID, testCase.ancestry, reader),
                  testCase.expected)
            << "own " << testCase.ownTerminal.value_or(0) << " tracked " << testCase.trackedPID;
    }
}

// /dev/tty must name the terminal the bridge's stat line names: none in a session without one,
// and the terminal a session leader opens first once it has.
TEST(ContextCapture, theBridgesOwnTerminalIsTheOneItsStatLineNames) {
    // A controlling terminal belongs to a session, so the steps run in a forked child and the test
    // process keeps its own. The child reports by exit code, since a failure recorded in its copy
    // of the test state would not reach the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setsid fails for a process group leader, which a freshly forked child is not. The new
        // session starts without a controlling terminal, as the next check expects. _exit skips
        // the exit handlers and buffered output inherited from the parent.
        if (::setsid() < 0) ::_exit(10);
        if (ContextCapture::controllingTerminal()) ::_exit(11);
        // O_NOCTTY keeps this open from giving the session a terminal; that is left to the open of
        // the other side below.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ::_exit(12);
        const std::string name = ::ptsname(master);
        // Opened without O_NOCTTY by a session leader that has no terminal, the device becomes the
        // session's controlling terminal. Only that effect is wanted, so the descriptor is not
        // kept.
        if (::open(name.c_str(), O_RDWR) < 0) ::_exit(13);
        const std::optional<std::uint32_t> own = ContextCapture::controllingTerminal();
        if (!own) ::_exit(14);
        const ProcessReader reader;
        // Two routes must lead to the name ptsname gave: the device number turned into a path, and
        // the path found for the child's own pid.
        if (reader.ttyPathForDevice(*own) != name || reader.ttyPath(::getpid()) != name) ::_exit(15);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit code exists only after a normal exit, so a child killed by a signal has to end the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setsid, 11 a terminal without one, 12 no pty, 13 its slave, "
                                         "14 no terminal once opened, 15 another device than the stat line's";
}

TEST(ContextCapture, findsOnlyExecutableBinariesInTheFixedFolders) {
    TemporaryFolder folder;
    const std::string plain = folder.write("plain/tmux", "");
    const std::string runnable = folder.write("runnable/tmux", "#!/bin/sh\n");
    // The modes are set explicitly, so the result does not rest on the umask or on how the folder
    // helper creates files.
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(runnable, std::filesystem::perms::owner_all);

    // A missing folder and one whose tmux cannot be executed come before the right one, so the
    // search must go on past both instead of stopping at the first file with the name.
    const std::vector<std::string> folders = {folder.file("missing/"), folder.file("plain/"), folder.file("runnable/")};
    EXPECT_EQ(ContextCapture::findBinary("tmux", folders), runnable);
    EXPECT_EQ(ContextCapture::findBinary("tmux", {folder.file("plain/")}), std::nullopt);
    EXPECT_EQ(ContextCapture::findBinary("zellij", folders), std::nullopt);
}

namespace {

// Starts no process: each call gets the same prepared result, and the requests are kept for the
// test to inspect.
class ScriptedRunner : public CommandRunner {
public:
    explicit ScriptedRunner(CommandResult result) : result(std::move(result)) {}
    CommandResult run(const CommandRequest& request) const override {
        requests.push_back(request);
        return result;
    }
    CommandResult result;
    // mutable because run is const and still has to record.
    mutable std::vector<CommandRequest> requests;
};

// Describes a command that ran to its end. The timed-out and truncated results below start from it
// and set one flag each.
CommandResult finished(int status, std::string output) {
    CommandResult result;
    result.exitStatus = status;
    result.standardOutput = std::move(output);
    return result;
}

} // namespace

TEST(ContextCapture, asksTmuxForThePaneClientWithinAShortLimit) {
    TemporaryFolder folder;
    const std::string tmux = folder.write("bin/tmux", "#!/bin/sh\n");
    std::filesystem::permissions(tmux, std::filesystem::perms::owner_all);
    const std::vector<std::string> folders = {folder.file("bin/")};

    // This result and the truncated one carry exit status 0 and a usable device path, so only the
    // flag can be the reason for the nullopt they expect.
    CommandResult timedOut = finished(0, "/dev/pts/1\n");
    timedOut.timedOut = true;
    CommandResult truncated = finished(0, "/dev/pts/1\n");
    truncated.standardOutputTruncated = true;
    CommandResult missing;
    missing.failure = CommandFailure::notExecutable;
    struct Case {
        CommandResult result;
        std::optional<std::string> expected;
    };
    // Blanks and the newline around a path are trimmed, and output that is blank after that counts
    // as no answer. The byte 0xff cannot occur in UTF-8, so that output is refused even with exit
    // status 0.
    const std::vector<Case> cases = {
        {finished(0, "  /dev/pts/3\n"), "/dev/pts/3"},
        {finished(1, "/dev/pts/3\n"), std::nullopt},
        {finished(0, " \n"), std::nullopt},
        {finished(0, "/dev/pts/\xff"), std::nullopt},
        {timedOut, std::nullopt},
        {truncated, std::nullopt},
        {missing, std::nullopt},
    };
    for (const Case& testCase : cases) {
        const ScriptedRunner runner(testCase.result);
        EXPECT_EQ(ContextCapture::tmuxClientTTY("%3", runner, folders), testCase.expected)
            << testCase.result.standardOutput;
        // An assertion that ends the test, because front() on an empty vector is undefined. The
        // runner is new for each case, so the count starts at zero.
        ASSERT_EQ(runner.requests.size(), 1u);
        const CommandRequest& request = runner.requests.front();
        EXPECT_EQ(request.executable, tmux);
        EXPECT_EQ(request.arguments,
                  (std::vector<std::string>{"display-message", "-p", "-t", "%3", "-F", "#{client_tty}"}));
        // The bound is on the sum, so raising one value must leave room for the other: 1.5 with
        // 0.5 passes, 1.5 with 1.0 does not.
        EXPECT_LE(request.timeLimit + request.terminationGrace, 2.0);
    }

    // The prepared answer is a valid one, so nullopt can only come from the missing binary. The
    // binary is looked up first, and without it no command may be requested.
    const ScriptedRunner runner(finished(0, "/dev/pts/3"));
    EXPECT_EQ(ContextCapture::tmuxClientTTY("%3", runner, {folder.file("nowhere/")}), std::nullopt);
    EXPECT_TRUE(runner.requests.empty());
}
