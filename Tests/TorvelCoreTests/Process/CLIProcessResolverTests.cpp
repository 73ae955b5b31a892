#include "TorvelCore/Process/CLIProcessResolver.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

using namespace torvel;
using CLIProcessResolver::Ancestry;

TEST(CLIProcessResolver, matchesExecutablePathsOfEachSource) {
    struct Case {
        std::string path;
        std::optional<std::string> source;
        bool expected;
    };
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

TEST(CLIProcessResolver, infersTheNearestBuiltInCommandLineAgent) {
    struct Case {
        const char* name;
        Ancestry ancestry;
        std::optional<std::string> expected;
    };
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
        {"no ancestry", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CLIProcessResolver::inferSource(c.ancestry), c.expected) << c.name;
}

TEST(CLIProcessResolver, neverInfersCustomSources) {
    const auto previous = SessionSnapshot::customCLIConfigsProvider();
    SessionSnapshot::setCustomCLIConfigsProvider(
        [] { return std::optional<Bytes>(bytesOf(R"([{"source": "mytool", "name": "My Tool"}])")); });
    const Ancestry ancestry = {{10, "/opt/mytool/bin/mytool"}};
    EXPECT_EQ(CLIProcessResolver::inferSource(ancestry), std::nullopt);
    // A declared custom source is still recognised by the generic rule.
    EXPECT_TRUE(CLIProcessResolver::sourceMatchesExecutablePath("/opt/mytool/bin/mytool", "MyTool"));
    SessionSnapshot::setCustomCLIConfigsProvider(previous);
}

TEST(CLIProcessResolver, switchesDeclaredIDESourcesToTheirCommandLineVariant) {
    struct Case {
        std::optional<std::string> declared;
        Ancestry ancestry;
        std::optional<std::string> expected;
    };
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

TEST(CLIProcessResolver, picksTheNearestProcessToTrackAndTheOutermostForTheSession) {
    const Ancestry twoClaudes = {
        {100, "/bin/zsh"}, {200, "/usr/local/bin/claude"}, {300, "/usr/bin/gnome-terminal"}, {400, "/usr/local/bin/claude"}};
    const Ancestry noClaude = {{100, "/bin/zsh"}, {300, std::nullopt}};
    struct Case {
        const char* name;
        std::int32_t parent;
        std::optional<std::string> source;
        Ancestry ancestry;
        std::int32_t tracked;
        std::int32_t session;
    };
    const Case cases[] = {
        {"two claude processes", 99, "claude", twoClaudes, 200, 400},
        {"any spelling of the source", 99, " Claude", twoClaudes, 200, 400},
        {"one matching process", 99, "claude", {{100, "/bin/zsh"}, {200, "/usr/local/bin/claude"}}, 200, 200},
        {"no matching process", 99, "claude", noClaude, 99, 99},
        {"no source", 99, std::nullopt, twoClaudes, 99, 99},
        {"a parent pid of zero", 0, "claude", twoClaudes, 0, 0},
        {"a negative parent pid", -1, "claude", twoClaudes, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLIProcessResolver::resolvedTrackedPID(c.parent, c.source, c.ancestry), c.tracked) << c.name;
        EXPECT_EQ(CLIProcessResolver::resolvedSessionPID(c.parent, c.source, c.ancestry), c.session) << c.name;
    }
}
