// The agents' own programs read the configuration files the installer wrote and accept them.
// The programs come from npm through scripts/install-test-agents, into a cache folder outside the
// repository; without them the test skips and says how to get them.

#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <regex>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

std::string agentsBinFolder() {
    if (const char* folder = std::getenv("TORVEL_TEST_AGENTS_DIR"); folder && *folder) return std::string(folder) + "/node_modules/.bin";
    const passwd* user = ::getpwuid(::getuid());
    return std::string(user && user->pw_dir ? user->pw_dir : "") + "/.cache/torvel-test-agents/node_modules/.bin";
}

// A user's files as they might be: their own hooks, settings and tables beside ours.
void configureAgents(InstallerFixtureHome& home) {
    home.write(".claude/settings.json",
               "{\n  \"model\": \"opus\",\n  \"permissions\": {\"allow\": [\"Bash(git status)\"]},\n  \"hooks\": {\n    \"PreToolUse\": [\n"
               "      {\"matcher\": \"Bash\", \"hooks\": [{\"type\": \"command\", \"command\": \"~/bin/audit.sh\", \"timeout\": 3}]}\n"
               "    ]\n  }\n}\n");
    home.makeFolder(".claude/projects");
    home.write(".codex/config.toml", "# mine\nmodel = \"o3\"\n\n[features]\nweb_search_request = true\n\n[mcp_servers.docs]\n"
                                     "command = \"npx\"\nargs = [\"-y\", \"docs-server\"]\n");
    home.write(".gemini/settings.json", "{\n  \"general\": {\"vimMode\": true},\n  \"hooks\": {\n    \"AfterTool\": [\n"
                                        "      {\"matcher\": \"\", \"hooks\": [{\"type\": \"command\", \"command\": \"echo mine\"}]}\n    ]\n  }\n}\n");
    home.host.defaults->set(true, "cli_enabled_codex");
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\nexit 0\n");
}

struct Agent {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    // A file of the agent's that it must refuse, to show the check can fail at all.
    const char* brokenFile;
    const char* brokenText;
    std::function<bool(const CommandResult&)> accepts;
};

CommandResult runAgent(const Agent& agent, const InstallerFixtureHome& home) {
    CommandRequest request;
    request.executable = agentsBinFolder() + "/" + agent.program;
    request.arguments = agent.arguments;
    request.environment = std::map<std::string, std::string>{{"HOME", home.path("")},
                                                             {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                                                             {"CLAUDE_CONFIG_DIR", home.path(".claude")},
                                                             {"CODEX_HOME", home.path(".codex")},
                                                             {"TERM", "dumb"},
                                                             {"NO_COLOR", "1"},
                                                             {"LANG", "C.UTF-8"}};
    request.workingDirectory = home.path("");
    request.timeLimit = 90;
    return CommandRunner().run(request);
}

} // namespace

TEST(RealAgents, acceptTheConfigurationTheInstallerWrote) {
    const std::vector<Agent> agents{
        {"Claude Code", "claude", {"doctor"}, ".claude/settings.json",
         "{\"hooks\": {\"Stop\": [{\"matcher\": \"\", \"hooks\": [{\"type\": \"shell\", \"command\": \"x\"}]}]}}",
         [](const CommandResult& result) {
             return result.succeeded() && result.standardOutput.find("Claude Code doctor") != std::string::npos &&
                    result.standardOutput.find("Invalid settings") == std::string::npos;
         }},
        {"Codex", "codex", {"features", "list"}, ".codex/config.toml", "[features]\nhooks = true\nhooks = false\n",
         [](const CommandResult& result) {
             static const std::regex hooksOn(R"((^|\n)hooks +\S+ +true *(\n|$))");
             return result.succeeded() && std::regex_search(result.standardOutput, hooksOn);
         }},
        {"Gemini CLI", "gemini", {"mcp", "list"}, ".gemini/settings.json",
         "{\"hooks\": {\"BeforeTool\": [{\"matcher\": 5, \"hooks\": [{\"type\": \"command\", \"command\": \"x\"}]}]}}",
         [](const CommandResult& result) {
             return result.succeeded() && result.standardOutput.find("Invalid configuration") == std::string::npos &&
                    result.standardError.find("Invalid configuration") == std::string::npos;
         }},
    };
    for (const Agent& agent : agents) {
        if (::access((agentsBinFolder() + "/" + agent.program).c_str(), X_OK) != 0) {
            GTEST_SKIP() << agent.name << " is not installed in " << agentsBinFolder() << ": run scripts/install-test-agents";
        }
    }

    InstallerFixtureHome home;
    configureAgents(home);
    ASSERT_TRUE(ConfigInstaller::install(home.host));
    for (const Agent& agent : agents) {
        const CommandResult result = runAgent(agent, home);
        EXPECT_TRUE(agent.accepts(result)) << agent.name << " refused the installed files:\n"
                                           << result.standardOutput << result.standardError;
    }

    for (const Agent& agent : agents) {
        InstallerFixtureHome broken;
        configureAgents(broken);
        ASSERT_TRUE(ConfigInstaller::install(broken.host));
        broken.write(agent.brokenFile, agent.brokenText);
        EXPECT_FALSE(agent.accepts(runAgent(agent, broken))) << agent.name << " should refuse a broken " << agent.brokenFile;
    }
}

} // namespace torvel
