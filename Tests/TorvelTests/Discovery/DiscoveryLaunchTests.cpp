/*
 * Launches the built app in temporary homes where agents already run without hooks, and judges it
 * by the sessions file it saves. A test lays out the home, starts the agents and writes or awaits
 * their session files, then starts the app and polls the file until the expected cards are there.
 * It then sends SIGTERM and waits for the exit, since the last checks read the file as the app
 * left it. The agents are lookalike processes, node launchers in npm's layout, or the real Kimi in
 * tmux.
 */
#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Digest/MD5.h"

#include "Support/AgentLookalike.h"
#include "Support/ExecVectors.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/NpmLayout.h"
#include "Support/OffscreenApp.h"
#include "Support/PrivateTmux.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestAgents.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#if defined(TORVEL_APP_BINARY)

namespace torvel {
namespace {

using testing::AgentLookalike;
using testing::ProgramRun;
using testing::waitFor;

std::map<std::string, std::string> appEnvironment(const std::string& root) { return testing::offscreenAppEnvironment(root); }

// Makes the parent folders first and replaces an existing file. The temporary stream closes within
// its statement, so the content is written before the caller starts anything that reads it.
void write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << content;
}

// The year/month/day folders under which Codex files its sessions, in local time.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char name[64];
    // The year counts from 1900 and the month from 0, so 127, 0 and 15 give "2027/01/15".
    std::snprintf(name, sizeof name, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return name;
}

// A program run in a folder, in a process group of its own that goes with everything it started
// when the value goes.
class GroupRun {
public:
    GroupRun(const std::string& program, const std::string& folder, const std::map<std::string, std::string>& environment) {
        // Built before the fork, so the child has its arguments and environment ready and need not
        // allocate memory before it runs the program.
        const testing::ExecVectors command({program}, environment);
        pid = ::fork();
        // The parent leaves here with the child's pid, or with -1 after a failed fork, which the
        // destructor ignores.
        if (pid != 0) return;
        ::setpgid(0, 0);
        // The program gets no terminal and its output does not mix with the test's.
        const int null = ::open("/dev/null", O_RDWR);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, stream);
        // In a wrong folder the program would give a misleading result, so it is not run there. As
        // execve returns only on failure, both failures end in exit code 127, and the child never
        // runs on as a second copy of the test.
        if (::chdir(folder.c_str()) == 0) ::execve(command.argv()[0], command.argv(), command.envp());
        ::_exit(127);
    }
    ~GroupRun() {
        // Without this check, -1 would turn into a signal to process 1, and 0 into one to the
        // test's own group. The negative pid below reaches the whole group, so the launcher's
        // child ends too, while only the launcher is the test's to reap.
        if (pid <= 0) return;
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // A copy would signal and reap the same group twice, the second time perhaps under a pid that
    // has been used again.
    GroupRun(const GroupRun&) = delete;
    GroupRun& operator=(const GroupRun&) = delete;

    // The one child the program has started once it has, when its executable is `executable`.
    std::optional<std::int32_t> child(const std::string& executable) const {
        const ProcessReader processes;
        const std::vector<std::int32_t> children = processes.childPids(pid);
        // Between its fork and its exec a child still shows its parent's executable. For Codex the
        // comparison therefore waits until the native program has replaced node.
        if (children.size() != 1 || processes.executablePath(children.front()) != executable) return std::nullopt;
        return children.front();
    }

    pid_t pid = -1;
};

// npm's launcher of Codex: its package's script starts the native program beside it as its child.
constexpr const char* codexLauncher = R"(#!/usr/bin/env node
const path = require("path");
const native = path.join(__dirname, "../node_modules/@openai/codex-linux-x64/vendor/x86_64-unknown-linux-musl/bin/codex");
require("child_process").spawn(native, ["600"], {stdio: "inherit"}).on("exit", (code) => process.exit(code ?? 1));
)";

// Gemini CLI's bundle starts itself again in a child node with more memory, which runs the session.
constexpr const char* geminiBundle = R"(#!/usr/bin/env node
if (process.env.GEMINI_RELAUNCHED) {
  setInterval(() => {}, 1 << 30);
} else {
  require("child_process")
    .spawn(process.execPath, ["--max-old-space-size=64", process.argv[1]], {stdio: "inherit", env: {...process.env, GEMINI_RELAUNCHED: "1"}})
    .on("exit", (code) => process.exit(code ?? 1));
}
)";

// The built app in a fresh home finds agents that sent no hook, from their processes and files.
TEST(DiscoveryLaunch, agentsRunningWithoutHooksBecomeCardsAndASwitchedOffAgentDoesNot) {
    torvel::testing::TemporaryFolder temporary{"torvel-discovery-launch"};
    const std::string root = temporary.path();
    const std::string home = root + "/home";
    for (const char* sub : {"home", "config/torvel", "runtime", "work/claude", "work/codex", "work/qoder", "work/kimi",
                            "work/droid", "work/later"}) {
        // The app's folders and one working folder for each agent; a folder of its own lets each
        // session be matched to one process.
        std::filesystem::create_directories(root + "/" + sub);
    }
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    // Written before the launch, since the app is to start with these switches. Only droid is off.
    write(root + "/config/torvel/es.mirelund.skerrow.json",
          R"({"onboarding_v11_seen": true, "whats_new_settled_version": "0.1.0", "cli_enabled_claude": true,)"
          R"( "cli_enabled_codex": true, "cli_enabled_qoder": true, "cli_enabled_kimi": true, "cli_enabled_droid": false})");
    // The agents' session folders are named after the working folder's path, so a link left in it
    // would give a name that does not match the running process's folder.
    const auto work = [&](const std::string& agent) { return std::filesystem::canonical(root + "/work/" + agent).string(); };

    const std::string claudeSession = "0a6c7a52-5f0e-4d1b-9f49-1b2f6f0c1a01";
    // This line holds no cwd, so the project folder's name is what ties the transcript to its
    // working folder.
    write(home + "/.claude/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(work("claude")) + "/" + claudeSession +
              ".jsonl",
          R"({"type":"user","message":{"role":"user","content":"hello claude"}})" "\n");
    const std::string codexThread = "0199a2b3-c4d5-7e6f-8a9b-0c1d2e3f4a5b";
    // Codex files by date and not by folder, so the cwd stands in the first record, and the thread
    // id ends the file's name.
    write(home + "/.codex/sessions/" + today() + "/rollout-2027-01-15T08-00-00-" + codexThread + ".jsonl",
          R"({"type":"session_meta","payload":{"cwd":")" + work("codex") + R"(","originator":"codex_cli_rs","source":"cli"}})" "\n");
    // The content says nothing here, so the session id can come only from the file's name.
    write(home + "/.qoder/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(work("qoder")) + "/qoder-session-1.jsonl",
          "{}\n");
    // Kimi's folder is the MD5 of the working path, and the session id is the name of the folder
    // that holds wire.jsonl.
    write(home + "/.kimi/sessions/" + MD5::md5Hash(work("kimi")) + "/kimi-session-1/wire.jsonl", "{}\n");
    // Droid gets a session file and a running process like the others, so that only its switch can
    // explain a missing card.
    write(home + "/.factory/sessions/" + ClaudeProjectFolder::claudeProjectDirEncoded(work("droid")) + "/droid-session-1.jsonl",
          "{}\n");

    // Each lookalike runs from a path where its agent is installed, in the folder its session file
    // belongs to. They are declared before the app, so they run before it starts and outlive it.
    const AgentLookalike claude(home + "/.local/share/claude/versions/2.1.0", work("claude"));
    const AgentLookalike codex(home + "/.codex/packages/standalone/releases/0.60.0/bin/codex", work("codex"));
    const AgentLookalike qoder(home + "/.qoder/bin/qodercli/qodercli", work("qoder"));
    const AgentLookalike kimi(home + "/.local/bin/kimi", work("kimi"));
    const AgentLookalike droid(home + "/.local/bin/droid", work("droid"));

    ProgramRun app({TORVEL_APP_BINARY},
                   appEnvironment(root),
                   root + "/app.log");
    ASSERT_TRUE(app.started());
    const std::string saved = home + "/.torvel/sessions.json";
    const auto savedText = [&] {
        // Copied into a string because the view points into bytes that are gone once this
        // statement ends.
        return std::string(asStringView(FileContents::read(saved).value_or(Bytes())));
    };
    const auto log = [&] {
        std::ifstream file(root + "/app.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::vector<std::string> expected = {claudeSession, codexThread, "qoder-session-1", "kimi-session-1"};
    const bool allFound = waitFor(
        [&] {
            // One read serves the search for the four ids, so they must stand in the file together
            // and not merely turn up one after another.
            const std::string text = savedText();
            return std::all_of(expected.begin(), expected.end(),
                               [&](const std::string& id) { return text.find(id) != std::string::npos; });
        },
        90);

    // A session started while the app runs comes through the folder watch, not the launch scan.
    const AgentLookalike later(home + "/.qoder/bin/qodercli/later/qodercli", work("later"));
    // Written only after the first wait has ended and its process has been started, as a session
    // begun beside a running app would be.
    write(home + "/.qoder/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(work("later")) + "/qoder-session-later.jsonl",
          "{}\n");
    const bool laterFound =
        allFound && waitFor([&] { return savedText().find("qoder-session-later") != std::string::npos; }, 60);
    app.signal(SIGTERM);
    ASSERT_TRUE(app.ends(20)) << log();
    const std::string text = savedText();
    // Checked after the exit, so a failure prints the final file and the complete log.
    EXPECT_TRUE(allFound) << text << "\n" << log();
    EXPECT_TRUE(laterFound) << text << "\n" << log();
    EXPECT_NE(log().find("Discovery watcher started on "), std::string::npos);
    // The absence means something because the app has by now had the time to find the others.
    EXPECT_EQ(text.find("droid-session-1"), std::string::npos) << "a switched-off agent has no finder";
    EXPECT_NE(text.find(work("codex")), std::string::npos) << "the Codex card carries its folder";
}

// Codex and Gemini CLI as npm lays them out, each a node launcher with the child that runs the
// session, running before the app starts and sending no hook: one card each, with its folder.
TEST(DiscoveryLaunch, codexAndGeminiCLIFromNpmAreOneCardEachWithTheirFolder) {
    const std::optional<std::string> node = testing::TestAgents::node();
    if (!node) GTEST_SKIP() << "no node 20 or newer here, nor from scripts/install-test-agents";
    torvel::testing::TemporaryFolder temporary{"torvel-discovery-npm"};
    const std::string root = temporary.path();
    const std::string home = root + "/home";
    for (const char* sub : {"home", "config/torvel", "runtime"}) std::filesystem::create_directories(root + "/" + sub);
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    write(root + "/config/torvel/es.mirelund.skerrow.json",
          R"({"onboarding_v11_seen": true, "whats_new_settled_version": "0.1.0", "cli_enabled_codex": true,)"
          R"( "cli_enabled_gemini": true})");

    const std::string codexPrefix = home + "/.npm-global";
    const std::string codex = testing::NpmLayout::installGlobally(codexPrefix, "@openai/codex/bin/codex.js", "codex", codexLauncher);
    // The path codexLauncher builds: its script lies in the package's bin folder, and one step up
    // from there leads to this nested node_modules.
    const std::string codexNative = codexPrefix + "/lib/node_modules/@openai/codex/node_modules/@openai/codex-linux-x64/"
                                                  "vendor/x86_64-unknown-linux-musl/bin/codex";
    std::filesystem::create_directories(std::filesystem::path(codexNative).parent_path());
    // The copy keeps its executable bit. The launcher passes it 600, so it sleeps for ten minutes
    // unless the group is killed first.
    std::filesystem::copy_file("/bin/sleep", codexNative);
    // Installed under a node version's own prefix, unlike Codex above, so two places of global npm
    // packages are covered.
    const std::string gemini = testing::NpmLayout::installGlobally(home + "/.nvm/versions/node/v22.3.0",
                                                                   "@google/gemini-cli/bundle/gemini.js", "gemini", geminiBundle);
    // The two names bring in an underscore, a dot, a space and an accented letter, which must come
    // back unchanged in the saved cwd.
    const std::string codexFolder = root + "/work/npm_codex.v2 é";
    const std::string geminiFolder = root + "/work/my gemini_app.é";
    std::filesystem::create_directories(codexFolder);
    std::filesystem::create_directories(geminiFolder);

    // The launchers begin with "env node", so the folder of the node found above leads the PATH.
    // Nothing else of the test's environment is passed on.
    const std::map<std::string, std::string> agentEnvironment = {
        {"HOME", home}, {"PATH", std::filesystem::path(*node).parent_path().string() + ":/usr/bin:/bin"}};
    const GroupRun codexRun(codex, codexFolder, agentEnvironment);
    const GroupRun geminiRun(gemini, geminiFolder, agentEnvironment);
    std::optional<std::int32_t> codexChild;
    std::optional<std::int32_t> geminiChild;
    ASSERT_TRUE(waitFor(
        [&] {
            codexChild = codexRun.child(codexNative);
            // Gemini's child is the same node as its parent, so its executable is node itself and
            // not a program of its own.
            geminiChild = geminiRun.child(*node);
            return codexChild && geminiChild;
        },
        30))
        << "each launcher starts its child";

    const std::string codexThread = "0199a2b3-c4d5-7e6f-8a9b-0c1d2e3f4a5c";
    // The folder is put into the JSON as it stands, which works because it holds no quote or
    // backslash.
    write(home + "/.codex/sessions/" + today() + "/rollout-2027-01-15T08-00-00-" + codexThread + ".jsonl",
          R"({"type":"session_meta","payload":{"cwd":")" + codexFolder + R"(","originator":"codex_cli_rs","source":"cli"}})" "\n");
    const std::string geminiSession = "7f3c2a10-5b6e-4d8f-9a1b-2c3d4e5f6a7b";
    // Gemini's project list maps the folder to a short name, and the chats lie under that name.
    // The file's name ends in the first eight characters of the session id, 7f3c2a10, while the
    // full id is inside.
    write(home + "/.gemini/projects.json", R"({"projects":{")" + geminiFolder + R"(":"my-gemini-app"}})");
    write(home + "/.gemini/tmp/my-gemini-app/chats/session-2027-01-15T08-00-7f3c2a10.json",
          R"({"sessionId":")" + geminiSession + R"(","messages":[{"id":"m1","type":"user","content":"hello gemini"}]})");

    ProgramRun app({TORVEL_APP_BINARY}, appEnvironment(root), root + "/app.log");
    ASSERT_TRUE(app.started());
    const std::string saved = home + "/.torvel/sessions.json";
    const auto records = [&] {
        const std::optional<JSON> document =
            JSONReading::parse(asStringView(FileContents::read(saved).value_or(Bytes())));
        // A file that is absent or does not parse to an array counts as no cards, so polling can
        // begin before the first save.
        return document && document->is_array() ? *document : JSON::array();
    };
    const auto recordsOf = [&](const JSON& all, const std::string& sessionId) {
        std::vector<JSON> found;
        for (const JSON& record : all) {
            if (JSONReading::string(record, "sessionId") == sessionId) found.push_back(record);
        }
        return found;
    };
    const bool bothFound = waitFor(
        [&] {
            const JSON all = records();
            const std::vector<JSON> geminiCards = recordsOf(all, geminiSession);
            // A Gemini card that lacks the child's pid does not end the wait. Codex needs only its
            // card, as no process is expected on it.
            return !recordsOf(all, codexThread).empty() && !geminiCards.empty() &&
                   geminiCards.front().value("cliPid", 0) == *geminiChild;
        },
        90);
    app.signal(SIGTERM);
    ASSERT_TRUE(app.ends(20));
    const JSON all = records();
    // Asserted after the exit, so that the dump shows the last state saved. The counts below would
    // mean little if the wait had failed.
    ASSERT_TRUE(bothFound) << all.dump(1);
    const std::vector<JSON> codexCards = recordsOf(all, codexThread);
    const std::vector<JSON> geminiCards = recordsOf(all, geminiSession);
    ASSERT_EQ(codexCards.size(), 1u) << all.dump(1);
    ASSERT_EQ(geminiCards.size(), 1u) << all.dump(1);
    // Each agent runs as two processes, a launcher and its child, and the total shows that neither
    // pair gave a further card.
    EXPECT_EQ(all.size(), 2u) << all.dump(1);
    EXPECT_EQ(JSONReading::string(codexCards[0], "cwd"), codexFolder);
    EXPECT_FALSE(codexCards[0].contains("cliPid")) << "a local Codex terminal card keeps no process";
    EXPECT_EQ(JSONReading::string(geminiCards[0], "cwd"), geminiFolder);
    EXPECT_EQ(geminiCards[0].value("cliPid", 0), *geminiChild) << "the child node runs the session";
}

// Kimi Code CLI as npm installs it, node renamed to "kimi-code", each in a folder named as users
// name them and holding a session before the app starts: at launch one card each, with the session,
// folder and process that Kimi's own files name (its session index and its presence files).
TEST(DiscoveryLaunch, runningKimiSessionsFromNpmAreOneCardEachWithTheirSessionFolderAndProcess) {
    if (const auto reason = testing::TestAgents::missingReason("kimi")) GTEST_SKIP() << *reason;
    const std::optional<std::string> tmux = testing::PrivateTmux::program();
    if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    torvel::testing::TemporaryFolder temporary{"torvel-discovery-kimi"};
    const std::string root = temporary.path();
    const std::string home = root + "/home";
    for (const char* sub : {"home", "config/torvel", "runtime", "work/plainfolder", "work/my_app.v2"}) {
        std::filesystem::create_directories(root + "/" + sub);
    }
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    write(root + "/config/torvel/es.mirelund.skerrow.json",
          R"({"onboarding_v11_seen": true, "whats_new_settled_version": "0.1.0", "cli_enabled_kimi": true})");
    testing::ModelAPIStandIn standIn("Hello from the stand-in.");
    ASSERT_TRUE(standIn.listening());
    // The base URL leads Kimi to the loopback server, whose fixed reply is the text awaited on the
    // screen below.
    write(home + "/.kimi-code/config.toml", "default_model = \"standin\"\n\n[providers.standin]\ntype = \"anthropic\"\n"
                                            "base_url = \"" + standIn.baseURL() + "\"\napi_key = \"x\"\n\n"
                                            "[models.standin]\nprovider = \"standin\"\nmodel = \"stand-model\"\n"
                                            "max_context_size = 100000\n\n[workspace]\nrequire_trust = false\n");

    const testing::PrivateTmux terminals(*tmux, root + "/tmux.sock");
    const std::vector<std::string> names = {"plainfolder", "my_app.v2"};
    std::map<std::string, std::string> folders;
    // tmux reads a dot in a target as the window's, so each terminal is named after its place.
    std::map<std::string, std::string> terminal;
    for (const std::string& name : names) {
        folders[name] = std::filesystem::canonical(root + "/work/" + name).string();
        // The folder has just been added to the map, so its size counts from 1 and the terminals
        // are kimi-1 and kimi-2.
        terminal[name] = "kimi-" + std::to_string(folders.size());
        // With env -i the program sees only the variables listed here, so no setting of the user's
        // own Kimi reaches it.
        ASSERT_TRUE(terminals.start(terminal[name], folders[name],
                                    "env -i HOME='" + home + "' PATH=/usr/bin:/bin TERM=xterm-256color TORVEL_SOCKET_PATH='" +
                                        root + "/hook.sock' '" + testing::TestAgents::program("kimi") + "'"));
    }
    // A session of Kimi's is made by its first prompt; the prompt box takes its Enter once it has
    // settled on the text, so a press is repeated until Kimi shows the session.
    for (const std::string& name : names) {
        // The status line with "context:" shows that Kimi has drawn its screen; keys sent sooner
        // could be lost.
        ASSERT_TRUE(waitFor([&] { return terminals.screen(terminal[name]).find("context:") != std::string::npos; }, 60))
            << terminals.screen(terminal[name]);
        // The empty key list leaves the text without its Enter, which the loop below presses.
        ASSERT_TRUE(terminals.typeLine(terminal[name], "say hi", {}));
        ASSERT_TRUE(waitFor(
            [&] {
                // The screen is looked at before each press, so no further Enter is sent once the
                // reply is there. A press then gets two seconds to show its effect before the
                // next.
                if (terminals.screen(terminal[name]).find("Hello from the stand-in.") != std::string::npos) return true;
                terminals.type(terminal[name], {"Enter"});
                return waitFor([&] { return terminals.screen(terminal[name]).find("Hello from the stand-in.") != std::string::npos; }, 2);
            },
            60))
            << terminals.screen(terminal[name]);
    }
    // What Kimi's own files say of each: its session in the index, the process holding it by its presence file.
    std::map<std::string, std::pair<std::string, std::int32_t>> sessions;   // folder name: session id, process
    std::istringstream index(std::string(asStringView(FileContents::read(home + "/.kimi-code/session_index.jsonl").value_or(Bytes()))));
    for (std::string line; std::getline(index, line);) {
        const std::optional<JSON> entry = JSONReading::parse(line);
        // Lines that are not JSON objects are passed over, and a session that stays unknown for it
        // fails by name below.
        if (!entry || !entry->is_object()) continue;
        for (const std::string& name : names) {
            // The index is matched by the resolved folder path, the same text the terminal was
            // started with.
            if (entry->value("workDir", "") != folders[name]) continue;
            for (const auto& presence : std::filesystem::directory_iterator(entry->value("sessionDir", "") + "/presence")) {
                const std::optional<JSON> note = JSONReading::parse(
                    asStringView(FileContents::read(presence.path().string()).value_or(Bytes())));
                if (note && note->is_object()) sessions[name] = {entry->value("sessionId", ""), note->value("pid", 0)};
            }
        }
    }
    for (const std::string& name : names) {
        // Asserted first because the square brackets below would otherwise add an empty session
        // and compare against process 0.
        ASSERT_TRUE(sessions.contains(name)) << name;
        // Kimi's own note and tmux must agree on the process before it can serve as the expected
        // cliPid.
        EXPECT_EQ(sessions[name].second, terminals.panePid(terminal[name])) << name << ": the terminal runs Kimi itself";
    }

    ProgramRun app({TORVEL_APP_BINARY}, appEnvironment(root), root + "/app.log");
    ASSERT_TRUE(app.started());
    const std::string saved = home + "/.torvel/sessions.json";
    const auto records = [&] {
        const std::optional<JSON> document = JSONReading::parse(asStringView(FileContents::read(saved).value_or(Bytes())));
        return document && document->is_array() ? *document : JSON::array();
    };
    const auto cardOf = [&](const JSON& all, const std::string& sessionId) -> std::optional<JSON> {
        for (const JSON& record : all) {
            if (JSONReading::string(record, "sessionId") == sessionId) return record;
        }
        return std::nullopt;
    };
    // Used both to end the wait and to judge the final file, so the two cannot differ in what they
    // ask for. A missing card counts as incomplete.
    const auto complete = [&](const JSON& all) {
        return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
            const std::optional<JSON> card = cardOf(all, sessions[name].first);
            return card && JSONReading::string(*card, "cwd") == folders[name] &&
                   JSONReading::integer(*card, "cliPid") == sessions[name].second;
        });
    };
    const bool found = waitFor([&] { return complete(records()); }, 90);
    app.signal(SIGTERM);
    ASSERT_TRUE(app.ends(20));
    const JSON all = records();
    EXPECT_TRUE(found) << all.dump(1);
    // The line above shows that the cards were complete while the app ran, this one that its
    // shutdown left them so.
    EXPECT_TRUE(complete(all)) << all.dump(1);
    // Records with a different session id, or a second one for the same session, show up only in
    // this total.
    EXPECT_EQ(all.size(), names.size()) << all.dump(1);
}

// A Claude Code process that sent no hook, its transcript written just after it started, found by
// every launch of the app a moment later and saved with its folder and its process: the launch
// must not depend on how the first seconds of the app's life happen to fall. Half the launches
// start from a home with no saved card; in the other half the agent was started anew since the
// last run, whose card the app restores and must give the new process.
TEST(DiscoveryLaunch, aRunningClaudeCodeIsFoundWithItsProcessByEveryLaunch) {
    torvel::testing::TemporaryFolder temporary{"torvel-discovery-relaunch"};
    const std::string root = temporary.path();
    const std::string home = root + "/home";
    for (const char* sub : {"home", "config/torvel", "runtime", "work/shop"}) std::filesystem::create_directories(root + "/" + sub);
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    const std::string folder = std::filesystem::canonical(root + "/work/shop").string();
    const std::string session = "5d1e0c3b-8a4f-4c2e-b7d9-3f6a1e2c9b70";
    const std::string executable = home + "/.local/share/claude/versions/2.1.0";
    const std::string transcript =
        home + "/.claude/projects/" + ClaudeProjectFolder::claudeProjectDirEncoded(folder) + "/" + session + ".jsonl";
    std::unique_ptr<AgentLookalike> claude;
    const auto startClaude = [&] {
        // The old process must go before the new one is made. A plain assignment would construct
        // the new one first, and for a moment two agents would run in one folder.
        claude.reset();
        claude = std::make_unique<AgentLookalike>(executable, folder);
        // Rewriting the transcript gives it a fresh modification time under the same session id,
        // so a restart continues the session with a new process.
        write(transcript, R"({"type":"user","cwd":")" + folder + R"(","message":{"role":"user","content":"hello"}})" "\n"
              R"({"type":"assistant","cwd":")" + folder + R"(","message":{"role":"assistant","content":[{"type":"text","text":"Hi"}]}})" "\n");
        // The app starts once its agent runs, as a user opens it beside a running session.
        return waitFor([&] { return claude->running(); }, 10);
    };
    ASSERT_TRUE(startClaude()) << "the agent runs";

    const std::string saved = home + "/.torvel/sessions.json";
    constexpr int launchesOfEachKind = 10;
    std::string misses;
    // The fresh half comes first because its last launch leaves the saved card from which the
    // restarted half begins.
    for (const bool agentRestarted : {false, true}) {
        for (int launch = 0; launch < launchesOfEachKind; ++launch) {
            if (agentRestarted) {
                ASSERT_TRUE(startClaude()) << "the agent runs again";
            } else {
                // On the very first launch there is no file yet, which remove reports by its
                // result and not as an error.
                std::filesystem::remove(saved);
            }
            // Names the launch in the list of misses and in its own log, such as
            // app-restarted-3.log, so a later launch does not write over the log of one that
            // failed.
            const std::string name = std::string(agentRestarted ? "restarted-" : "fresh-") + std::to_string(launch);
            ProgramRun app({TORVEL_APP_BINARY},
                           appEnvironment(root),
                           root + "/app-" + name + ".log");
            ASSERT_TRUE(app.started());
            // The comma ends the number, so pid 412 does not match 4123. After a restart the file
            // still holds the session and the folder from the run before, so this part alone shows
            // that the present launch has saved.
            const std::string process = "\"cliPid\":" + std::to_string(claude->pid) + ",";
            const bool saw = waitFor(
                [&] {
                    const std::string text(asStringView(FileContents::read(saved).value_or(Bytes())));
                    return text.find(session) != std::string::npos && text.find(folder) != std::string::npos &&
                           text.find(process) != std::string::npos;
                },
                12);
            // Misses are collected instead of asserted, so the 20 launches run on and the final
            // message names those that failed.
            if (!saw) misses += " " + name;
            app.signal(SIGTERM);
            // The next launch uses the same home and sessions file, so this app must have ended
            // before it starts.
            ASSERT_TRUE(app.ends(20));
        }
    }
    EXPECT_EQ(misses, "") << "launches whose saved cards lack the running agent with its folder and its process";
}

// A running Claude Code that sent no hook is found by a launch of the app in folders named as users
// name them, one launch each: its transcript lies in the folder Claude Code names, which for all
// but the space differs from the name older releases gave. A transcript an older release left
// under that older name is still found.
TEST(DiscoveryLaunch, aRunningClaudeCodeIsFoundInFoldersNamedAsUsersNameThem) {
    // Members go in reverse order, so the app ends first, then the agent, and the folder both use
    // is removed last.
    struct Launch {
        std::string folderName;
        bool olderRelease = false;
        std::unique_ptr<torvel::testing::TemporaryFolder> root;
        std::string folder;
        std::string transcript;
        std::unique_ptr<AgentLookalike> claude;
        std::unique_ptr<ProgramRun> app;
    };
    std::string deep = "deep";
    // Ten parts of 22 characters and two of 23 after "deep" make 270. A project folder named after
    // this path character for character would pass the 255 bytes that common Linux file systems
    // allow for one name, so this case needs a shortened name.
    for (int n = 0; n < 12; ++n) deep += "/segment_" + std::to_string(n) + std::string(12, 'x');
    // Sized once and to the number of names below; a name added there needs a place here.
    std::vector<Launch> launches(7);
    // The escapes are UTF-8 for one character of two bytes and one of four.
    const std::string names[] = {"fern_and_moss", "v1.2", "two words", "caf\xC3\xA9", "party \xF0\x9F\x8E\x89", deep,
                                 "left_by.an-older-release"};
    for (std::size_t index = 0; index < launches.size(); ++index) launches[index].folderName = names[index];
    // Only the last home keeps its transcript under the older name, and the same checks apply to
    // it.
    launches.back().olderRelease = true;

    // One id serves every launch, since each has a home of its own and the sessions files never
    // meet.
    const std::string session = "7c2e9a41-3b5d-4f60-8e1a-2d9c0b7f4e35";
    for (Launch& launch : launches) {
        // Separate roots let the seven apps run side by side, so they share one wait below instead
        // of taking turns.
        launch.root = std::make_unique<torvel::testing::TemporaryFolder>("torvel-discovery-names");
        const std::string root = launch.root->path();
        const std::string home = root + "/home";
        for (const char* sub : {"home", "config/torvel", "runtime"}) std::filesystem::create_directories(root + "/" + sub);
        std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
        write(root + "/config/torvel/es.mirelund.skerrow.json",
              R"({"onboarding_v11_seen": true, "whats_new_settled_version": "0.1.0", "cli_enabled_claude": true})");
        std::filesystem::create_directories(root + "/work/" + launch.folderName);
        launch.folder = std::filesystem::canonical(root + "/work/" + launch.folderName).string();
        // The older naming is used only to place the file; the saved card must then give that very
        // path as its transcript.
        const std::string projectFolder = launch.olderRelease ? ClaudeProjectFolder::olderName(launch.folder)
                                                              : ClaudeProjectFolder::claudeProjectDirEncoded(launch.folder);
        launch.claude = std::make_unique<AgentLookalike>(home + "/.local/share/claude/versions/2.1.358", launch.folder);
        launch.transcript = home + "/.claude/projects/" + projectFolder + "/" + session + ".jsonl";
        // Turned into JSON so that dump adds the quotes and any escapes the folder's name needs.
        const JSON cwd = launch.folder;
        write(launch.transcript, R"({"type":"user","cwd":)" + cwd.dump() + R"(,"message":{"role":"user","content":"hello"}})" "\n");
        // The agent must be running before its app starts, or the test would cover a session begun
        // later.
        ASSERT_TRUE(waitFor([&] { return launch.claude->running(); }, 10)) << launch.folderName;
        launch.app = std::make_unique<ProgramRun>(std::vector<std::string>{TORVEL_APP_BINARY}, appEnvironment(root),
                                                  root + "/app.log");
        ASSERT_TRUE(launch.app->started());
    }

    // The saved card of the session, once it holds the folder, the process and the transcript.
    const auto savedCard = [&session](const Launch& launch) -> std::optional<JSON> {
        // The bytes have a name here because the view passed to the parser points into them.
        const std::optional<Bytes> bytes = FileContents::read(launch.root->path() + "/home/.torvel/sessions.json");
        const std::optional<JSON> saved = bytes ? JSONReading::parse(asStringView(*bytes)) : std::nullopt;
        if (!saved || !saved->is_array()) return std::nullopt;
        for (const JSON& card : *saved) {
            // The type is checked first, so an entry that is no object is skipped.
            if (card.is_object() && JSONReading::string(card, "sessionId") == session) return card;
        }
        return std::nullopt;
    };
    // The transcript path is part of the check because the folder and process could be right on a
    // card tied to another file.
    const auto complete = [&](const Launch& launch) {
        const std::optional<JSON> card = savedCard(launch);
        return card && JSONReading::string(*card, "cwd") == launch.folder &&
               JSONReading::integer(*card, "cliPid") == launch.claude->pid &&
               JSONReading::string(*card, "transcriptPath") == launch.transcript;
    };
    // The one minute covers the launches together. Its result is not kept, since the loop below
    // tests each launch again and names the one that fails.
    waitFor([&] { return std::all_of(launches.begin(), launches.end(), complete); }, 60);
    for (Launch& launch : launches) {
        launch.app->signal(SIGTERM);
        // A plain expectation, so one app that does not end in time still leaves the others to be
        // stopped and checked.
        EXPECT_TRUE(launch.app->ends(20)) << launch.folderName;
        const std::optional<JSON> card = savedCard(launch);
        // Read after the exit, so the card must have survived the app's shutdown; a failure prints
        // the card, or says that there is none.
        EXPECT_TRUE(complete(launch)) << launch.folderName << ": " << (card ? card->dump() : "no saved card");
    }
}

} // namespace
} // namespace torvel

#endif
