/*
 * Checks how a hook's chain of parent processes is turned into an agent's name and into the pids
 * to follow. The chain runs from the nearest process outward. sourceMatchesExecutablePath asks
 * whether one path belongs to a given source, and inferSource asks which built-in source a whole
 * chain shows. resolvedTrackedPID and resolvedSessionPID choose a process from the same chain, and
 * cliVariantOverride corrects a declared name. Later tests add script arguments, command names and
 * packagers' wrappers. The chains are literals, so no real process is read, but one test changes
 * the shared provider of custom sources.
 */
#include "TorvelCore/Liveness/AgentSignatures.h"
#include "TorvelCore/Process/CLIProcessResolver.h"
#include "TorvelCore/Process/PackagerWrapper.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

using namespace torvel;
using CLIProcessResolver::Ancestry;

// A source can have aliases, so a matching path need not contain its name: coco counts for
// traecli, agy for google-antigravity and pi for omp. An absent source gives false even for a path
// that plainly names an agent.
TEST(CLIProcessResolver, matchesExecutablePathsOfEachSource) {
    struct Case {
        std::string path;
        std::optional<std::string> source;
        bool expected;
    };
    // A program's name has to end with its component or before a space that starts the arguments:
    // codexd and claude-helper fail, while "codex exec --json" passes. Below versions/ exactly one
    // visible name is accepted, so the empty name, .lock and the deeper lib/helper all fail. The
    // ending " (deleted)" is what Linux adds to a process's executable link once the file has been
    // removed, so it must not break the match.
    const Case cases[] = {
        {"/usr/local/bin/Claude", "claude", true},  // the path is compared in lower case
        {"/usr/local/bin/claude", "Claude ", true},  // the source is normalised
        {"/usr/local/bin/claude", std::nullopt, false},
        {"/usr/local/bin/claude", "no-such-agent", false},
        {"/usr/local/bin/claude-helper", "claude", false},
        {"/usr/local/bin/codexd", "codex", false},
        {"/usr/local/bin/codex exec --json", "codex", true},
        {"/opt/claude-tools/bin/claude", "claude", true},  // an earlier folder of the same name is passed over
        {"/opt/codex/codex-1/codex --json", "codex", true},
        {"claude", "claude", false},                       // no folder before the name
        // Claude Code's installer names each release's program by its version.
        {"/home/me/.local/share/claude/versions/2.1.358", "claude", true},
        {"/home/me/.local/share/claude/versions/2.1.358 (deleted)", "claude", true},  // updated while it runs
        {"/home/me/.local/share/claude/versions/", "claude", false},
        {"/home/me/.local/share/claude/versions/2.1.358/lib/helper", "claude", false},
        {"/home/me/.local/share/claude/versions/.lock", "claude", false},
        {"/home/me/.local/share/claude/versions/2.1.358", "codex", false},
        {"/opt/trae/coco", "traecli", true},
        {"/opt/trae/traecli run", "traecli", true},
        {"/opt/trae/cocoa", "traecli", false},
        {"/usr/bin/qwen-code", "qwen", true},
        {"/usr/bin/qwen --yolo", "qwen", true},
        {"/usr/bin/gemini", "gemini", true},
        {"/home/me/.local/bin/cursor-agent-wrapper", "cursor-agent", true},  // contains is enough here
        {"/usr/share/cursor/cursor", "cursor-cli", false},
        {"/usr/lib/node_modules/@qoder-ai/qodercli/bin/run.js", "qodercli", true},
        {"/usr/local/bin/qodercli", "qoder-cli", true},
        {"/usr/local/bin/agy", "google-antigravity", true},
        {"/opt/google-antigravity/bin/launcher", "google-antigravity", true},
        {"/home/me/.opencode/bin/opencode", "opencode", true},
        {"/usr/local/bin/kiro-cli", "kiro", true},
        // "pi" names only its own executable, not every file or folder starting with "pi".
        {"/usr/local/bin/pi", "pi", true},
        {"/usr/local/bin/pi --flag", "pi", true},
        {"/usr/local/bin/pi", "omp", true},
        {"/usr/bin/pip3", "pi", false},
        {"/usr/lib/pipewire/x", "pi", false},
        {"/usr/bin/pi-helper", "pi", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLIProcessResolver::sourceMatchesExecutablePath(c.path, c.source), c.expected)
            << c.path << " / " << c.source.value_or("<absent>");
    }
}

// Two orders apply: processes are tried from the nearest outward, and the sources are tried in a
// set order within one process. A nearer weak candidate therefore must not match by accident, or
// it would hide the real agent further out.
TEST(CLIProcessResolver, infersTheNearestBuiltInCommandLineAgent) {
    struct Case {
        const char* name;
        Ancestry ancestry;
        std::optional<std::string> expected;
    };
    // With codex at pid 10 and claude at pid 11 the answer is codex. A cursor-agent path answers
    // "cursor-cli", never the IDE's own "cursor", and the IDE's program on its own yields no
    // answer.
    const Case cases[] = {
        {"entries without a path are skipped",
         {{10, std::nullopt}, {11, ""}, {12, "/usr/local/bin/gemini"}},
         "gemini"},
        {"the IDE host is no candidate", {{10, "/Applications/X/bin/cursor-agent"}}, "cursor-cli"},
        {"the nearest process wins", {{10, "/usr/bin/codex"}, {11, "/usr/bin/claude"}}, "codex"},
        {"-cli variants first within one process", {{10, "/opt/kimi/bin/cursor-agent"}}, "cursor-cli"},
        {"an IDE application alone", {{10, "/usr/share/cursor/cursor"}}, std::nullopt},
        {"package tools are not pi", {{10, "/bin/zsh"}, {11, "/usr/bin/pip3"}, {12, "/usr/lib/pipewire/pw"}},
         std::nullopt},
        {"pi itself", {{10, "/bin/zsh"}, {11, "/usr/local/bin/pi"}}, "pi"},
        {"Claude Code by its installer's own path",
         {{10, "/bin/sh"}, {11, "/home/me/.local/share/claude/versions/2.1.358"}},
         "claude"},
        {"no ancestry", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CLIProcessResolver::inferSource(c.ancestry), c.expected) << c.name;
}

TEST(CLIProcessResolver, neverInfersCustomSources) {
    // The provider is shared by the whole process, so it is saved here and put back at the end;
    // otherwise later tests would see "mytool" as a declared source. A failed EXPECT does not
    // leave the test, so the restoring call is still reached.
    const auto previous = SessionSnapshot::customCLIConfigsProvider();
    SessionSnapshot::setCustomCLIConfigsProvider(
        [] { return std::optional<Bytes>(bytesOf(R"([{"source": "mytool", "name": "My Tool"}])")); });
    const Ancestry ancestry = {{10, "/opt/mytool/bin/mytool"}};
    // The path does fit the custom source, as the next check shows, so nullopt here means that
    // inference does not consider custom sources at all.
    EXPECT_EQ(CLIProcessResolver::inferSource(ancestry), std::nullopt);
    // A declared custom source is still recognised by the generic rule.
    EXPECT_TRUE(CLIProcessResolver::sourceMatchesExecutablePath("/opt/mytool/bin/mytool", "MyTool"));
    SessionSnapshot::setCustomCLIConfigsProvider(previous);
}

// nullopt means that the declared name stands. A name changes only when it is an IDE source and
// the chain holds that same product's command line program: "qoder" with a cursor-agent process is
// left alone, and so is "cursor-cli", which is already the variant.
TEST(CLIProcessResolver, switchesDeclaredIDESourcesToTheirCommandLineVariant) {
    struct Case {
        std::optional<std::string> declared;
        Ancestry ancestry;
        std::optional<std::string> expected;
    };
    // The entry without a path comes first, so a switch to cursor-cli also shows that the search
    // goes on past a process it cannot read.
    const Ancestry cursorAgent = {{10, std::nullopt}, {11, "/home/me/.local/bin/cursor-agent"}};
    const Ancestry qoderCLI = {{10, "/usr/local/bin/qodercli --print"}};
    const Case cases[] = {
        {"Cursor", cursorAgent, "cursor-cli"},
        {"cursor", {{10, "/usr/share/cursor/cursor"}}, std::nullopt},
        {"qoder", qoderCLI, "qoder-cli"},
        {"qoder", cursorAgent, std::nullopt},
        {"codex", cursorAgent, std::nullopt},
        {"cursor-cli", cursorAgent, std::nullopt},
        {std::nullopt, cursorAgent, std::nullopt},
        {"cursor", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLIProcessResolver::cliVariantOverride(c.declared, c.ancestry), c.expected)
            << c.declared.value_or("<absent>");
    }
}

// Both functions search for the same source from opposite ends of the chain. They differ only when
// it matches more than one process, as when one agent was started from inside another.
TEST(CLIProcessResolver, picksTheNearestProcessToTrackAndTheOutermostForTheSession) {
    // For "claude" the tracked pid is 200 and the session pid 400; the terminal at 300 between
    // them does not end the search.
    const Ancestry twoClaudes = {
        {100, "/bin/zsh"}, {200, "/usr/local/bin/claude"}, {300, "/usr/bin/gnome-terminal"}, {400, "/usr/local/bin/claude"}};
    const Ancestry noClaude = {{100, "/bin/zsh"}, {200, "/usr/bin/bash"}};
    struct Case {
        const char* name;
        std::int32_t parent;
        std::optional<std::string> source;
        Ancestry ancestry;
        std::int32_t tracked;
        std::int32_t session;
    };
    // The parent pid 99 is in none of these chains, so a result of 99 can only be the fallback. A
    // parent of zero or less is returned as it is, even though twoClaudes holds matches. With no
    // source, 200 is chosen because the zsh at 100 is passed over as a shell.
    const Case cases[] = {
        {"two claude processes", 99, "claude", twoClaudes, 200, 400},
        {"any spelling of the source", 99, " Claude", twoClaudes, 200, 400},
        {"one matching process", 99, "claude", {{100, "/bin/zsh"}, {200, "/usr/local/bin/claude"}}, 200, 200},
        {"only shells", 99, "claude", noClaude, 99, 99},
        {"no source", 99, std::nullopt, {{100, "/bin/zsh"}, {200, "/usr/local/bin/claude"}}, 200, 200},
        {"a parent pid of zero", 0, "claude", twoClaudes, 0, 0},
        {"a negative parent pid", -1, "claude", twoClaudes, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLIProcessResolver::resolvedTrackedPID(c.parent, c.source, c.ancestry), c.tracked) << c.name;
        EXPECT_EQ(CLIProcessResolver::resolvedSessionPID(c.parent, c.source, c.ancestry), c.session) << c.name;
    }
}

// Each agent as npm installs it on Linux, seen as the hook's process chain sees it.
TEST(CLIProcessResolver, recognisesEachAgentsNpmLayout) {
    // The source is both the name that inferSource must give and the one passed back to the other
    // functions. nullopt marks a process that must not be taken for an agent.
    struct Case {
        const char* name;
        AncestryEntry process;
        std::optional<std::string> source;  // what the chain infers
    };
    // The arguments are left out unless a row needs them, which keeps "not known" apart from a
    // real argument list.
    const auto running = [](std::string executable, std::optional<std::string> command,
                            std::optional<std::vector<std::string>> arguments = std::nullopt) {
        return AncestryEntry{.pid = 200,
                             .executablePath = std::move(executable),
                             .commandName = std::move(command),
                             .arguments = std::move(arguments)};
    };
    // In the node rows the executable says only "node", so the agent has to come from the script
    // among the arguments. Options before it are stepped over: in "node --no-warnings=DEP0040
    // /usr/bin/gemini" the script is the third entry. The same reading must not apply to a shell,
    // and a plain server.js must not turn node into an agent.
    const Case cases[] = {
        // The package's bin entry is "bin/claude.exe", a copy of the native binary.
        {"Claude Code from npm",
         running("/usr/lib/node_modules/@anthropic-ai/claude-code/bin/claude.exe", "claude.exe"), "claude"},
        {"Claude Code from npm under a user prefix",
         running("/home/me/.npm-global/lib/node_modules/@anthropic-ai/claude-code/bin/claude.exe", "claude"),
         "claude"},
        // Without its install step the wrapper starts the platform package's binary.
        {"Claude Code's platform binary",
         running("/usr/lib/node_modules/@anthropic-ai/claude-code-linux-x64/claude", "claude"), "claude"},
        {"Claude Code as a version-named file",
         running("/home/me/.local/share/claude/versions/2.1.358", "claude"), "claude"},
        {"Codex's native binary",
         running("/usr/lib/node_modules/@openai/codex/node_modules/@openai/codex-linux-x64/vendor/"
                 "x86_64-unknown-linux-musl/bin/codex",
                 "codex"),
         "codex"},
        {"Codex's node launcher",
         running("/usr/bin/node", "node", std::vector<std::string>{"node", "/usr/bin/codex"}), "codex"},
        {"Gemini through its bin link",
         running("/usr/bin/node", "node", std::vector<std::string>{"node", "--no-warnings=DEP0040", "/usr/bin/gemini"}),
         "gemini"},
        {"Gemini through its bundle",
         running("/usr/local/bin/node", "node",
                 std::vector<std::string>{"node", "/usr/lib/node_modules/@google/gemini-cli/bundle/gemini.js"}),
         "gemini"},
        {"Qwen through its bin link",
         running("/usr/bin/node", "node", std::vector<std::string>{"node", "/home/me/.npm-global/bin/qwen", "-y"}),
         "qwen"},
        {"Qwen through its entry file",
         running("/usr/bin/node", "node",
                 std::vector<std::string>{"node", "/usr/lib/node_modules/@qwen-code/qwen-code/cli.js"}),
         "qwen"},
        {"node running something else",
         running("/usr/bin/node", "node", std::vector<std::string>{"node", "/srv/app/server.js"}), std::nullopt},
        {"a shell's arguments are not read as a script",
         running("/bin/sh", "sh", std::vector<std::string>{"sh", "/usr/bin/gemini"}), std::nullopt},
        {"a command name alone", running("/opt/tools/launcher", "gemini"), "gemini"},
        {"a look-alike command name", running("/usr/bin/claude-helper", "claude-helper"), std::nullopt},
    };
    for (const Case& c : cases) {
        // The hook's shell stands nearest, as it would in a real chain, so each row also shows
        // that the shell does not stop the search or get picked itself.
        const Ancestry ancestry = {{100, "/bin/sh", std::nullopt, "sh"}, c.process};
        EXPECT_EQ(CLIProcessResolver::inferSource(ancestry), c.source) << c.name;
        if (c.source) {
            // This alone would not prove a match, since the nearest program that is no shell would
            // also give 200; the check below ties the process to the source.
            EXPECT_EQ(CLIProcessResolver::resolvedTrackedPID(100, c.source, ancestry), 200) << c.name;
            EXPECT_TRUE(CLIProcessResolver::sourceMatchesProcess(c.process, c.source)) << c.name;
        }
    }
}

// A shell that runs one hook ends with it; where no process is the agent's, the card follows the
// program that ran the hook.
TEST(CLIProcessResolver, withNoAgentInTheChainTracksTheNearestProgramThatIsNoShell) {
    const AncestryEntry dash{100, "/usr/bin/dash", std::nullopt, "dash"};
    const AncestryEntry bash{101, "/usr/bin/bash", std::nullopt, "bash"};
    // Neither its path nor its command name fits a known agent, so only the fallback can choose
    // it.
    const AncestryEntry renamedAgent{200, "/home/me/bin/my-agent", std::nullopt, "my-agent"};
    const AncestryEntry tmux{300, "/usr/bin/tmux", std::nullopt, "tmux: server"};
    struct Case {
        const char* name;
        std::optional<std::string> source;
        Ancestry ancestry;
        std::int32_t tracked;
        std::int32_t session;
    };
    // A match anywhere in the chain is looked for before the fallback: claude at 200 beats timeout
    // at 150. Without a match both functions take the nearest program that is no shell, so the
    // session pid is 200 and not the outermost tmux at 300. For busybox the command name decides:
    // as "sh" it is passed over, as "timeout" it is taken. An entry with neither path nor command
    // name is taken too, at 150, while pid 1 is refused and leaves the parent, 99.
    const Case cases[] = {
        {"the shells above the bridge are passed over", "claude", {dash, bash, renamedAgent, tmux}, 200, 200},
        {"with no source too", std::nullopt, {dash, bash, renamedAgent, tmux}, 200, 200},
        {"a program that runs the hook itself", "gemini", {renamedAgent, tmux}, 200, 200},
        {"the agent still wins over a nearer program",
         "claude",
         {dash, {150, "/usr/bin/timeout", std::nullopt, "timeout"}, {200, "/usr/local/bin/claude"}, tmux},
         200,
         200},
        {"a wrapped shell is a shell", "claude", {{100, "/nix/store/h-fish-3.7/bin/.fish-wrapped"}, renamedAgent}, 200, 200},
        {"busybox as its shell", "claude", {{100, "/bin/busybox", std::nullopt, "sh"}, renamedAgent}, 200, 200},
        {"busybox as another applet", "claude", {{100, "/bin/busybox", std::nullopt, "timeout"}, renamedAgent}, 100, 100},
        {"an unreadable shell by its command name", "claude", {{100, std::nullopt, std::nullopt, "bash"}, renamedAgent}, 200, 200},
        {"a process known by nothing is no shell", "claude", {dash, {150, std::nullopt}, renamedAgent}, 150, 150},
        {"never init", "claude", {dash, bash, {1, "/usr/lib/systemd/systemd", std::nullopt, "systemd"}}, 99, 99},
        {"only shells", "claude", {dash, bash}, 99, 99},
        {"an empty chain", "claude", {}, 99, 99},
    };
    for (const Case& c : cases) {
        // 99 is in none of the chains, so it appears only when no process was chosen.
        EXPECT_EQ(CLIProcessResolver::resolvedTrackedPID(99, c.source, c.ancestry), c.tracked) << c.name;
        EXPECT_EQ(CLIProcessResolver::resolvedSessionPID(99, c.source, c.ancestry), c.session) << c.name;
    }
}

// makeWrapper's form: "bin/NAME" is a script that execs the program moved to "bin/.NAME-wrapped",
// so the running process, or the script node runs, bears the hidden name.
TEST(CLIProcessResolver, readsAPackagersWrapperAsTheProgramItWraps) {
    struct Case {
        const char* name;
        AncestryEntry process;
        std::optional<std::string> source;  // what the chain infers
    };
    // An option precedes the script, so these rows need both steps: finding the script among the
    // arguments and then reading its hidden name.
    const auto node = [](std::string script) {
        return AncestryEntry{.pid = 200,
                             .executablePath = "/nix/store/n-nodejs-22/bin/node",
                             .commandName = "node",
                             .arguments = std::vector<std::string>{"node", "--no-warnings=DEP0040", std::move(script)}};
    };
    // The executable is optional so that one row can leave the command name as the only evidence.
    const auto native = [](std::optional<std::string> executable, std::string command) {
        return AncestryEntry{.pid = 200, .executablePath = std::move(executable), .commandName = std::move(command)};
    };
    // Linux keeps 15 characters of a command name. ".claude-wrapped" has exactly 15 and survives
    // whole, but "claude-wrapped-notes" is cut to "claude-wrapped-", which must not pass for the
    // wrapped form. Removing the wrapper does not make a program an agent: vim and serve still
    // give nullopt.
    const Case cases[] = {
        {"Claude Code", native("/nix/store/h-claude-code-2.1.358/bin/.claude-wrapped", ".claude-wrapped"), "claude"},
        {"Claude Code by its command name alone", native(std::nullopt, ".claude-wrapped"), "claude"},
        {"Codex", native("/nix/store/h-codex-0.50.0/bin/.codex-wrapped", ".codex-wrapped"), "codex"},
        {"Gemini CLI run by node", node("/nix/store/h-gemini-cli-0.9.0/bin/.gemini-wrapped"), "gemini"},
        {"Qwen Code run by node", node("/nix/store/h-qwen-code-0.1.0/bin/.qwen-wrapped"), "qwen"},
        {"an agent of the generic rule", native("/nix/store/h-kimi-cli-1.0/bin/.kimi-wrapped", ".kimi-wrapped"), "kimi"},
        {"a look-alike hidden name", native("/home/me/bin/.claudette", ".claudette"), std::nullopt},
        {"the mark in the middle of a name", native("/home/me/bin/claude-wrapped-notes", "claude-wrapped-"), std::nullopt},
        {"another program wrapped", native("/nix/store/h-vim-9.1/bin/.vim-wrapped", ".vim-wrapped"), std::nullopt},
        {"node running another wrapped script", node("/nix/store/h-serve/bin/.serve-wrapped"), std::nullopt},
    };
    for (const Case& c : cases) {
        const Ancestry ancestry = {{100, "/bin/sh", std::nullopt, "sh"}, c.process};
        EXPECT_EQ(CLIProcessResolver::inferSource(ancestry), c.source) << c.name;
        // This holds for the rows without a source as well: nothing matches there, and 200 is the
        // nearest program that is no shell.
        EXPECT_EQ(CLIProcessResolver::resolvedTrackedPID(100, c.source, ancestry), 200) << c.name;
        // Each process is also tested against "claude", so an unwrapped codex or gemini must not
        // match a source other than its own. Comparing an empty optional with "claude" gives
        // false, which covers the rows without a source.
        EXPECT_EQ(CLIProcessResolver::sourceMatchesProcess(c.process, "claude"), c.source == "claude") << c.name;
        if (!c.source) continue;
        EXPECT_TRUE(CLIProcessResolver::sourceMatchesProcess(c.process, c.source)) << c.name;
        // The liveness watch's signature takes the same process for the card's.
        if (c.process.executablePath) {
            // The row known by its command name alone is left out, because accepts is asked here
            // about an executable path.
            EXPECT_TRUE(AgentSignatures::accepts(*c.source, c.process.executablePath, c.process.arguments)) << c.name;
        }
    }
    EXPECT_TRUE(CLIProcessResolver::sourceMatchesExecutablePath("/nix/store/h-codex/bin/.codex-wrapped exec --json", "codex"));
    // One letter separates this from the mark: "-wrapper" is not "-wrapped", so the hidden name is
    // not read as codex.
    EXPECT_FALSE(CLIProcessResolver::sourceMatchesExecutablePath("/nix/store/h-codex/bin/.codex-wrapper", "codex"));
}

// The rewriting works on whole path components and returns the text unchanged where the form does
// not fit, so a caller can apply it to a path that has no wrapper.
TEST(PackagerWrapper, readsEachHiddenWrappedComponentAsItsName) {
    // A component counts when it follows a slash, starts with a dot, has a name before "-wrapped"
    // and ends right there or at a space. Every such component is rewritten, not just the last:
    // "/x/.a-wrapped/.b-wrapped" becomes "/x/a/b". In ".claude-wrapped.js" the mark is not at the
    // end, so the path stays.
    const std::pair<std::string, std::string> cases[] = {
        {"/nix/store/h-claude-code/bin/.claude-wrapped", "/nix/store/h-claude-code/bin/claude"},
        {"/x/bin/.codex-wrapped exec --json", "/x/bin/codex exec --json"},  // followed by its arguments
        {"/x/.a-wrapped/.b-wrapped", "/x/a/b"},
        {"/x/bin/.-wrapped", "/x/bin/.-wrapped"},                          // no name before the mark
        {"/x/bin/.claude-wrapped.js", "/x/bin/.claude-wrapped.js"},
        {"/x/bin/a.claude-wrapped", "/x/bin/a.claude-wrapped"},            // not led by the dot
        {".claude-wrapped", ".claude-wrapped"},                            // no folder before it
        {"", ""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(PackagerWrapper::unwrappedPath(path), expected) << path;
}
