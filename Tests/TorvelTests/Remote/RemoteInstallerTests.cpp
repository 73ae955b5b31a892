#include "Torvel/Installer/ConfigInstaller.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Remote/RemoteInstaller.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QByteArray>

#include "Support/TemporaryFolder.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

namespace fs = std::filesystem;
using RemoteInstaller::Bundle;

// Plays the remote side: answers each ssh run with the next scripted result and keeps the requests.
class ScriptedRunner : public CommandRunner {
public:
    explicit ScriptedRunner(std::vector<CommandResult> replies = {}) : replies(std::move(replies)) {}

    CommandResult run(const CommandRequest& request) const override {
        requests.push_back(request);
        if (requests.size() > replies.size()) return exited(0);
        return replies[requests.size() - 1];
    }

    static CommandResult exited(int status, std::string standardOutput = {}, std::string standardError = {}) {
        CommandResult result;
        result.executable = "/usr/bin/ssh";
        result.exitStatus = status;
        result.standardOutput = std::move(standardOutput);
        result.standardError = std::move(standardError);
        return result;
    }

    // The remote command: the last argument.
    std::string command(std::size_t index) const { return requests.at(index).arguments.back(); }

    std::vector<CommandResult> replies;
    mutable std::vector<CommandRequest> requests;
};

RemoteHost makeHost() {
    RemoteHost host;
    host.id = "3F2B-HOST";
    host.name = "build box";
    host.host = "box.example";
    host.user = "dev";
    return host;
}

using torvel::testing::TemporaryFolder;

std::string decodeBase64(std::string_view text) {
    return QByteArray::fromBase64(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).toStdString();
}

// Everything between the first pair of single quotes after `after`.
std::string quotedAfter(const std::string& text, std::string_view after) {
    const std::size_t start = text.find(after) + after.size();
    return text.substr(start, text.find('\'', start) - start);
}

// Runs python3 with a program on standard input; gives its standard output, or a note on failure.
std::string runPython(const std::string& program) {
    CommandRequest request;
    request.executable = "python3";
    request.arguments = {"-"};
    request.standardInput = program;
    request.timeLimit = 20;
    const CommandResult result = CommandRunner().run(request);
    if (!result.succeeded()) return "python failed: " + result.standardError;
    return result.standardOutput;
}

// L10n's shared instance reads the language from the settings; tests pin it to English.
class RemoteInstallerEnglish : public ::testing::Test {
protected:
    void SetUp() override {
        savedLanguage = L10n::shared().language();
        L10n::shared().setLanguage("en");
    }
    void TearDown() override {
        L10n::shared().setLanguage(savedLanguage);
    }
    torvel::testing::TemporarySettings settings;
    std::string savedLanguage;
};

TEST(RemoteInstaller, sshArgumentsPutOptionsPortAndIdentityBeforeTheSeparatorAndTarget) {
    const std::vector<std::string> options{"-o", "BatchMode=yes",          "-o", "ConnectTimeout=8",
                                           "-o", "ServerAliveInterval=15", "-o", "ServerAliveCountMax=2"};
    struct Case {
        std::optional<int> port;
        std::string identityFile;
        std::vector<std::string> middle;
    };
    const std::vector<Case> cases{
        {std::nullopt, "", {}},
        {2222, "   \t ", {"-p", "2222"}},
        {std::nullopt, "  /keys/id ed25519 \n", {"-i", "/keys/id ed25519"}},
        {22, "~/.ssh/id", {"-p", "22", "-i", "~/.ssh/id"}},
    };
    for (const Case& c : cases) {
        RemoteHost host = makeHost();
        host.port = c.port;
        host.identityFile = c.identityFile;
        std::vector<std::string> expected = options;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.push_back("--");
        expected.push_back("dev@box.example");
        EXPECT_EQ(RemoteInstaller::sshArguments(host), expected) << c.identityFile;
    }
}

TEST_F(RemoteInstallerEnglish, refusesAnEmptyOrOptionLikeTargetWithoutStartingAnything) {
    const std::vector<std::pair<std::string, std::string>> targets{
        {"", ""}, {"  \n", " "}, {"-oProxyCommand=touch /tmp/x", ""}, {"box", "-lroot"}};
    for (const auto& [hostName, user] : targets) {
        RemoteHost host = makeHost();
        host.host = hostName;
        host.user = user;
        ScriptedRunner runner;
        EXPECT_EQ(RemoteInstaller::runSSH(host, "id -u", 8, runner), (RemoteCommandResult{"", "invalid host", -1}));
        EXPECT_EQ(RemoteInstaller::prepareRemoteSocketPath(host, runner), "/tmp/torvel.sock");
        const RemoteInstallResult result =
            RemoteInstaller::installAll(host, "/tmp/torvel-1.sock", runner, Bundle{"hook", "plugin", "body"});
        EXPECT_EQ(result, RemoteInstallResult{RemoteInstallResult::InvalidHost{}});
        EXPECT_EQ(result.message(), "Upload failed: invalid host");
        EXPECT_TRUE(runner.requests.empty()) << hostName << " " << user;
    }
}

TEST(RemoteInstaller, runSSHSendsOneRemoteCommandWithItsLimitAndTheHostsAgentSocket) {
    TemporaryFolder home;
    const TorvelHome savedHome = TorvelHome::current();
    TorvelHome::setCurrent(TorvelHome(home.path()));
    RemoteHost host = makeHost();
    host.port = 2200;
    host.authSocket = "  /run/agent.sock ";
    host.cwdFilter = "/srv";
    ScriptedRunner runner({ScriptedRunner::exited(0, "out\n", "warning\n")});

    const RemoteCommandResult result = RemoteInstaller::runSSH(host, "echo 'a b' | cat", 12.5, runner);

    EXPECT_EQ(result, (RemoteCommandResult{"out\n", "warning\n", 0}));
    ASSERT_EQ(runner.requests.size(), 1u);
    const CommandRequest& request = runner.requests[0];
    EXPECT_EQ(request.executable, "ssh");
    std::vector<std::string> expected = RemoteInstaller::sshArguments(host);
    expected.push_back("echo 'a b' | cat");
    EXPECT_EQ(request.arguments, expected);
    EXPECT_EQ(request.timeLimit, 12.5);
    EXPECT_FALSE(request.standardInput.has_value());
    ASSERT_TRUE(request.environment.has_value());
    EXPECT_EQ(request.environment->at("SSH_AUTH_SOCK"), "/run/agent.sock");
    EXPECT_EQ(request.environment->count("PATH"), std::getenv("PATH") ? 1u : 0u);
    TorvelHome::setCurrent(savedHome);
}

TEST(RemoteInstaller, commandResultsTellFailuresSignalsTimeOutsAndUndecodableOutput) {
    CommandResult notFound;
    notFound.executable = "ssh";
    notFound.failure = CommandFailure::executableNotFound;
    CommandResult killed = ScriptedRunner::exited(0);
    killed.exitStatus.reset();
    killed.terminatingSignal = SIGTERM;
    killed.timedOut = true;
    CommandResult trappedTerm = ScriptedRunner::exited(0, "partial");
    trappedTerm.timedOut = true;
    const CommandResult garbled = ScriptedRunner::exited(0, "\xff\xfe", "caf\xc3\xa9");

    const std::vector<std::pair<CommandResult, RemoteCommandResult>> cases{
        {notFound, {"", "The program \"ssh\" could not be found.", -1}},
        {killed, {"", "", 128 + SIGTERM}},
        {trappedTerm, {"partial", "", 128 + SIGTERM}},
        {garbled, {"", "caf\xc3\xa9", 0}},
        {ScriptedRunner::exited(255, "", "Permission denied (publickey).\r\n"),
         {"", "Permission denied (publickey).\r\n", 255}},
    };
    for (const auto& [reply, expected] : cases) {
        ScriptedRunner runner({reply});
        EXPECT_EQ(RemoteInstaller::runSSH(makeHost(), "true", 8, runner), expected) << expected.standardError;
    }
}

TEST(RemoteInstaller, remoteSocketPathComesFromANumericUserIdAndFallsBackOtherwise) {
    CommandResult timedOut = ScriptedRunner::exited(0, "501\n");
    timedOut.timedOut = true;
    CommandResult notStarted;
    notStarted.failure = CommandFailure::couldNotStart;
    const std::vector<std::pair<CommandResult, std::string>> cases{
        {ScriptedRunner::exited(0, "501\n"), "/tmp/torvel-501.sock"},
        {ScriptedRunner::exited(0, "  0 \r\n"), "/tmp/torvel-0.sock"},
        {ScriptedRunner::exited(0, ""), "/tmp/torvel.sock"},
        {ScriptedRunner::exited(0, "uid=501\n"), "/tmp/torvel.sock"},
        {ScriptedRunner::exited(0, "5 01\n"), "/tmp/torvel.sock"},
        {ScriptedRunner::exited(0, "\xd9\xa5\n"), "/tmp/torvel.sock"},  // an Arabic-Indic five
        {ScriptedRunner::exited(255, "501\n", "ssh: connect to host"), "/tmp/torvel.sock"},
        {timedOut, "/tmp/torvel.sock"},
        {notStarted, "/tmp/torvel.sock"},
    };
    for (const auto& [reply, expected] : cases) {
        ScriptedRunner runner({reply});
        EXPECT_EQ(RemoteInstaller::prepareRemoteSocketPath(makeHost(), runner), expected) << reply.standardOutput;
        ASSERT_EQ(runner.requests.size(), 1u);
        EXPECT_EQ(runner.command(0), "id -u");
        EXPECT_EQ(runner.requests[0].timeLimit, 8);
    }
}

TEST(RemoteInstaller, uploadProgramsWriteTheFileUnderTheRemoteHomeThroughAQuotedHereDocument) {
    const std::string hookBase64 = QByteArray("print('hi')\n").toBase64().toStdString();
    EXPECT_EQ(RemoteInstaller::uploadCommand(RemoteInstaller::uploadProgram("torvel-remote-hook.py", "print('hi')\n", 0755)),
              "python3 - <<'PY'\n"
              "import base64, os, pathlib\n"
              "\n"
              "target = pathlib.Path.home() / \".torvel\" / \"torvel-remote-hook.py\"\n"
              "target.parent.mkdir(parents=True, exist_ok=True)\n"
              "target.write_bytes(base64.b64decode('''" + hookBase64 + "'''))\n"
              "os.chmod(target, 0o755)\n"
              "print(target)\n"
              "PY");
    const std::string plugin = "export const x = \"é\";\n";
    EXPECT_EQ(RemoteInstaller::uploadProgram("torvel-opencode-remote.js", plugin, 0644),
              "import base64, os, pathlib\n"
              "\n"
              "target = pathlib.Path.home() / \".torvel\" / \"torvel-opencode-remote.js\"\n"
              "target.parent.mkdir(parents=True, exist_ok=True)\n"
              "target.write_bytes(base64.b64decode('''" + QByteArray::fromStdString(plugin).toBase64().toStdString() +
                  "'''))\n"
                  "os.chmod(target, 0o644)\n"
                  "print(target)");
}

TEST(RemoteInstaller, configureCommandDecodesTheScriptInTheLoginShellAndPipesItIntoPython) {
    const std::string script = "print(\"it's\")\n";
    const std::string command = RemoteInstaller::configureCommand(script);
    EXPECT_EQ(command, "\"${SHELL:-/bin/bash}\" -lc \"echo '" + QByteArray::fromStdString(script).toBase64().toStdString() +
                           "' | base64 -d | python3\"");
}

TEST(RemoteInstaller, pluginDefaultsAreReplacedWithLiteralsOfTheHostWhereverTheyStand) {
    const std::string plugin =
        "// header\n"
        "const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || \"/tmp/torvel.sock\";\n"
        "const REMOTE_HOST_ID = process.env.TORVEL_REMOTE_HOST_ID || \"\";\n"
        "const REMOTE_HOST_NAME = process.env.TORVEL_REMOTE_HOST_NAME || \"\";\n"
        "  const REMOTE_HOST_NAME = process.env.TORVEL_REMOTE_HOST_NAME || \"\"; // again\n";
    RemoteHost host = makeHost();
    host.name = "a\"b\\c\nd";
    EXPECT_EQ(RemoteInstaller::remoteOpencodePluginForInstall(plugin, host, std::string("/tmp/torvel-501.sock")),
              "// header\n"
              "const SOCKET_PATH = \"/tmp/torvel-501.sock\";\n"
              "const REMOTE_HOST_ID = \"3F2B-HOST\";\n"
              "const REMOTE_HOST_NAME = \"a\\\"b\\\\c\\nd\";\n"
              "  const REMOTE_HOST_NAME = \"a\\\"b\\\\c\\nd\"; // again\n");
    EXPECT_NE(RemoteInstaller::remoteOpencodePluginForInstall(plugin, host, std::nullopt)
                  .find("const SOCKET_PATH = \"/tmp/torvel.sock\";\n"),
              std::string::npos);
    // A line that differs by one character is not the default line.
    const std::string other = "const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || '/tmp/torvel.sock';\n";
    EXPECT_EQ(RemoteInstaller::remoteOpencodePluginForInstall(other, host, std::string("/x")), other);
}

TEST(RemoteInstaller, theRemotePluginIsThisMachinesPluginWithTheDefaultLinesInPlaceOfItsOwn) {
    const std::string socketLines =
        "const SOCKET_PATH =\n"
        "  process.env.TORVEL_SOCKET_PATH ?? `/tmp/torvel-${typeof process.getuid === \"function\" ? process.getuid() : 0}.sock`;\n";
    const std::string hostLine = "const HOST_FIELDS = {};\n";
    EXPECT_EQ(RemoteInstaller::remoteOpencodePlugin("// head\n" + socketLines + "const SKIP = 1;\n" + hostLine + "run();\n"),
              "// head\n"
              "const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || \"/tmp/torvel.sock\";\n"
              "const SKIP = 1;\n"
              "const REMOTE_HOST_ID = process.env.TORVEL_REMOTE_HOST_ID || \"\";\n"
              "const REMOTE_HOST_NAME = process.env.TORVEL_REMOTE_HOST_NAME || \"\";\n"
              "const HOST_FIELDS = { _remote_host_id: REMOTE_HOST_ID, _remote_host_name: REMOTE_HOST_NAME };\n"
              "run();\n");
    // A plugin whose lines changed gives no remote copy that would report to this machine's socket.
    for (const std::string& plugin : {"// head\n" + hostLine, socketLines + "const HOST_FIELDS = { };\n", hostLine + socketLines}) {
        EXPECT_EQ(RemoteInstaller::remoteOpencodePlugin(plugin), std::nullopt) << plugin;
    }
}

TEST(RemoteInstaller, literalsEscapeEveryCharacterThatCouldEndThemOrTheirLine) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        // text, JSON literal, Python literal
        {"plain é", "\"plain é\"", "\"plain é\""},
        {"a\"b'c\\d", "\"a\\\"b'c\\\\d\"", "\"a\\\"b\\'c\\\\d\""},
        {"\r\n\t", "\"\\r\\n\\t\"", "\"\\r\\n\\t\""},
        {std::string("\0\x01\x1b\x7f", 4), "\"\\u0000\\u0001\\u001B\\u007F\"", "\"\\x00\\x01\\x1B\\x7F\""},
        {"\u0085|\u2028|\u2029", "\"\\u0085|\\u2028|\\u2029\"", "\"\\x85|\\u2028|\\u2029\""},
    };
    for (const auto& [text, json, python] : cases) {
        EXPECT_EQ(RemoteInstaller::jsonStringLiteral(text), json);
        EXPECT_EQ(RemoteInstaller::pythonStringLiteral(text), python);
    }

    // The interpreters read each literal back as the very text.
    const std::string hostile = std::string("x\"; import os; os.system('id') #\n'''\r\\\t") + std::string(1, '\0') +
                                "\x1f\u2028é";
    const std::string program =
        "import json, sys\n"
        "value = " + RemoteInstaller::pythonStringLiteral(hostile) + "\n"
        "decoded = json.loads(" + RemoteInstaller::pythonStringLiteral(RemoteInstaller::jsonStringLiteral(hostile)) + ")\n"
        "sys.stdout.write(json.dumps([value, decoded]))\n";
    const std::string output = runPython(program);
    const std::optional<JSON> values = JSONReading::parse(output);
    ASSERT_TRUE(values.has_value()) << output;
    EXPECT_EQ(*values, JSON::array({hostile, hostile}));
}

TEST(RemoteInstaller, scriptHeaderDefinesTheHostValuesAndTheClaudeAndNestedCustomAgents) {
    RemoteHost host = makeHost();
    host.name = "Dev's \"box\"\\\nnext";
    const auto row = [](std::string name, std::string source, std::string configPath, HookFormat format,
                        std::vector<CLIConfig::Event> events) {
        CLIConfig cli;
        cli.name = std::move(name);
        cli.source = std::move(source);
        cli.configPath = std::move(configPath);
        cli.configKey = "hooks";
        cli.format = format;
        cli.events = std::move(events);
        return cli;
    };
    const std::vector<CLIConfig> customs{
        row("My Agent", "myagent", "~/.my/settings.json", HookFormat::claude,
            {{"UserPromptSubmit", 5, true}, {"Notification", 86400, false}}),
        row("Flat", "flatty", "~/.flat/hooks.json", HookFormat::flat, {{"stop", 5, false}}),
        row("Nest\"ed", "nest", "/etc/nest.json", HookFormat::nested, {}),
    };
    const std::string body = "print('body')\n";
    const std::string script = RemoteInstaller::configureRemoteHooksScript(host, std::nullopt, customs, body);
    EXPECT_EQ(script,
              "import json\n"
              "import pathlib\n"
              "import shutil\n"
              "import os\n"
              "import re\n"
              "\n"
              "home = pathlib.Path.home()\n"
              "host_id = \"3F2B-HOST\"\n"
              "host_name = \"Dev\\'s \\\"box\\\"\\\\\\nnext\"\n"
              "socket_path = \"/tmp/torvel.sock\"\n"
              "custom_clis = [{\"name\": \"My Agent\", \"source\": \"myagent\", \"config_path\": \"~/.my/settings.json\", "
              "\"config_key\": \"hooks\", \"format\": \"claude\", \"events\": [[\"UserPromptSubmit\", 5], [\"Notification\", 86400]]}, "
              "{\"name\": \"Nest\\\"ed\", \"source\": \"nest\", \"config_path\": \"/etc/nest.json\", \"config_key\": \"hooks\", "
              "\"format\": \"nested\", \"events\": []}]\n"
              "print('body')\n");
    EXPECT_EQ(RemoteInstaller::remoteCustomCLIsLiteral({customs[1]}), "[]");
    EXPECT_EQ(RemoteInstaller::remoteCustomCLIsLiteral({}), "[]");

    // Run for real: the header must define exactly these values, whatever the host is called.
    const std::string probe = "import json, sys\n"
                              "sys.stdout.write(json.dumps([host_id, host_name, socket_path, custom_clis, str(home) != '']))\n";
    const std::string output = runPython(RemoteInstaller::configureRemoteHooksScript(host, std::string("/tmp/torvel-7.sock"), customs, probe));
    const std::optional<JSON> values = JSONReading::parse(output);
    ASSERT_TRUE(values.has_value()) << output;
    EXPECT_EQ((*values)[0], "3F2B-HOST");
    EXPECT_EQ((*values)[1], host.name);
    EXPECT_EQ((*values)[2], "/tmp/torvel-7.sock");
    EXPECT_EQ((*values)[3].size(), 2u);
    EXPECT_EQ((*values)[3][1]["name"], "Nest\"ed");
    EXPECT_EQ((*values)[3][0]["events"][1], JSON::parse(R"(["Notification", 86400])"));
    EXPECT_EQ((*values)[4], true);
}

TEST_F(RemoteInstallerEnglish, installAllRunsItsStepsInOrderAndStopsAtTheFirstFailure) {
    using R = RemoteInstallResult;
    struct Case {
        std::vector<CommandResult> replies;
        R expected;
        std::size_t commandsRun;
        std::string message;
    };
    const auto ok = [](std::string out = {}) { return ScriptedRunner::exited(0, std::move(out)); };
    const auto fails = [](int status, std::string err) { return ScriptedRunner::exited(status, "", std::move(err)); };
    const std::vector<Case> cases{
        {{fails(127, "bash: line 1: python3: command not found\n")},
         {R::UploadFailed{"bash: line 1: python3: command not found"}}, 1,
         "Upload failed: bash: line 1: python3: command not found"},
        {{ok(), fails(1, "  \n")}, {R::OpencodeUploadFailed{""}}, 2, "OpenCode plugin upload failed: unknown error"},
        {{ok(), ok(), fails(1, "Traceback ...\nPermissionError: [Errno 13]\n")},
         {R::InstallFailed{"Traceback ...\nPermissionError: [Errno 13]"}}, 3,
         "Install failed: Traceback ...\nPermissionError: [Errno 13]"},
        {{ok(), ok(), ok("Claude ok · Qoder skipped · OpenCode plugin missing\n")},
         {R::Installed{"Claude ok · Qoder skipped · OpenCode plugin missing"}}, 3,
         "Claude ok · Qoder skipped · OpenCode plugin missing"},
        {{ok(), ok(), ok("")}, {R::Installed{""}}, 3,
         "Claude/Qoder/Codex/CodeBuddy/Traecli/OpenCode remote hooks installed"},
    };
    const RemoteHost host = makeHost();
    const Bundle bundle{"hook text", "const REMOTE_HOST_ID = process.env.TORVEL_REMOTE_HOST_ID || \"\";", "print('x')"};
    for (const Case& c : cases) {
        ScriptedRunner runner(c.replies);
        const R result = RemoteInstaller::installAll(host, "/tmp/torvel-501.sock", runner, bundle);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(result.installedHooks(), std::holds_alternative<R::Installed>(c.expected.outcome));
        ASSERT_EQ(runner.requests.size(), c.commandsRun);

        EXPECT_EQ(runner.command(0),
                  RemoteInstaller::uploadCommand(RemoteInstaller::uploadProgram("torvel-remote-hook.py", "hook text", 0755)));
        EXPECT_EQ(runner.requests[0].timeLimit, 25);
        if (c.commandsRun < 2) continue;
        EXPECT_EQ(runner.command(1), RemoteInstaller::uploadCommand(RemoteInstaller::uploadProgram(
                                         "torvel-opencode-remote.js", "const REMOTE_HOST_ID = \"3F2B-HOST\";", 0644)));
        EXPECT_EQ(runner.requests[1].timeLimit, 25);
        if (c.commandsRun < 3) continue;
        const std::string script = decodeBase64(quotedAfter(runner.command(2), "-lc \"echo '"));
        EXPECT_EQ(script, RemoteInstaller::configureRemoteHooksScript(host, std::string("/tmp/torvel-501.sock"),
                                                                      ConfigInstaller::customCLIs(), "print('x')"));
        EXPECT_EQ(runner.requests[2].timeLimit, 30);
    }
}

TEST_F(RemoteInstallerEnglish, aMissingResourceFailsBeforeAnythingIsSent) {
    const std::vector<std::pair<Bundle, std::string>> cases{
        {Bundle{std::nullopt, "plugin", "body"}, "Missing remote hook resource"},
        {Bundle{"hook", std::nullopt, "body"}, "Missing remote OpenCode plugin resource"},
        {Bundle{"hook", "plugin", std::nullopt}, "Install failed: missing remote configuration resource"},
    };
    for (const auto& [bundle, message] : cases) {
        ScriptedRunner runner;
        EXPECT_EQ(RemoteInstaller::installAll(makeHost(), "/tmp/torvel.sock", runner, bundle).message(), message);
        EXPECT_TRUE(runner.requests.empty()) << message;
    }
}

TEST_F(RemoteInstallerEnglish, summaryPartsAreWordedPerLabelAndStatusInTheCurrentLanguage) {
    const std::string summary = "Claude ok · Qoder skipped · OpenCode plugin missing";
    EXPECT_EQ(RemoteInstaller::localizedSummary(summary), summary);

    const std::map<std::string, std::string, std::less<>> pirate{
        {"remote_result_ok", "%1$@ be shipshape"},
        {"remote_result_skipped", "%1$@ left ashore"},
        {"remote_result_plugin_missing", "no plugin for %1$@"},
        {"remote_result_config_unreadable", "%1$@: chart unreadable"},
        {"remote_result_read_failed", "%1$@: read failed, arr"},
    };
    const auto localized = [&](std::string_view key) { return pirate.find(key)->second; };
    const std::vector<std::pair<std::string, std::string>> cases{
        {summary, "Claude be shipshape · Qoder left ashore · no plugin for OpenCode"},
        // The longer status words are tried before " ok" and " skipped".
        {"My ok config unreadable · Hermes read failed", "My ok: chart unreadable · Hermes: read failed, arr"},
        // No label, an unknown word, and labels padded with tabs.
        {"ok ·  skipped · Codex installed · \tCodex\t ok", "ok ·  skipped · Codex installed · Codex be shipshape"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(RemoteInstaller::localizedSummary(input, localized), expected);
    }
}

// Sets the stored custom agents document for one test.
class StoredCustomAgents {
public:
    explicit StoredCustomAgents(std::optional<std::string> document) : previous(SessionSnapshot::customCLIConfigsProvider()) {
        SessionSnapshot::setCustomCLIConfigsProvider([document]() -> std::optional<Bytes> {
            if (!document) return std::nullopt;
            return bytesOf(*document);
        });
    }
    ~StoredCustomAgents() { SessionSnapshot::setCustomCLIConfigsProvider(previous); }

private:
    SessionSnapshot::CustomCLIConfigsProvider previous;
};

TEST(ConfigInstaller, customCLIsKeepStoredOrderTakeTheirFormatsEventsAndDropUnknownFormats) {
    const StoredCustomAgents stored(R"([
        {"name":"One","source":"one","configPath":"~/.one/settings.json","format":"claude","configKey":"hooks","extra":1},
        {"name":"Two","source":"two","configPath":"/opt/two.json","format":"bogus","configKey":"hooks"},
        {"name":"Three","source":"three","configPath":".three/h.json","format":"NESTED","configKey":"h"},
        {"name":"Four","source":"four","configPath":"x","format":"TraeIDE","configKey":"k"},
        {"name":"Five","source":"five","configPath":"y","format":"none","configKey":""}
    ])");
    const std::vector<CLIConfig> rows = ConfigInstaller::customCLIs();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "One");
    EXPECT_EQ(rows[0].configPath, "~/.one/settings.json");
    EXPECT_EQ(rows[0].format, HookFormat::claude);
    ASSERT_EQ(rows[0].events.size(), 10u);
    EXPECT_EQ(rows[0].events.front(), (CLIConfig::Event{"UserPromptSubmit", 5, true}));
    EXPECT_EQ(rows[0].events[8], (CLIConfig::Event{"Notification", 86400, false}));
    EXPECT_EQ(rows[1].source, "three");
    EXPECT_EQ(rows[1].configKey, "h");
    EXPECT_EQ(rows[1].format, HookFormat::nested);
    EXPECT_EQ(rows[1].events,
              (std::vector<CLIConfig::Event>{{"SessionStart", 5, false}, {"SessionEnd", 5, true},
                                             {"UserPromptSubmit", 5, false}, {"PreToolUse", 5, false},
                                             {"PostToolUse", 5, false}, {"Stop", 5, false}}));
    EXPECT_EQ(rows[2].format, HookFormat::traeIDE);
    EXPECT_EQ(rows[2].events.front().name, "beforeSubmitPrompt");
    EXPECT_EQ(rows[3].format, HookFormat::none);
    EXPECT_TRUE(rows[3].events.empty());
}

TEST(ConfigInstaller, anUnreadableStoredListGivesNoCustomAgents) {
    const std::vector<std::optional<std::string>> documents{
        std::nullopt,
        "not json",
        R"({"name":"One"})",
        // One record without a key spoils the whole list.
        R"([{"name":"One","source":"one","configPath":"p","format":"claude","configKey":"hooks"},
            {"name":"Two","source":"two","configPath":"p","format":"claude"}])",
        R"([{"name":1,"source":"one","configPath":"p","format":"claude","configKey":"hooks"}])",
        R"([{"name":"One","source":"one","configPath":"p","format":"claude","configKey":"hooks"}, 3])",
    };
    for (const auto& document : documents) {
        const StoredCustomAgents stored(document);
        EXPECT_TRUE(ConfigInstaller::customCLIs().empty()) << document.value_or("(none)");
    }
}

// A stand-in ssh that runs the remote command with sh in a temporary home, as a host would.
class FakeSSH {
public:
    FakeSSH() {
        fs::create_directories(folder.path() + "/bin");
        fs::create_directories(folder.path() + "/home");
        const std::string script = folder.path() + "/bin/ssh";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$@\" > '" << folder.path() << "/arguments'\n"
                                 "for last; do :; done\n"
                                 "export HOME='" << folder.path() << "/home'\n"
                                 "exec /bin/sh -c \"$last\"\n";
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", (folder.path() + "/bin:" + savedPath).c_str(), 1);
    }
    ~FakeSSH() { ::setenv("PATH", savedPath.c_str(), 1); }

    std::string home() const { return folder.path() + "/home"; }
    std::string read(const std::string& path) const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string arguments() const { return read(folder.path() + "/arguments"); }

    TemporaryFolder folder;
    std::string savedPath;
};

TEST_F(RemoteInstallerEnglish, installsThroughARealSSHProgramOnThePath) {
    FakeSSH ssh;
    const StoredCustomAgents stored(
        R"([{"name":"Mine","source":"mine","configPath":"~/.mine/s.json","format":"claude","configKey":"hooks"}])");
    RemoteHost host = makeHost();
    host.name = "$(touch $HOME/pwned) `touch $HOME/pwned` \"q\"";
    const Bundle bundle{
        "#!/usr/bin/env python3\nprint('hook')\n",
        "const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || \"/tmp/torvel.sock\";\n",
        "import sys\n"
        "sys.stdout.write(host_name + ' ok · ' + custom_clis[0]['name'] + ' skipped\\n')\n",
    };

    EXPECT_EQ(RemoteInstaller::prepareRemoteSocketPath(host), "/tmp/torvel-" + std::to_string(::getuid()) + ".sock");
    const RemoteInstallResult result = RemoteInstaller::installAll(host, "/tmp/torvel-501.sock", RemoteInstaller::systemRunner(), bundle);

    EXPECT_EQ(result, RemoteInstallResult{RemoteInstallResult::Installed{host.name + " ok · Mine skipped"}});
    const std::string hookPath = ssh.home() + "/.torvel/torvel-remote-hook.py";
    const std::string pluginPath = ssh.home() + "/.torvel/torvel-opencode-remote.js";
    EXPECT_EQ(ssh.read(hookPath), *bundle.remoteHook);
    EXPECT_EQ(ssh.read(pluginPath), "const SOCKET_PATH = \"/tmp/torvel-501.sock\";\n");
    struct stat facts {};
    ASSERT_EQ(::stat(hookPath.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0755u);
    ASSERT_EQ(::stat(pluginPath.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0644u);
    EXPECT_FALSE(fs::exists(ssh.home() + "/pwned"));
    EXPECT_NE(ssh.arguments().find("\n--\ndev@box.example\n"), std::string::npos) << ssh.arguments();
}

TEST(RemoteInstaller, bundledResourcesAreReadableAndThePluginsDefaultLinesAreFixed) {
    const auto hook = RemoteInstaller::remoteHookSource();
    const auto plugin = RemoteInstaller::remoteOpencodePluginSource();
    const auto body = RemoteInstaller::remoteConfigureBody();
    ASSERT_TRUE(hook && plugin && body);
    const std::vector<std::string> defaults{
        "const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || \"/tmp/torvel.sock\";",
        "const REMOTE_HOST_ID = process.env.TORVEL_REMOTE_HOST_ID || \"\";",
        "const REMOTE_HOST_NAME = process.env.TORVEL_REMOTE_HOST_NAME || \"\";",
    };
    for (const std::string& line : defaults) EXPECT_NE(plugin->find(line), std::string::npos) << line;
    const std::string installed =
        RemoteInstaller::remoteOpencodePluginForInstall(*plugin, makeHost(), std::string("/tmp/torvel-5.sock"));
    for (const std::string& line : defaults) EXPECT_EQ(installed.find(line), std::string::npos) << line;
    EXPECT_NE(installed.find("const SOCKET_PATH = \"/tmp/torvel-5.sock\";"), std::string::npos);
    EXPECT_NE(installed.find("const REMOTE_HOST_ID = \"3F2B-HOST\";"), std::string::npos);
    EXPECT_NE(installed.find("const REMOTE_HOST_NAME = \"build box\";"), std::string::npos);
}

TEST_F(RemoteInstallerEnglish, theShippedScriptsInstallOnAHostReachedThroughSSH) {
    FakeSSH ssh;
    const StoredCustomAgents stored(std::nullopt);
    fs::create_directories(ssh.home() + "/.claude");

    const RemoteInstallResult result = RemoteInstaller::installAll(makeHost(), "/tmp/torvel-501.sock");

    ASSERT_TRUE(result.installedHooks()) << result.message();
    const std::string summary = std::get<RemoteInstallResult::Installed>(result.outcome).summary;
    EXPECT_TRUE(summary.starts_with("Claude ok · ")) << summary;
    EXPECT_EQ(result.message(), summary);
    EXPECT_TRUE(fs::exists(ssh.home() + "/.torvel/torvel-remote-hook.py"));
    const std::string settings = ssh.read(ssh.home() + "/.claude/settings.json");
    EXPECT_NE(settings.find("torvel-remote-hook.py"), std::string::npos) << settings;
    EXPECT_NE(settings.find("/tmp/torvel-501.sock"), std::string::npos) << settings;
}

} // namespace
} // namespace torvel
