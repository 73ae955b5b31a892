// The agents' own programs read the configuration files the installer wrote and accept them.
// The programs come from npm through scripts/install-test-agents (make test runs it), into a cache
// folder outside the repository; without them the test skips and says why.

#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include "Support/TestAgents.h"
#include "Support/UnixListener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

std::string agentsFolder() { return testing::TestAgents::folder(); }

// npm puts a launcher for each package's program into node_modules/.bin, so one folder holds all
// the agents' commands.
std::string agentsBinFolder() { return agentsFolder() + "/node_modules/.bin"; }

// Why the programs are not there: the installer's own line when it could not get them.
std::string missingReason(const char* program) {
    std::ifstream note(agentsFolder() + "/not-installed.txt");
    std::string line;
    // A missing note, or one whose first line is empty, falls through to the general line below,
    // so the skip message is never blank.
    if (note && std::getline(note, line) && !line.empty()) return line;
    return std::string(program) + " is not installed in " + agentsBinFolder() + ": run scripts/install-test-agents";
}

// A user's files as they might be: their own hooks, settings and tables beside ours.
void configureAgents(InstallerFixtureHome& home) {
    // The user's PreToolUse hook is there so that the installer has to merge its entries into a
    // list that already holds one, and the agent then reads the merged result.
    home.write(".claude/settings.json",
               "{\n  \"model\": \"opus\",\n  \"permissions\": {\"allow\": [\"Bash(git status)\"]},\n  \"hooks\": {\n    \"PreToolUse\": [\n"
               "      {\"matcher\": \"Bash\", \"hooks\": [{\"type\": \"command\", \"command\": \"~/bin/audit.sh\", \"timeout\": 3}]}\n"
               "    ]\n  }\n}\n");
    home.makeFolder(".claude/projects");
    // The [features] table already exists here, with another table after it, so the hooks feature
    // has to be added to a file that has content on both sides of the right place.
    home.write(".codex/config.toml", "# mine\nmodel = \"o3\"\n\n[features]\nweb_search_request = true\n\n[mcp_servers.docs]\n"
                                     "command = \"npx\"\nargs = [\"-y\", \"docs-server\"]\n");
    home.write(".gemini/settings.json", "{\n  \"general\": {\"vimMode\": true},\n  \"hooks\": {\n    \"AfterTool\": [\n"
                                        "      {\"matcher\": \"\", \"hooks\": [{\"type\": \"command\", \"command\": \"echo mine\"}]}\n    ]\n  }\n}\n");
    home.host.defaults->set(true, "cli_enabled_codex");
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\nexit 0\n");
}

// One row of the acceptance table: the command that makes an agent read its configuration, a text
// it has to refuse, and the judgement on the output. The same accepts function serves both the
// good and the broken run, so a check that passes everything is caught by the second.
struct Agent {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    // A file of the agent's that it must refuse, to show the check can fail at all.
    const char* brokenFile;
    const char* brokenText;
    std::function<bool(const CommandResult&)> accepts;
};

// HOME and the agents' own folder variables all point into the fixture home, so the agents read
// the files installed there and not those of whoever runs the tests. TORVEL_SOCKET_PATH names the
// same hook.sock the session test listens on. Change one and the other has to follow.
CommandResult runAgent(const std::string& program, const std::vector<std::string>& arguments, const InstallerFixtureHome& home,
                       std::optional<std::string> input = std::nullopt) {
    CommandRequest request;
    request.executable = agentsBinFolder() + "/" + program;
    request.arguments = arguments;
    request.environment = std::map<std::string, std::string>{{"HOME", home.path("")},
                                                             {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                                                             {"CLAUDE_CONFIG_DIR", home.path(".claude")},
                                                             {"CODEX_HOME", home.path(".codex")},
                                                             {"TORVEL_SOCKET_PATH", home.path("hook.sock")},
                                                             {"TERM", "dumb"},
                                                             {"NO_COLOR", "1"},
                                                             {"LANG", "C.UTF-8"}};
    request.workingDirectory = home.path("");
    request.standardInput = std::move(input);
    request.timeLimit = 90;
    return CommandRunner().run(request);
}

CommandResult runAgent(const Agent& agent, const InstallerFixtureHome& home) { return runAgent(agent.program, agent.arguments, home); }

// access follows links, so a launcher whose target is gone counts as not installed and the test
// skips instead of failing.
bool isInstalledAgent(const char* program) { return ::access((agentsBinFolder() + "/" + program).c_str(), X_OK) == 0; }

} // namespace

TEST(RealAgents, acceptTheConfigurationTheInstallerWrote) {
    // Each broken text is wrong in one way: a hook type Claude Code does not know, a TOML key
    // given twice, and a number where Gemini CLI wants a matcher string.
    const std::vector<Agent> agents{
        {"Claude Code", "claude", {"doctor"}, ".claude/settings.json",
         "{\"hooks\": {\"Stop\": [{\"matcher\": \"\", \"hooks\": [{\"type\": \"shell\", \"command\": \"x\"}]}]}}",
         [](const CommandResult& result) {
             // The heading has to be there as well, because a run that printed nothing would also
             // contain no "Invalid settings".
             return result.succeeded() && result.standardOutput.find("Claude Code doctor") != std::string::npos &&
                    result.standardOutput.find("Invalid settings") == std::string::npos;
         }},
        {"Codex", "codex", {"features", "list"}, ".codex/config.toml", "[features]\nhooks = true\nhooks = false\n",
         [](const CommandResult& result) {
             // Matches a whole line made of the name, one word and true: "hooks   stable   true"
             // passes, "hooks   stable   false" does not, and "my_hooks   stable   true" fails
             // because the name must start the line.
             static const std::regex hooksOn(R"((^|\n)hooks +\S+ +true *(\n|$))");
             return result.succeeded() && std::regex_search(result.standardOutput, hooksOn);
         }},
        {"Gemini CLI", "gemini", {"mcp", "list"}, ".gemini/settings.json",
         "{\"hooks\": {\"BeforeTool\": [{\"matcher\": 5, \"hooks\": [{\"type\": \"command\", \"command\": \"x\"}]}]}}",
         [](const CommandResult& result) {
             // Both streams are searched, since the complaint may arrive on either while the
             // program still exits with success.
             return result.succeeded() && result.standardOutput.find("Invalid configuration") == std::string::npos &&
                    result.standardError.find("Invalid configuration") == std::string::npos;
         }},
    };
    // One missing agent skips the whole test, and this happens before any home is built or any
    // agent started.
    for (const Agent& agent : agents) {
        if (!isInstalledAgent(agent.program)) GTEST_SKIP() << missingReason(agent.program);
    }

    InstallerFixtureHome home;
    configureAgents(home);
    // A failed install ends the test here, since the agents' verdicts would then say nothing about
    // complete files.
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    for (const Agent& agent : agents) {
        const CommandResult result = runAgent(agent, home);
        EXPECT_TRUE(agent.accepts(result)) << agent.name << " refused the installed files:\n"
                                           << result.standardOutput << result.standardError;
    }

    // Every agent gets a fresh home, so exactly one file is broken in each run. The broken text is
    // written after the install, which means the installer never sees it and cannot repair or
    // reject it first.
    for (const Agent& agent : agents) {
        InstallerFixtureHome broken;
        configureAgents(broken);
        ASSERT_EQ(ConfigInstaller::install(broken.host), std::vector<InstallFailure>{});
        broken.write(agent.brokenFile, agent.brokenText);
        EXPECT_FALSE(agent.accepts(runAgent(agent, broken))) << agent.name << " should refuse a broken " << agent.brokenFile;
    }
}

// Pi and OpenCode load the plugin files from where the installer put them and report their
// sessions over the hook socket. Pi starts a session in its RPC mode; OpenCode starts one for a
// prompt and then fails at once on a model that does not exist, so neither needs a network.
TEST(RealAgents, piAndOpencodeLoadTheInstalledPluginsAndReportTheirSessions) {
    for (const char* program : {"pi", "opencode"}) {
        if (!isInstalledAgent(program)) GTEST_SKIP() << missingReason(program);
    }
    InstallerFixtureHome home;
    home.makeFolder(".pi/agent");
    home.write(".config/opencode/opencode.json", "{\n  \"autoupdate\": false\n}\n");
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    // The socket has to be listening before the agents start, or their first session events would
    // have nowhere to go.
    testing::UnixListener listener(home.path("hook.sock"), "{}");
    ASSERT_TRUE(listener.isListening());

    const CommandResult pi = runAgent("pi", {"--mode", "rpc"}, home, "{\"type\": \"get_state\"}\n");
    EXPECT_TRUE(pi.succeeded()) << pi.standardOutput << pi.standardError;
    const CommandResult opencode = runAgent("opencode", {"run", "-m", "nosuch/model", "hello"}, home);
    // The unknown model makes this run fail, so its exit status is not checked. Only running into
    // the time limit counts as an error, while Pi above has to end in success.
    EXPECT_FALSE(opencode.timedOut) << opencode.standardOutput << opencode.standardError;

    using Key = std::pair<std::string, std::string>;  // source, event
    std::map<Key, JSON> bySourceAndEvent;
    std::string received;
    for (const std::string& request : listener.requests()) {
        received += request + "\n";
        // A request that does not parse becomes an empty object filed under two empty names. It
        // satisfies no expected key but still shows in the received text. When the same source
        // sends an event twice, the later payload replaces the earlier.
        const JSON payload = JSONReading::parse(request).value_or(JSON::object());
        bySourceAndEvent[Key(payload.value("_source", ""), payload.value("hook_event_name", ""))] = payload;
    }
    for (const Key& key : {Key("pi", "SessionStart"), Key("opencode", "SessionStart"), Key("opencode", "UserPromptSubmit")}) {
        // This has to stop the test: operator[] below would insert a null value for a missing key,
        // and value() throws on null.
        ASSERT_TRUE(bySourceAndEvent.contains(key)) << key.first << " " << key.second << " not received; got:\n" << received
                                                    << pi.standardError << opencode.standardOutput << opencode.standardError;
    }
    const JSON& piStart = bySourceAndEvent[Key("pi", "SessionStart")];
    // The reported id carries the source's name in front, "pi-" here and "opencode-" before
    // OpenCode's own "ses_" id below.
    EXPECT_TRUE(piStart.value("session_id", "").starts_with("pi-")) << piStart.dump();
    // path("") ends in a slash and the reported folder does not, so the last character is cut:
    // "/tmp/h/" is compared as "/tmp/h".
    EXPECT_EQ(piStart.value("cwd", ""), home.path("").substr(0, home.path("").size() - 1));
    const JSON& opencodeStart = bySourceAndEvent[Key("opencode", "SessionStart")];
    EXPECT_TRUE(opencodeStart.value("session_id", "").starts_with("opencode-ses_")) << opencodeStart.dump();
    EXPECT_EQ(bySourceAndEvent[Key("opencode", "UserPromptSubmit")].value("prompt", ""), "hello");
}

} // namespace torvel
