// The remote configuration program, run by the host's python3 against a fixture home folder.

#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/JSON.h"

#include <QFile>
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace torvel {
namespace {

constexpr const char* hostId = "host-1";
constexpr const char* hostName = "Build box";
constexpr const char* socketPath = "/tmp/torvel-501.sock";

std::string readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string resource(const std::string& name) { return readFile(fs::path(TORVEL_RESOURCES_DIR) / "remote" / name); }

// The interpreter itself, so that tests can hand the script a PATH of their own.
const std::string& pythonExecutable() {
    static const std::string path = [] {
        if (::access("/usr/bin/python3", X_OK) == 0) return std::string("/usr/bin/python3");
        CommandRequest request;
        request.executable = "python3";
        request.arguments = {"-c", "import sys; print(sys.executable)"};
        const CommandResult result = CommandRunner().run(request);
        std::string found = result.standardOutput;
        while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
        return result.succeeded() ? found : std::string();
    }();
    return path;
}

// A Python string literal: JSON's escapes are Python's.
std::string pythonLiteral(const std::string& text) { return JSON(text).dump(); }

// The command the program writes for `source`, with the fixture's host values.
std::string ourCommand(const std::string& source) {
    return std::string("TORVEL_SOCKET_PATH=") + socketPath + " TORVEL_REMOTE_HOST_ID=" + hostId +
           " TORVEL_REMOTE_HOST_NAME='" + hostName + "' TORVEL_SOURCE=" + source +
           " python3 ~/.torvel/torvel-remote-hook.py";
}

std::string yamlQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char character : text) quoted += character == '\'' ? std::string("''") : std::string(1, character);
    return quoted + "'";
}

JSON parsedFile(const fs::path& path) { return JSONReading::parse(readFile(path)).value_or(JSON()); }

class RemoteConfigureScript : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
        home = root / "home";
        bin = root / "bin";
        fs::create_directories(home);
        fs::create_directories(bin);
        ASSERT_FALSE(pythonExecutable().empty()) << "python3 is needed to run the remote scripts";
        fs::create_symlink(pythonExecutable(), bin / "python3");
    }

    // An agent's program on the PATH, which is how the program finds agents without a folder.
    void installProgram(const std::string& name) {
        writeFile(bin / name, "#!/bin/sh\nexit 0\n");
        fs::permissions(bin / name, fs::perms::owner_all);
    }

    CommandResult run(const std::string& name = hostName, const std::string& customAgents = "[]",
                      std::map<std::string, std::string> extraEnvironment = {}) {
        std::string script = "import json\nimport pathlib\nimport shutil\nimport os\nimport re\n\n"
                             "home = pathlib.Path.home()\n";
        script += std::string("host_id = ") + pythonLiteral(hostId) + "\n";
        script += "host_name = " + pythonLiteral(name) + "\n";
        script += std::string("socket_path = ") + pythonLiteral(socketPath) + "\n";
        script += "custom_clis = " + customAgents + "\n";
        script += resource("torvel-remote-configure.py");

        CommandRequest request;
        request.executable = pythonExecutable();
        request.arguments = {"-"};
        std::map<std::string, std::string> environment = {{"HOME", home.string()}, {"PATH", bin.string()}};
        environment.merge(extraEnvironment);
        request.environment = environment;
        request.workingDirectory = home.string();
        request.standardInput = script;
        request.timeLimit = 30;
        return CommandRunner().run(request);
    }

    std::string summary(const CommandResult& result) {
        EXPECT_TRUE(result.succeeded()) << result.standardError;
        std::string line = result.standardOutput;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

    // Every file under the home folder with its bytes, mode and inode: a rewrite shows as a new inode.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            struct stat facts {};
            if (::lstat(entry.path().c_str(), &facts) != 0 || S_ISDIR(facts.st_mode)) continue;
            files[entry.path().string()] = std::to_string(facts.st_mode) + ":" + readFile(entry.path());
        }
        return files;
    }

    ino_t inode(const fs::path& path) const {
        struct stat facts {};
        return ::stat(path.c_str(), &facts) == 0 ? facts.st_ino : 0;
    }

    torvel::testing::TemporaryFolder temporary{"torvel-remote-configure"};
    fs::path root;
    fs::path home;
    fs::path bin;
};

TEST_F(RemoteConfigureScript, configuresEveryPresentAgentAndASecondRunChangesNoByte) {
    writeFile(home / ".claude/settings.json",
              "{\n  // the user's own settings\n  \"model\": \"opus\",\n"
              "  \"hooks\": {\"Stop\": [{\"hooks\": [{\"type\": \"command\", \"command\": \"notify-send done\"}]}]}\n}\n");
    writeFile(home / ".codex/hooks.json", "{\"hooks\": {}}");
    writeFile(home / ".codex/config.toml", "model = \"o3\"\n");
    writeFile(home / ".hermes/config.yaml", "model: local\n");
    writeFile(home / ".trae/traecli.yaml", "hooks: []\n");
    writeFile(home / ".config/opencode/opencode.json", "{\"plugin\": [\"their-plugin\"]}\n");
    writeFile(home / ".torvel/torvel-opencode-remote.js", "// plugin\n");
    installProgram("qodercli");
    const std::string customAgents =
        R"([{"name": "Mine", "source": "mine", "config_path": "~/.mine/hooks.json", "config_key": "hooks", )"
        R"("format": "nested", "events": [["Start", 30]]}, )"
        R"({"name": "Nowhere", "source": "nowhere", "config_path": "~/.nowhere/x.json", "config_key": "hooks", )"
        R"("format": "claude", "events": []}])";
    installProgram("mine");

    EXPECT_EQ(summary(run(hostName, customAgents)),
              "Claude ok · Qoder ok · Hermes ok · Codex ok · CodeBuddy skipped · Traecli ok · OpenCode ok · "
              "Mine ok · Nowhere skipped");
    const auto first = snapshot();
    EXPECT_FALSE(fs::exists(home / ".codebuddy"));
    EXPECT_FALSE(fs::exists(home / ".nowhere"));

    run(hostName, customAgents);
    EXPECT_EQ(snapshot(), first);

    const JSON settings = parsedFile(home / ".claude/settings.json");
    EXPECT_EQ(settings["model"], "opus");
    const JSON& hooks = settings["hooks"];
    // The standard event set, in the agent's own layout.
    struct Expected {
        const char* event;
        std::vector<std::string> matchers;  // "" for a group without matcher
        int timeout;
    };
    for (const Expected& expected : std::vector<Expected>{{"UserPromptSubmit", {""}, 60},
                                                          {"PermissionRequest", {"*"}, 86400},
                                                          {"Notification", {"*"}, 60},
                                                          {"SessionStart", {""}, 60},
                                                          {"SessionEnd", {""}, 60},
                                                          {"PreCompact", {"auto", "manual"}, 60}}) {
        SCOPED_TRACE(expected.event);
        const JSON& groups = hooks[expected.event];
        ASSERT_EQ(groups.size(), expected.matchers.size());
        for (std::size_t index = 0; index < groups.size(); ++index) {
            EXPECT_EQ(groups[index].value("matcher", ""), expected.matchers[index]);
            EXPECT_EQ(groups[index]["hooks"][0]["command"], ourCommand("claude"));
            EXPECT_EQ(groups[index]["hooks"][0]["timeout"], expected.timeout);
            EXPECT_EQ(groups[index]["hooks"][0]["type"], "command");
        }
    }
    // The user's hook keeps its place, followed by exactly one of ours.
    ASSERT_EQ(hooks["Stop"].size(), 2u);
    EXPECT_EQ(hooks["Stop"][0]["hooks"][0]["command"], "notify-send done");
    EXPECT_EQ(hooks["Stop"][1]["hooks"][0]["command"], ourCommand("claude"));

    EXPECT_EQ(parsedFile(home / ".qoder/settings.json")["hooks"]["Stop"][0]["hooks"][0]["command"],
              ourCommand("qoder"));
    const JSON mine = parsedFile(home / ".mine/hooks.json");
    EXPECT_EQ(mine["hooks"]["Start"],
              JSON::parse(R"([{"hooks": [{"type": "command", "timeout": 30, "command": ")" + ourCommand("mine") +
                          R"("}]}])"));
    const JSON opencode = parsedFile(home / ".config/opencode/opencode.json");
    EXPECT_EQ(opencode["plugin"],
              JSON::array({"their-plugin", "file://" + (home / ".torvel/torvel-opencode-remote.js").string()}));
    EXPECT_EQ(opencode["$schema"], "https://opencode.ai/config.json");
    EXPECT_EQ(readFile(home / ".codex/config.toml"), "model = \"o3\"\n\n[features]\nhooks = true\n");
}

TEST_F(RemoteConfigureScript, codexKeepsOurEntryAtItsIndexAndDropsLaterDuplicates) {
    const auto entry = [](const std::string& command) {
        return JSON{{"hooks", JSON::array({JSON{{"type", "command"}, {"command", command}}})}};
    };
    JSON document;
    document["hooks"]["Stop"] = JSON::array({entry("first"), entry("TORVEL_SOURCE=codex python3 ~/.torvel/torvel-remote-hook.py"),
                                             entry("second"), entry("old torvel-remote-hook.py copy")});
    document["hooks"]["PostToolUse"] = JSON::array({entry("python3 ~/.torvel/torvel-remote-hook.py")});
    writeFile(home / ".codex/hooks.json", document.dump());

    EXPECT_EQ(summary(run()), "Claude skipped · Qoder skipped · Hermes skipped · Codex ok · CodeBuddy skipped · "
                              "Traecli skipped · OpenCode skipped");
    const JSON hooks = parsedFile(home / ".codex/hooks.json")["hooks"];
    ASSERT_EQ(hooks["Stop"].size(), 3u);
    EXPECT_EQ(hooks["Stop"][0]["hooks"][0]["command"], "first");
    EXPECT_EQ(hooks["Stop"][1], JSON::parse(R"({"hooks": [{"type": "command", "timeout": 60, "command": ")" +
                                            ourCommand("codex") + "\"}]}"));
    EXPECT_EQ(hooks["Stop"][2]["hooks"][0]["command"], "second");
    // Our entries under other events go; the three events each hold one of ours.
    EXPECT_FALSE(hooks.contains("PostToolUse"));
    EXPECT_EQ(hooks["SessionStart"].size(), 1u);
    EXPECT_EQ(hooks["UserPromptSubmit"].size(), 1u);
}

TEST_F(RemoteConfigureScript, codexFeatureFlagIsEditedLineByLine) {
    struct Case {
        const char* name;
        std::string before;
        std::optional<std::string> after;  // none: the file is left as it was, not even rewritten
    };
    const std::vector<Case> cases = {
        {"legacy key becomes the flag", "[features]\ncodex_hooks = true\nother = 1\n", "[features]\nhooks = true\nother = 1\n"},
        {"further legacy keys are dropped", "[features]\nhooks = true\ncodex_hooks = false\n", "[features]\nhooks = true\n"},
        {"a false flag is turned on", "[features]\nhooks = false # off\n", "[features]\nhooks = true\n"},
        {"a true flag is left alone", "a = 1\n[features]\n  hooks = true # mine\n", std::nullopt},
        {"a quoted key is not judged", "[features]\n\"hooks\" = true\n", std::nullopt},
        {"a dotted key is not judged", "[features]\nhooks.enabled = true\n", std::nullopt},
        {"features set by a dotted key at the top", "features.web = true\n", std::nullopt},
        {"features as an inline table", "features = { hooks = true }\n", std::nullopt},
        {"no features table: appended after an empty line", "model = \"o3\"\n[tui]\nx = 1\n",
         "model = \"o3\"\n[tui]\nx = 1\n\n[features]\nhooks = true\n"},
        {"flag goes right under the features header", "[features]\nweb = true\n[tui]\n",
         "[features]\nhooks = true\nweb = true\n[tui]\n"},
        {"a quoted header names the same table", "[\"features\"] # x\nweb = 1\n", "[\"features\"] # x\nhooks = true\nweb = 1\n"},
        {"a header inside a multi-line string is text", "notes = \"\"\"\n[features]\nhooks = false\n\"\"\"\n",
         "notes = \"\"\"\n[features]\nhooks = false\n\"\"\"\n\n[features]\nhooks = true\n"},
        {"a header inside a multi-line array is text", "list = [\n  \"a\",\n[features]\n]\n",
         "list = [\n  \"a\",\n[features]\n]\n\n[features]\nhooks = true\n"},
        {"a commented-out key is not a key", "[features]\n# hooks = false\n", "[features]\nhooks = true\n# hooks = false\n"},
        {"a missing file is created", "", "[features]\nhooks = true\n"},
    };
    const fs::path path = home / ".codex/config.toml";
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(home / ".codex");
        if (testCase.before.empty()) {
            fs::create_directories(home / ".codex");
        } else {
            writeFile(path, testCase.before);
        }
        const ino_t before = inode(path);
        EXPECT_TRUE(run().succeeded());
        if (testCase.after) {
            EXPECT_EQ(readFile(path), *testCase.after);
            // A second run finds the flag and leaves the file alone.
            const ino_t written = inode(path);
            run();
            EXPECT_EQ(inode(path), written);
        } else {
            EXPECT_EQ(readFile(path), testCase.before);
            EXPECT_EQ(inode(path), before);
        }
    }
}

TEST_F(RemoteConfigureScript, unreadableConfigurationsAreNeverOverwritten) {
    struct Case {
        const char* name;
        fs::path file;
        std::string content;
        const char* part;
    };
    const std::vector<Case> cases = {
        {"only comments", ".claude/settings.json", "// nothing yet\n/* at all */\n", "Claude config unreadable"},
        {"not an object", ".claude/settings.json", "[1, 2]", "Claude config unreadable"},
        {"broken JSON", ".codex/hooks.json", "{\"hooks\": ", "Codex config unreadable"},
        {"not UTF-8", ".qoder/settings.json", "{\"a\": \"\xff\"}", "Qoder config unreadable"},
        {"empty OpenCode file", ".config/opencode/opencode.json", "", "OpenCode config unreadable"},
        {"Traecli flow list", ".trae/traecli.yaml", "hooks: [{type: command, command: mine}]\n",
         "Traecli config unreadable"},
        {"Hermes flow map", ".hermes/config.yaml", "hooks: {pre_tool_call: [{command: mine}]}\n",
         "Hermes config unreadable"},
        {"Hermes event with a value", ".hermes/config.yaml", "hooks:\n  pre_tool_call: [{command: mine}]\n",
         "Hermes config unreadable"},
        {"Traecli not UTF-8", ".trae/traecli.yaml", "a: \xfe\n", "Traecli read failed"},
    };
    writeFile(home / ".torvel/torvel-opencode-remote.js", "// plugin\n");
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeFile(home / testCase.file, testCase.content);
        const std::string line = summary(run());
        EXPECT_NE(line.find(testCase.part), std::string::npos) << line;
        EXPECT_EQ(readFile(home / testCase.file), testCase.content);
        fs::remove(home / testCase.file);
    }

    // A file of white space only is an empty object.
    writeFile(home / ".claude/settings.json", "  \n\t\n");
    EXPECT_NE(summary(run()).find("Claude ok"), std::string::npos);
    EXPECT_EQ(parsedFile(home / ".claude/settings.json")["hooks"]["Stop"].size(), 1u);
}

TEST_F(RemoteConfigureScript, traecliGetsOneManagedItemUnderItsHooksKey) {
    std::string item;
    const auto managed = [&](const std::string& pad) {
        std::string text = pad + "- type: command\n" + pad + "  command: " + yamlQuoted(ourCommand("traecli")) + "\n" +
                           pad + "  timeout: '86400s'\n" + pad + "  matchers:\n";
        for (const char* event : {"session_start", "session_end", "user_prompt_submit", "pre_tool_use", "post_tool_use",
                                  "post_tool_use_failure", "permission_request", "notification", "subagent_start",
                                  "subagent_stop", "stop", "pre_compact", "post_compact"}) {
            text += pad + "    - event: " + event + "\n";
        }
        return text;
    };
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::string userItem = "- type: command\n  command: lint\n  timeout: '5s'\n";
    const std::vector<Case> cases = {
        {"empty list", "model: x\nhooks: [] # none yet\n", "model: x\nhooks:\n" + managed("  ")},
        {"no hooks key", "model: x\n\n\n", "model: x\n\nhooks:\n" + managed("  ")},
        {"the user's items keep their indentation", "hooks:\n    " + std::string("- type: command\n      command: lint\n"),
         "hooks:\n" + managed("    ") + "    - type: command\n      command: lint\n"},
        // A list at the margin belongs to the key above it; the next key is not part of any item.
        {"unindented list", "hooks:\n" + userItem + "model: x\n", "hooks:\n" + managed("") + userItem + "model: x\n"},
        {"our old item is replaced wherever it was",
         "hooks:\n  - type: command\n    command: lint\n  - type: command\n    command: 'OLD python3 ~/.torvel/torvel-remote-hook.py'\n"
         "    matchers:\n      - event: stop\nlast: 1\n",
         "hooks:\n" + managed("  ") + "  - type: command\n    command: lint\nlast: 1\n"},
    };
    installProgram("traecli");
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeFile(home / ".trae/traecli.yaml", testCase.before);
        EXPECT_NE(summary(run()).find("Traecli ok"), std::string::npos);
        EXPECT_EQ(readFile(home / ".trae/traecli.yaml"), testCase.after);
        run();
        EXPECT_EQ(readFile(home / ".trae/traecli.yaml"), testCase.after);
    }
}

TEST_F(RemoteConfigureScript, hermesPutsOursFirstUnderEachEventAndKeepsTheUsersItems) {
    writeFile(home / ".hermes/config.yaml",
              "model: local\nhooks:\n  # the user's hooks\n  pre_tool_call:\n  - command: \"audit --all\"\n    timeout: 9\n"
              "  custom_event:\n    - command: other\ndisplay:\n  theme: dark\n");
    EXPECT_NE(summary(run()).find("Hermes ok"), std::string::npos);
    const std::string ours = "    - command: " + yamlQuoted(ourCommand("hermes")) + "\n      timeout: 5\n";
    const std::string expected = "model: local\n\nhooks:\n  pre_tool_call:\n" + ours +
                                 "    - command: \"audit --all\"\n      timeout: 9\n  custom_event:\n    - command: other\n" +
                                 "  post_tool_call:\n" + ours + "  on_session_start:\n" + ours + "  on_session_end:\n" +
                                 ours + "  subagent_stop:\n" + ours + "display:\n  theme: dark\n";
    EXPECT_EQ(readFile(home / ".hermes/config.yaml"), expected);
    run();
    EXPECT_EQ(readFile(home / ".hermes/config.yaml"), expected);
}

TEST_F(RemoteConfigureScript, hookCommandRunsNothingAHostNameHolds) {
    const fs::path witness = root / "pwned";
    // The fake hook script records the host name it was given.
    writeFile(home / ".torvel/torvel-remote-hook.py",
              "import os\nopen(os.environ['HOME'] + '/seen', 'w').write(os.environ['TORVEL_REMOTE_HOST_NAME'])\n");
    for (const std::string& name :
         {std::string("x\"; touch ") + witness.string() + "; \"", "$(touch " + witness.string() + ")",
          "`touch " + witness.string() + "`", std::string("it's \\ 'quoted' $HOME"), std::string("Büro ") + "\u00e9"}) {
        SCOPED_TRACE(name);
        writeFile(home / ".claude/settings.json", "{}");
        ASSERT_TRUE(run(name).succeeded());
        const JSON settings = parsedFile(home / ".claude/settings.json");
        const std::string command = settings["hooks"]["Stop"][0]["hooks"][0]["command"];

        CommandRequest request;
        request.executable = "/bin/sh";
        request.arguments = {"-c", command};
        request.environment = std::map<std::string, std::string>{{"HOME", home.string()}, {"PATH", bin.string()}};
        request.timeLimit = 10;
        EXPECT_TRUE(CommandRunner().run(request).succeeded());
        EXPECT_FALSE(fs::exists(witness));
        EXPECT_EQ(readFile(home / "seen"), name);
        fs::remove(home / "seen");
    }

    // A line break cannot split the command line.
    writeFile(home / ".claude/settings.json", "{}");
    run("two\nlines");
    const std::string command = parsedFile(home / ".claude/settings.json")["hooks"]["Stop"][0]["hooks"][0]["command"];
    EXPECT_EQ(command.find('\n'), std::string::npos);
}

TEST_F(RemoteConfigureScript, filesAreReplacedAtomicallyKeepingTheirMode) {
    const fs::path settings = home / ".claude/settings.json";
    writeFile(settings, "{}");
    ::chmod(settings.c_str(), 0640);
    // A settings file kept elsewhere and linked in stays linked.
    const fs::path kept = root / "dotfiles/codebuddy.json";
    writeFile(kept, "{}");
    ::chmod(kept.c_str(), 0644);
    fs::create_directories(home / ".codebuddy");
    fs::create_symlink(kept, home / ".codebuddy/settings.json");
    installProgram("qoder");

    EXPECT_TRUE(run().succeeded());
    struct stat facts {};
    ASSERT_EQ(::stat(settings.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0640u);
    EXPECT_TRUE(parsedFile(settings).contains("hooks"));

    EXPECT_TRUE(fs::is_symlink(home / ".codebuddy/settings.json"));
    EXPECT_TRUE(parsedFile(kept).contains("hooks"));
    ASSERT_EQ(::stat(kept.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0644u);

    // A new file may come to hold the user's keys: only its owner reads it.
    ASSERT_EQ(::stat((home / ".qoder/settings.json").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0600u);

    for (const fs::path& folder : {home / ".claude", home / ".qoder", root / "dotfiles"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().extension(), ".json") << "left behind: " << entry.path();
        }
    }
}

TEST_F(RemoteConfigureScript, opencodeRegistersThePluginOnce) {
    const fs::path folder = home / ".config/opencode";
    writeFile(folder / "opencode.jsonc", "{\n  // mine\n  \"$schema\": \"mine\", \"plugin\": \"not a list\"\n}\n");
    writeFile(folder / "opencode.json", "{\"untouched\": true}");
    writeFile(folder / "config.json", "{\"plugin\": [\"file:///old/.torvel/torvel-opencode-remote.js\"], \"x\": 1}");
    EXPECT_NE(summary(run()).find("OpenCode plugin missing"), std::string::npos);
    EXPECT_EQ(readFile(folder / "opencode.json"), "{\"untouched\": true}");

    writeFile(home / ".torvel/torvel-opencode-remote.js", "// plugin\n");
    EXPECT_NE(summary(run()).find("OpenCode ok"), std::string::npos);
    run();
    const JSON config = parsedFile(folder / "opencode.jsonc");
    EXPECT_EQ(config["$schema"], "mine");
    EXPECT_EQ(config["plugin"], JSON::array({"file://" + (home / ".torvel/torvel-opencode-remote.js").string()}));
    EXPECT_EQ(readFile(folder / "opencode.json"), "{\"untouched\": true}");
    EXPECT_EQ(parsedFile(folder / "config.json"), JSON::parse(R"({"x": 1})"));
}

TEST_F(RemoteConfigureScript, customAgentsFollowTheirRows) {
    const std::string rows =
        R"([{"name": "Home", "source": "h", "config_path": "~/", "config_key": "hooks", "format": "claude", "events": [["Stop", 5]]}, )"
        R"({"name": "Claudish", "source": "c;rm", "config_path": "~//.claudish/settings.json", "config_key": "hooks", )"
        R"("format": "claude", "events": [["Stop", 5], ["PermissionRequest", 86400]]}])";
    fs::create_directories(home / ".claudish");
    EXPECT_EQ(summary(run(hostName, rows)), "Claude skipped · Qoder skipped · Hermes skipped · Codex skipped · "
                                            "CodeBuddy skipped · Traecli skipped · OpenCode skipped · Home skipped · "
                                            "Claudish ok");
    const JSON hooks = parsedFile(home / ".claudish/settings.json")["hooks"];
    EXPECT_EQ(hooks["Stop"][0]["matcher"], "*");
    EXPECT_EQ(hooks["PermissionRequest"][0]["hooks"][0]["timeout"], 86400);
    // The row's source is one shell word too.
    const std::string command = hooks["Stop"][0]["hooks"][0]["command"];
    EXPECT_NE(command.find("TORVEL_SOURCE='c;rm' python3"), std::string::npos) << command;
}

// The installer reads the two scripts from the app's resources.
TEST(RemoteScriptResources, areServedUnderTheRemotePrefix) {
    for (const char* name : {"torvel-remote-configure.py", "torvel-remote-hook.py"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(":/remote/") + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), resource(name));
    }
}

} // namespace
} // namespace torvel
