// The real Cline command-line agent as npm installs it (scripts/install-test-agents), its terminal
// interface typed to in a private tmux, offline against a loopback stand-in of an OpenAI-compatible
// model API that it signs in to with a key of no account. Its hooks run the scripts the installer
// wrote and the built bridge; the cards are compared with the files Cline keeps of its sessions.
// Skipped, saying why, without the agent or tmux.
#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/OffscreenApp.h"
#include "Support/PrivateTmux.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestAgents.h"
#include "Support/WaitFor.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

namespace torvel {
namespace {

using testing::ModelAPIStandIn;
using testing::PrivateTmux;
using testing::runEventLoopUntil;
using testing::waitFor;

std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

std::optional<std::string> readText(const std::string& path) {
    const std::optional<Bytes> bytes = FileContents::read(path);
    if (!bytes) return std::nullopt;
    return std::string(asStringView(*bytes));
}

JSON readJSON(const std::string& path) {
    return JSONReading::parse(readText(path).value_or("")).value_or(JSON::object());
}

// Cline's record of one session, read as it writes it.
struct ClineRecord {
    std::string sessionId;
    JSON session;
    JSON messages;

    // The typed words of the session's prompt, out of the tag Cline keeps them in.
    std::string prompt() const {
        static const std::regex typed(R"(^<user_input[^>]*>([\s\S]*)</user_input>$)");
        const std::string text = JSONReading::string(session, "prompt").value_or("");
        std::smatch match;
        return std::regex_match(text, match, typed) ? match[1].str() : text;
    }
    std::string lastReply() const {
        std::string reply;
        for (const JSON& message : messages.value("messages", JSON::array())) {
            if (message.value("role", "") != "assistant") continue;
            for (const JSON& part : message.value("content", JSON::array())) {
                if (part.value("type", "") == "text") reply = part.value("text", "");
            }
        }
        return reply;
    }
};

// The Cline of one test: a home of its own signed in to the model stand-in, and its terminal
// interfaces, each in a folder of that home, run as a user runs them: npm's launcher under node.
class ClineCLI {
public:
    static std::optional<std::string> missingReason() {
        if (const std::optional<std::string> reason = testing::TestAgents::missingReason("cline")) return reason;
        if (!PrivateTmux::program()) return std::string("tmux is not installed (scripts/install-deps installs it)");
        return std::nullopt;
    }

    ClineCLI(std::string root, std::string home, const std::string& socket)
        : root(std::move(root)), home(std::move(home)),
          terminals(std::make_unique<PrivateTmux>(*PrivateTmux::program(), this->root + "/tmux.sock")) {
        environment = "env -i HOME=" + shellQuoted(this->home) + " XDG_CONFIG_HOME=" + shellQuoted(this->home + "/.config") +
                      " XDG_DATA_HOME=" + shellQuoted(this->home + "/.local/share") + " XDG_STATE_HOME=" +
                      shellQuoted(this->home + "/.local/state") + " XDG_CACHE_HOME=" + shellQuoted(this->home + "/.cache") +
                      " TORVEL_SOCKET_PATH=" + shellQuoted(socket) + " TERM=xterm-256color";
        const std::string launcher = testing::TestAgents::folder() + "/node_modules/cline/bin/cline";
        const std::optional<std::string> node = testing::TestAgents::node();
        if (node && std::filesystem::exists(launcher)) {
            environment += " PATH=" + shellQuoted(std::filesystem::path(*node).parent_path().string() + ":/usr/bin:/bin");
            program = shellQuoted(*node) + " " + shellQuoted(launcher);
        } else {
            environment += " PATH=/usr/bin:/bin";
            program = shellQuoted(testing::TestAgents::program("cline"));
        }
    }
    ~ClineCLI() {
        terminals.reset();
        // The hub a terminal interface starts outlives it; it runs in the folder it started in.
        const ProcessReader processes;
        for (const std::int32_t pid : processes.allPIDs()) {
            const std::optional<std::string> folder = processes.workingDirectory(pid);
            if (folder && folder->starts_with(root + "/") && pid != ::getpid()) ::kill(pid, SIGKILL);
        }
    }
    ClineCLI(const ClineCLI&) = delete;
    ClineCLI& operator=(const ClineCLI&) = delete;

    // `cline auth` with an OpenAI-compatible provider at the stand-in, as a user who has seen the
    // offers a first start shows over the prompt.
    CommandResult signIn(const std::string& baseURL) const {
        const std::string settings = home + "/.cline/data/settings";
        std::filesystem::create_directories(settings);
        std::ofstream(settings + "/cli-notices.json")
            << R"({"shown":{"cline-cli-cline-pass-intro":true,"cline-cli-desktop-launch":true}})";
        CommandRequest request;
        request.executable = testing::TestAgents::program("cline");
        request.arguments = {"auth", "-p", "openai-compatible", "-k", "offline-key", "-m", "stand-model", "-b", baseURL + "/v1"};
        request.environment = std::map<std::string, std::string>{{"HOME", home}, {"PATH", "/usr/bin:/bin"}, {"TERM", "dumb"}};
        request.workingDirectory = home;
        request.timeLimit = 60;
        return CommandRunner().run(request);
    }

    // A terminal interface in the folder, waiting for a prompt, that asks before each command when
    // `asks`; false when it did not come up.
    bool open(const std::string& name, const std::string& folder, bool asks) const {
        if (!terminals->start(name, folder, environment + " " + program)) return false;
        if (!waitFor([&] { return shows(name, "What can I do for you?") && shows(name, "Auto-approve all"); }, 90)) {
            return false;
        }
        if (!asks) return true;
        return pressUntil(name, "BTab", [&] { return shows(name, "Auto-approve all disabled"); });
    }
    void prompt(const std::string& name, const std::string& text) const {
        terminals->typeLine(name, text, {});
        waitFor([&] { return shows(name, text); }, 30);
        terminals->type(name, {"Enter"});
    }
    // Keys that come before the interface takes them are lost: the key is pressed again each second
    // until what it does shows.
    bool pressUntil(const std::string& name, const std::string& key, const std::function<bool()>& done) const {
        auto pressed = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        return waitFor(
            [&] {
                if (done()) return true;
                if (std::chrono::steady_clock::now() - pressed >= std::chrono::seconds(1)) {
                    terminals->type(name, {key});
                    pressed = std::chrono::steady_clock::now();
                }
                return false;
            },
            30);
    }
    bool shows(const std::string& name, const std::string& text) const {
        return terminals->screen(name).find(text) != std::string::npos;
    }
    std::string screen(const std::string& name) const { return terminals->screen(name); }
    void keys(const std::string& name, const std::string& keys) const { terminals->type(name, {keys}); }

    // The terminal interface in the folder: Cline's own program, not npm's launcher nor the hub.
    std::optional<std::int32_t> terminalInterface(const std::string& folder) const {
        const ProcessReader processes;
        for (const std::int32_t pid : processes.allPIDs()) {
            const std::string name = std::filesystem::path(processes.executablePath(pid).value_or("")).filename();
            const std::vector<std::string> arguments = processes.arguments(pid).value_or(std::vector<std::string>());
            const bool hub = std::find(arguments.begin(), arguments.end(), "--cline-hub-daemon") != arguments.end();
            if ((name == "cline" || name == ".cline") && !hub && processes.workingDirectory(pid) == folder) return pid;
        }
        return std::nullopt;
    }

    // The sessions Cline keeps, by the folder each ran in.
    std::map<std::string, ClineRecord> sessionsByFolder() const {
        std::map<std::string, ClineRecord> found;
        const std::string folder = home + "/.cline/data/sessions";
        if (!std::filesystem::is_directory(folder)) return found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string id = entry.path().filename();
            ClineRecord record{id, readJSON(entry.path() / (id + ".json")), readJSON(entry.path() / (id + ".messages.json"))};
            if (const std::optional<std::string> cwd = JSONReading::string(record.session, "cwd")) found[*cwd] = record;
        }
        return found;
    }

private:
    std::string root;
    std::string home;
    std::unique_ptr<PrivateTmux> terminals;
    std::string environment;
    std::string program;
};

} // namespace

// The card of one turn, with a command Cline asks about, from the hooks that the installer's
// scripts and the built bridge report to a hook server and store in this process.
TEST(ClineCLIRealPeer, aTurnsCardIsClinesSessionWithItsToolPromptReplyModelAndProcessAndLeavesWhenClineQuits) {
    if (const std::optional<std::string> reason = ClineCLI::missingReason()) GTEST_SKIP() << *reason;
    testing::HookServerTestEnvironment environment;
    const std::string home = environment.file("home");
    testing::OwnedStore owned = testing::makeStore();
    StoreCore& store = *owned;
    HookServer server(store, [] { return std::vector<RemoteHost>(); });
    server.start();
    ASSERT_TRUE(server.isListening());
    environment.settings->set(true, "cli_enabled_cline");
    ConfigInstaller::install(InstallerHost::current(TORVEL_BRIDGE_BINARY, [](std::string_view) { return std::nullopt; }));
    ASSERT_TRUE(std::filesystem::exists(home + "/Documents/Cline/Hooks/PreToolUse"));
    ASSERT_TRUE(std::filesystem::exists(home + "/.torvel/torvel-bridge"));

    const ModelAPIStandIn model("Hello from the stand-in.",
                                ModelAPIStandIn::ToolCall{"run_commands", {{"commands", {"echo hi-from-cline"}}}});
    ASSERT_TRUE(model.listening());
    ClineCLI cline(environment.folder, home, environment.socketPath);
    const CommandResult signedIn = cline.signIn(model.baseURL());
    ASSERT_TRUE(signedIn.succeeded()) << signedIn.standardOutput << signedIn.standardError;
    std::filesystem::create_directories(home + "/work/plainfolder");
    const std::string folder = std::filesystem::canonical(home + "/work/plainfolder");
    ASSERT_TRUE(cline.open("cline", folder, true)) << cline.screen("cline");
    cline.prompt("cline", "Run the echo please");

    // The one card of the agent.
    const auto clineCard = [&]() -> const StoreCore::Sessions::value_type* {
        for (const auto& entry : store.sessionMap()) {
            if (entry.second.source == "cline") return &entry;
        }
        return nullptr;
    };
    const bool asked = runEventLoopUntil(
        [&] {
            const auto* card = clineCard();
            return card && card->second.currentTool == "run_commands" && cline.shows("cline", "Approve tool call?");
        },
        90);
    ASSERT_TRUE(asked) << cline.screen("cline");
    EXPECT_EQ(clineCard()->second.status, AgentActivity::working) << "the command Cline asks about is on the card";

    cline.keys("cline", "y");
    const bool ended = runEventLoopUntil(
        [&] {
            const auto* card = clineCard();
            if (!card || !card->second.isAtRest() || !card->second.lastAssistantMessage) return false;
            // Cline writes its session's end just after the hook of the turn's end.
            const std::map<std::string, ClineRecord> files = cline.sessionsByFolder();
            return files.contains(folder) && JSONReading::string(files.at(folder).session, "status") == "idle";
        },
        90);
    ASSERT_TRUE(ended) << cline.screen("cline");
    const std::map<std::string, ClineRecord> sessions = cline.sessionsByFolder();
    ASSERT_EQ(sessions.size(), 1u);
    const ClineRecord& record = sessions.at(folder);
    const auto& [key, card] = *clineCard();
    EXPECT_EQ(key, record.sessionId) << "Cline's session, not one run of it";
    EXPECT_EQ(card.cwd, folder);
    EXPECT_EQ(card.lastUserPrompt, record.prompt());
    EXPECT_EQ(card.lastAssistantMessage, record.lastReply());
    EXPECT_EQ(card.lastAssistantMessage, "Hello from the stand-in.");
    EXPECT_EQ(card.model, JSONReading::string(record.session, "model"));
    EXPECT_EQ(card.cliPid, JSONReading::integer(record.session, "pid"));
    EXPECT_EQ(card.cliPid, cline.terminalInterface(folder)) << "the terminal interface runs the session itself";
    EXPECT_TRUE(card.turnEndSeen);
    EXPECT_FALSE(card.interrupted);
    EXPECT_EQ(JSONReading::string(record.session, "status"), "idle");

    // Ctrl+C quits Cline without a hook. Once its process has gone the card stands for no running
    // session: gone, or, as for every agent whose last turn ended cleanly, sealed as done work
    // without a process.
    const std::int32_t terminal = *card.cliPid;
    cline.keys("cline", "C-c");
    ASSERT_TRUE(runEventLoopUntil([&] { return ::kill(terminal, 0) != 0 || ProcessReader().state(terminal) == 'Z'; }, 60));
    EXPECT_TRUE(runEventLoopUntil(
        [&] {
            const auto* card = clineCard();
            return !card || (card->second.exitSealed && !card->second.cliPid);
        },
        20))
        << "the card outlived its Cline";
}

// Sessions that started before the app in folders named as users name them, the first run by its
// terminal interface itself, the second by the hub the first started once that hub is up: one
// card each at launch, with its session, folder and process.
TEST(ClineCLIRealPeer, sessionsStartedBeforeTheAppAreOneCardEachWithTheirSessionFolderAndProcess) {
    if (const std::optional<std::string> reason = ClineCLI::missingReason()) GTEST_SKIP() << *reason;
    const testing::TemporaryFolder temporary{"torvel-cline-launch"};
    const std::string root = temporary.path();
    const std::string home = root + "/home";
    for (const char* sub : {"home/work/plainfolder", "home/work/my_app.v2", "config/torvel", "runtime"}) {
        std::filesystem::create_directories(root + "/" + sub);
    }
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    std::ofstream(root + "/config/torvel/es.mirelund.skerrow.json")
        << R"({"onboarding_v11_seen": true, "whats_new_settled_version": "0.1.0", "cli_enabled_cline": true})";

    const ModelAPIStandIn model("Hello from the stand-in.");
    ASSERT_TRUE(model.listening());
    ClineCLI cline(root, home, root + "/hook.sock");
    const CommandResult signedIn = cline.signIn(model.baseURL());
    ASSERT_TRUE(signedIn.succeeded()) << signedIn.standardOutput << signedIn.standardError;
    std::map<std::string, std::int32_t> terminals;
    // tmux takes a dot in a name for a window's.
    for (const auto& [terminal, name] : {std::pair{"first", "plainfolder"}, std::pair{"second", "my_app.v2"}}) {
        const std::string folder = std::filesystem::canonical(home + "/work/" + name);
        ASSERT_TRUE(cline.open(terminal, folder, false)) << cline.screen(terminal);
        cline.prompt(terminal, std::string("Hello from ") + name);
        ASSERT_TRUE(waitFor([&] { return cline.shows(terminal, "Hello from the stand-in."); }, 90)) << cline.screen(terminal);
        const std::optional<std::int32_t> pid = cline.terminalInterface(folder);
        ASSERT_TRUE(pid) << name;
        terminals[folder] = *pid;
    }
    const std::map<std::string, ClineRecord> sessions = cline.sessionsByFolder();
    ASSERT_EQ(sessions.size(), 2u);

    testing::ProgramRun app({TORVEL_APP_BINARY}, testing::offscreenAppEnvironment(root), root + "/app.log");
    ASSERT_TRUE(app.started());
    const auto complete = [&] {
        for (const auto& [folder, record] : sessions) {
            const std::optional<JSON> card = testing::savedCard(home, record.sessionId);
            if (!card || JSONReading::string(*card, "cwd") != folder ||
                JSONReading::integer(*card, "cliPid") != terminals.at(folder)) {
                return false;
            }
        }
        return true;
    };
    const bool found = waitFor(complete, 90);
    app.signal(SIGTERM);
    ASSERT_TRUE(app.ends(20));
    std::stringstream cards;
    for (const JSON& card : testing::savedCards(home)) cards << card.dump() << "\n";
    ASSERT_TRUE(found) << cards.str() << readText(root + "/app.log").value_or("");
    EXPECT_EQ(testing::savedCards(home).size(), 2u) << cards.str();
    for (const auto& [folder, record] : sessions) {
        const std::optional<JSON> card = testing::savedCard(home, record.sessionId);
        EXPECT_EQ(JSONReading::string(*card, "source"), "cline");
        EXPECT_EQ(JSONReading::string(*card, "lastUserPrompt"), record.prompt()) << folder;
    }
}

} // namespace torvel

#endif
