// The real OpenCode and Pi as npm installs them (scripts/install-test-agents), with the plugins
// the installer writes, run turns against a loopback stand-in of their model API and report them
// to the real hook server and store, or to the built app: the cards carry what the agents' own
// files hold, an OpenCode permission waits on its card and the answer given on either side is the
// one OpenCode acts on, and an OpenCode started before the app is one card. Skipped, saying why,
// without the agents or tmux. Fails when a new release reports its turns or asks another way.
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/SQLiteReadOnly.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/EventLoop.h"
#include "Support/ExecVectors.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PrivateTmux.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestAgents.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace torvel {
namespace {

namespace fs = std::filesystem;
using testing::PrivateTmux;
using testing::runEventLoopUntil;

// The upper limit of each wait on an agent. The waits end as soon as their condition holds, so a
// large value costs time only when something fails.
constexpr double patience = 90;

// A file that is not there reads as empty text, so callers can ask for a log or a record that may
// not be written yet.
std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates the folders above the file first, since opening a stream creates none. A file already
// there is replaced.
void write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Used for the check that the agents are installed, for the seeded copy and for the version, so
// that all three speak of the same package.
std::string pluginPackage() { return testing::TestAgents::folder() + "/node_modules/@opencode-ai/plugin"; }

// Why the agents cannot run here, or none.
std::optional<std::string> missingReason(bool needsTmux) {
    // The first thing missing is the one reported, so a second reason may appear once the first is
    // dealt with.
    for (const char* program : {"opencode", "pi"}) {
        if (auto reason = testing::TestAgents::missingReason(program)) return reason;
    }
    // Looks for package.json and not just the folder, because configureOpenCode reads the version
    // from it.
    if (!fs::exists(pluginPackage() + "/package.json")) {
        return "@opencode-ai/plugin is not in " + testing::TestAgents::folder() + ": run scripts/install-test-agents";
    }
    if (needsTmux && !PrivateTmux::program()) return std::string("tmux is not installed (scripts/install-deps installs it)");
    return std::nullopt;
}

// Everything of the agents' under the temporary home, and the app's socket.
std::map<std::string, std::string> agentEnvironment(const std::string& home, const std::string& socket) {
    // Written out in full instead of extending the environment of the test run, so no setting of
    // the user's reaches the agents. The XDG folders are the ones where configureOpenCode writes
    // and lastOpenCodeReply looks, so they have to change together.
    return {{"HOME", home},
            {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_DATA_HOME", home + "/.local/share"},
            {"XDG_STATE_HOME", home + "/.local/state"},
            {"XDG_CACHE_HOME", home + "/.cache"},
            {"PATH", "/usr/local/bin:/usr/bin:/bin"},
            {"TERM", "xterm-256color"},
            {"LANG", "C.UTF-8"},
            {"TORVEL_SOCKET_PATH", socket},
            {"OPENCODE_DISABLE_MODELS_FETCH", "1"},
            {"OPENCODE_DISABLE_AUTOUPDATE", "1"}};
}

// The same as a command line for a terminal, which then runs the agent as its own process.
std::string commandLine(const std::map<std::string, std::string>& environment, const std::vector<std::string>& command) {
    // Plain single quotes are enough here because no value or word contains one; a text with a
    // single quote would end the quoting early.
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    // env -i drops what the terminal's shell would pass on. exec replaces that shell, so the
    // process id of the pane is the agent's own, which the launch test compares with the card. The
    // result looks like: exec env -i HOME='/h' PATH='/bin' '/x/pi' 'Say something.'
    std::string line = "exec env -i";
    for (const auto& [name, value] : environment) line += " " + name + "=" + quoted(value);
    for (const std::string& word : command) line += " " + quoted(word);
    return line;
}

// OpenCode with a provider of the stand-in's; and the plugin SDK OpenCode installs into its
// configuration folder whenever a plugin is there, seeded from npm's copy beside the agents so
// that no install runs.
void configureOpenCode(const std::string& home, const std::string& baseURL, const std::string& extra) {
    const std::string folder = home + "/.config/opencode";
    // The text closes everything but the outermost object, then adds extra and the last brace. So
    // extra is either empty or starts with a comma, as in: , "permission": {"bash": "ask"}
    write(folder + "/opencode.json",
          R"({"autoupdate": false, "model": "standin/m1", "provider": {"standin": {"npm": "@ai-sdk/openai-compatible", )"
          R"("name": "Stand-in", "options": {"baseURL": ")" + baseURL + R"(/v1", "apiKey": "offline"}, )"
          R"("models": {"m1": {"name": "M1"}}}})" + extra + "}\n");
    // fs::copy creates the target folder but not the ones above it. It also refuses to overwrite
    // files, so this function can run just once for each home.
    fs::create_directories(folder + "/node_modules/@opencode-ai");
    fs::copy(pluginPackage(), folder + "/node_modules/@opencode-ai/plugin", fs::copy_options::recursive);
    // Taken from the copied package itself, so that the dependency written below matches what is
    // in node_modules. "*" stands in when the version can't be read.
    const std::string version =
        JSONReading::string(JSONReading::parse(readText(pluginPackage() + "/package.json")).value_or(JSON::object()), "version")
            .value_or("*");
    const JSON dependencies = {{"@opencode-ai/plugin", version}};
    write(folder + "/package.json", JSON{{"dependencies", dependencies}}.dump());
    // Names the same dependency as package.json, so the two agree with each other and with the
    // seeded folder.
    write(folder + "/package-lock.json",
          JSON{{"lockfileVersion", 3}, {"packages", {{"", {{"dependencies", dependencies}}}}}}.dump());
}

// The provider and model names must match the --provider and --model arguments with which the test
// starts Pi.
void configurePi(const std::string& home, const std::string& baseURL) {
    write(home + "/.pi/agent/models.json",
          R"({"providers": {"standin": {"baseUrl": ")" + baseURL +
              R"(/v1", "api": "openai-completions", "apiKey": "offline", "models": [{"id": "m1"}]}}})");
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this function and not the
// calling test, which goes on with the failure recorded.
void installPlugins(const std::string& home) {
    InstallerHost host;
    host.homeDir = home;
    // The plugin text comes from the app's own bundle, so the agents load what a user would get.
    host.pluginSource = HookInstaller::bundledPluginSource;
    ASSERT_TRUE(ConfigInstaller::installOpencodePlugin(host));
    ASSERT_TRUE(ConfigInstaller::installPiExtension(home + "/.pi/agent", home + "/.pi/agent/extensions/torvel.ts", "torvel-pi.ts",
                                                    host));
    // Asks the installer's own check as well, so that installing and detecting have to agree.
    ASSERT_TRUE(ConfigInstaller::isOpencodePluginInstalled(host));
}

// An agent's run in a folder, in a process group of its own that goes with everything it started
// when the value goes; its output in a file.
class AgentRun {
public:
    AgentRun(const std::vector<std::string>& command, const std::string& folder,
             const std::map<std::string, std::string>& environment, std::string logPath)
        : log(std::move(logPath)) {
        // Built before the fork, so that the child has no memory to allocate between fork and
        // execve.
        const testing::ExecVectors vectors(command, environment);
        pid = ::fork();
        // The parent leaves here, and so does a failed fork, whose pid of -1 tells the destructor
        // that there is nothing to end.
        if (pid != 0) return;
        ::setpgid(0, 0);
        // An empty input keeps the agent from reading the terminal of the test run.
        const int input = ::open("/dev/null", O_RDONLY);
        // Standard output and standard error share this one descriptor, so the log keeps both in
        // the order they were written.
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        // execve does not search PATH, so the first word of the command has to be a full path. If
        // the folder or the program can't be used, the child ends with 127 and never returns into
        // the test's code.
        if (::chdir(folder.c_str()) == 0) ::execve(vectors.argv()[0], vectors.argv(), vectors.envp());
        ::_exit(127);
    }
    // The negative pid addresses the whole group, so helpers that the agent started go too, even
    // when the agent itself has already ended. The guard matters because a pid of -1 would turn
    // into process 1. A child that ended() has already collected must not be waited for again.
    ~AgentRun() {
        if (pid <= 0) return;
        ::kill(-pid, SIGKILL);
        if (!status) ::waitpid(pid, nullptr, 0);
    }
    // A copy would kill and collect the same process a second time.
    AgentRun(const AgentRun&) = delete;
    AgentRun& operator=(const AgentRun&) = delete;

    // Doesn't block: with WNOHANG, waitpid returns 0 while the child runs. The result is kept
    // because a child can be collected only once, and a later waitpid would fail.
    bool ended() {
        if (status) return true;
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) != pid) return false;
        status = raw;
        return true;
    }
    // Reads the log anew on each call, so it can be asked while the agent is still running.
    std::string output() const { return readText(log); }

private:
    std::string log;
    pid_t pid = -1;
    // The raw status from waitpid, not an exit code. Having a value means that the child has been
    // collected.
    std::optional<int> status;
};

// The last reply OpenCode's database holds: its session, model and text.
struct OpenCodeReply {
    // The agent's own id. The card's id has the agent's name in front, as in "opencode-" plus this
    // one.
    std::string sessionId;
    std::string model;
    std::string text;
};

std::optional<OpenCodeReply> lastOpenCodeReply(const std::string& home) {
    // Opened again on each call, so a caller that polls sees what OpenCode has written since.
    const SQLiteReadOnly db(home + "/.local/share/opencode/opencode.db");
    // The text is in the parts, while role and model are in the message they belong to, hence the
    // join. Parts that are not text, such as tool calls, are left out, and the newest remaining
    // one is taken.
    SQLiteReadOnly::Statement rows(
        db, "SELECT message.session_id, json_extract(message.data, '$.modelID'), json_extract(part.data, '$.text') "
            "FROM part JOIN message ON part.message_id = message.id WHERE json_extract(message.data, '$.role') = 'assistant' "
            "AND json_extract(part.data, '$.type') = 'text' ORDER BY part.time_created DESC LIMIT 1");
    // No usable statement and no matching row both count as no reply yet, which lets the launch
    // test poll while the database is still being made.
    if (!rows || !rows.step()) return std::nullopt;
    return OpenCodeReply{rows.text(0).value_or(""), rows.text(1).value_or(""), rows.text(2).value_or("")};
}

// The last reply of Pi's one session file: its session, model and text.
std::optional<OpenCodeReply> lastPiReply(const std::string& home) {
    const std::string sessions = home + "/.pi/agent/sessions";
    // The directory iterator throws on a folder that doesn't exist, and Pi may not have made it
    // yet.
    if (!fs::exists(sessions)) return std::nullopt;
    // Overwritten by each later text, so the last one in the file wins. With several session files
    // the result would depend on the order in which the folder lists them.
    std::optional<OpenCodeReply> found;
    for (const auto& entry : fs::recursive_directory_iterator(sessions)) {
        if (entry.path().extension() != ".jsonl") continue;
        std::istringstream lines(readText(entry.path().string()));
        // Starts empty for each file and is filled by the file's "session" record, so it applies
        // to the messages that follow that record.
        std::string sessionId;
        for (std::string line; std::getline(lines, line);) {
            // A line that doesn't parse becomes an empty object, has no message and is passed
            // over.
            const JSON record = JSONReading::parse(line).value_or(JSON::object());
            if (JSONReading::string(record, "type") == "session") sessionId = JSONReading::string(record, "id").value_or("");
            const JSON* message = JSONReading::member(record, "message");
            if (!message || JSONReading::string(*message, "role") != "assistant") continue;
            for (const JSON& part : message->value("content", JSON::array())) {
                if (JSONReading::string(part, "type") == "text") {
                    found = OpenCodeReply{sessionId, JSONReading::string(*message, "model").value_or(""),
                                          JSONReading::string(part, "text").value_or("")};
                }
            }
        }
    }
    return found;
}

// Runs the hook server and the store inside the test process. The agents reach them through the
// socket in their environment, so nothing arrives unless the test keeps the event loop running.
class AgentPluginsRealPeer : public testing::StoreWithBridge {
protected:
    std::string home() const { return environment.file("home"); }
    std::map<std::string, std::string> agents() const { return agentEnvironment(home(), environment.socketPath); }

    // The cards of an agent, by their ids.
    std::vector<std::string> cardsOf(const std::string& source) const {
        std::vector<std::string> ids;
        for (const auto& [id, card] : store.sessionMap()) {
            if (card.source == source) ids.push_back(id);
        }
        return ids;
    }
    // Null for no card and for several, so a wait built on it never ends on a duplicate. The
    // pointer leads into the store's map and should be fetched again after the event loop has run.
    const SessionSnapshot* onlyCardOf(const std::string& source) const {
        const std::vector<std::string> ids = cardsOf(source);
        return ids.size() == 1 ? &store.sessionMap().at(ids.front()) : nullptr;
    }
    // Added to failure messages; "-" marks a value the card doesn't have.
    std::string describeCards() const {
        std::string text;
        for (const auto& [id, card] : store.sessionMap()) {
            text += id + " " + card.source + " " + std::string(rawValue(card.status)) + " model=" + card.model.value_or("-") +
                    " reply=" + card.lastAssistantMessage.value_or("-") + "\n";
        }
        return text;
    }
};

// One turn each: the cards hold the reply and the model the agents wrote into their own files.
TEST_F(AgentPluginsRealPeer, afterOneTurnTheOpenCodeAndPiCardsCarryTheReplyAndModelTheirOwnFilesHold) {
    if (const auto reason = missingReason(true)) GTEST_SKIP() << *reason;
    testing::ModelAPIStandIn standIn("The stand-in has answered.");
    ASSERT_TRUE(standIn.listening());
    // Configuration and plugins have to be in place before either agent starts below.
    configureOpenCode(home(), standIn.baseURL(), "");
    configurePi(home(), standIn.baseURL());
    installPlugins(home());
    const std::string work = environment.file("work");
    fs::create_directories(work);

    // OpenCode's one-shot run, and Pi in its terminal, which ends its session when it quits.
    AgentRun opencode({testing::TestAgents::program("opencode"), "run", "Say something."}, work, agents(),
                      environment.file("opencode.log"));
    const PrivateTmux terminals(*PrivateTmux::program(), environment.file("tmux.sock"));
    ASSERT_TRUE(terminals.start(
        "pi", work, commandLine(agents(), {testing::TestAgents::program("pi"), "--provider", "standin", "--model", "m1", "Say something."})));
    // Asks for the reply and the model, because both are compared below and they need not arrive
    // together.
    const auto answered = [&](const char* source) {
        const SessionSnapshot* card = onlyCardOf(source);
        return card && card->lastAssistantMessage && card->model;
    };
    // Waits by running the event loop, since the reports are received in this very process. Plain
    // sleeping would leave them unread.
    const bool bothAnswered = runEventLoopUntil([&] { return answered("opencode") && answered("pi"); }, patience);
    ASSERT_TRUE(bothAnswered) << describeCards() << opencode.output() << terminals.screen("pi");

    // Read once the cards are complete. The agent's own file then serves as the reference, so ids
    // and model are compared without being fixed in the test.
    const std::optional<OpenCodeReply> openCodeReply = lastOpenCodeReply(home());
    ASSERT_TRUE(openCodeReply) << "OpenCode wrote no reply";
    EXPECT_EQ(openCodeReply->text, "The stand-in has answered.");
    EXPECT_EQ(cardsOf("opencode"), std::vector<std::string>{"opencode-" + openCodeReply->sessionId});
    // Can't be null here: the wait above saw exactly one card, and the event loop has not run
    // since.
    const SessionSnapshot& openCodeCard = *onlyCardOf("opencode");
    EXPECT_EQ(openCodeCard.lastAssistantMessage, openCodeReply->text);
    EXPECT_EQ(openCodeCard.model, openCodeReply->model);

    // The same comparison for Pi, whose card ids start with "pi-".
    const std::optional<OpenCodeReply> piReply = lastPiReply(home());
    ASSERT_TRUE(piReply) << "Pi wrote no reply";
    EXPECT_EQ(cardsOf("pi"), std::vector<std::string>{"pi-" + piReply->sessionId});
    const SessionSnapshot& piCard = *onlyCardOf("pi");
    EXPECT_EQ(piCard.lastAssistantMessage, piReply->text);
    EXPECT_EQ(piCard.model, piReply->model);
}

// OpenCode asks before a shell command: the card needs you while OpenCode shows its own prompt,
// and the answer given on the card, or in OpenCode's own screen, is the one OpenCode acts on.
TEST_F(AgentPluginsRealPeer, anOpenCodePermissionNeedsYouAndTheAnswerFromEitherSideIsTheOneOpenCodeActsOn) {
    if (const auto reason = missingReason(true)) GTEST_SKIP() << *reason;
    testing::ModelAPIStandIn standIn("The command has run.",
                                     testing::ModelAPIStandIn::ToolCall{"bash", {{"command", "touch made"}, {"description", "Make a file"}}});
    ASSERT_TRUE(standIn.listening());
    // Tells OpenCode to ask before each bash command; the leading comma joins the text to the
    // configuration before it.
    configureOpenCode(home(), standIn.baseURL(), R"(, "permission": {"bash": "ask"})");
    configurePi(home(), standIn.baseURL());
    installPlugins(home());

    enum class Answer { allowOnTheCard, denyOnTheCard, inOpenCode };
    struct Case {
        const char* name;
        Answer answer;
        // Whether the file "made" must exist after the turn.
        bool runs;
    };
    const std::vector<Case> cases{
        {"allowed on the card", Answer::allowOnTheCard, true},
        {"denied on the card", Answer::denyOnTheCard, false},
        {"allowed in OpenCode's own screen", Answer::inOpenCode, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets its own folder and tmux socket, so a file made in one case can't pass for
        // the result of another.
        const std::string name = "case" + std::to_string(index++);
        const std::string work = environment.file(name);
        fs::create_directories(work);
        const PrivateTmux terminals(*PrivateTmux::program(), environment.file(name + ".tmux"));
        ASSERT_TRUE(terminals.start(name, work, commandLine(agents(), {testing::TestAgents::program("opencode"), "--prompt", "Make the file."})));
        // Looked up anew on each call, since the store changes its queue while the event loop
        // runs. Null unless exactly one request is waiting.
        const auto ask = [&]() -> const PermissionRequest* {
            return store.permissions().size() == 1 ? &store.permissions().front() : nullptr;
        };
        // Waits for the request in the store and for the prompt on the screen, so that either side
        // can be answered from here on.
        const bool asked = runEventLoopUntil(
            [&] { return ask() && terminals.screen(name).find("Permission required") != std::string::npos; }, patience);
        ASSERT_TRUE(asked) << c.name << "\n" << terminals.screen(name) << describeCards();
        // Copied now, because the answer removes the request from the queue and ask() then returns
        // null.
        const std::string cardId = ask()->event.sessionId.value_or("");
        const std::string promptId = ask()->promptId;
        EXPECT_TRUE(cardId.starts_with("opencode-ses_")) << cardId;
        EXPECT_EQ(store.sessionMap().at(cardId).status, AgentActivity::needsInput) << c.name;
        // OpenCode's tool is called "bash"; the event that reaches the store carries the name with
        // a capital.
        EXPECT_EQ(ask()->event.toolName, "Bash");

        switch (c.answer) {
        case Answer::allowOnTheCard: store.approvePermission(false, promptId); break;
        case Answer::denyOnTheCard: store.denyPermission(promptId); break;
        // Enter takes the choice that OpenCode's prompt has already selected, which this case
        // expects to be the allowing one.
        case Answer::inOpenCode: ASSERT_TRUE(terminals.type(name, {"Enter"})); break;
        }
        // OpenCode acts on it and ends its turn; nothing of the ask is left on the card.
        const bool turnEnded = runEventLoopUntil(
            [&] {
                // Uses find and not at, so a card that has gone makes the wait go on instead of
                // throwing. The empty queue, the finished card and the vanished prompt must all
                // hold at the same moment.
                const auto card = store.sessionMap().find(cardId);
                return store.permissions().empty() && card != store.sessionMap().end() &&
                       card->second.status == AgentActivity::finishedFlare &&
                       terminals.screen(name).find("Permission required") == std::string::npos;
            },
            patience);
        EXPECT_TRUE(turnEnded) << c.name << "\n" << terminals.screen(name) << describeCards();
        // Checked after the turn has ended. Earlier, a missing file could just mean that the
        // command had not run yet, and the denied case would pass without proving anything.
        EXPECT_EQ(fs::exists(work + "/made"), c.runs) << c.name;
    }
}

#if defined(TORVEL_APP_BINARY)

// An OpenCode started through npm's command, its first turn over before the app starts: the
// launch finds it as one card with its process, and its next turn, which the plugin reports, is
// that same card's.
TEST(AgentPluginsLaunch, anOpenCodeStartedThroughNpmBeforeTheAppIsOneCardAtLaunchAndAfterItsNextTurn) {
    if (const auto reason = missingReason(true)) GTEST_SKIP() << *reason;
    testing::TemporaryFolder temporary{"torvel-opencode-launch"};
    const std::string root = temporary.path();
    const std::string home = root + "/home";
    const std::string work = root + "/work";
    // The app gets its configuration from root/config and the agent from home/.config, so the two
    // don't mix.
    for (const std::string& folder : {home, work, root + "/config/torvel", root + "/runtime"}) fs::create_directories(folder);
    // The XDG rules want the runtime folder to be open to its owner alone.
    fs::permissions(root + "/runtime", fs::perms::owner_all);
    // Written before the app starts, so that it finds these settings at launch.
    write(root + "/config/torvel/es.mirelund.skerrow.json",
          R"({"onboarding_v11_seen": true, "whats_new_settled_version": "0.1.0", "cli_enabled_opencode": true})");
    testing::ModelAPIStandIn standIn("The stand-in has answered.");
    ASSERT_TRUE(standIn.listening());
    configureOpenCode(home, standIn.baseURL(), "");
    installPlugins(home);

    // Given to the agent now and to the app later. Nothing listens on it during the first turn, so
    // the app can't learn of that turn from the plugin's report.
    const std::string socket = root + "/hook.sock";
    const PrivateTmux terminals(*PrivateTmux::program(), root + "/tmux.sock");
    ASSERT_TRUE(terminals.start("opencode", work,
                                commandLine(agentEnvironment(home, socket),
                                            {testing::TestAgents::program("opencode"), "--prompt", "Say something."})));
    std::optional<OpenCodeReply> first;
    // The predicate also stores the reply it finds. Once it is in OpenCode's database the first
    // turn has answered, and its session id and model serve as the reference below.
    ASSERT_TRUE(testing::waitFor([&] { return (first = lastOpenCodeReply(home)).has_value(); }, patience))
        << terminals.screen("opencode");
    const std::optional<int> pid = terminals.panePid("opencode");
    ASSERT_TRUE(pid);
    // Confirms that the pane really runs the program from npm's package, the kind of process that
    // the launch has to recognise.
    const std::string executable = ProcessReader().executablePath(*pid).value_or("");
    EXPECT_NE(executable.find("/node_modules/opencode-ai/bin/opencode"), std::string::npos) << executable;

    // HOME is the agent's home, so the app looks at the files the agent wrote. The offscreen
    // platform lets it run without a display.
    testing::ProgramRun app({TORVEL_APP_BINARY},
                            {{"HOME", home},
                             {"XDG_CONFIG_HOME", root + "/config"},
                             {"XDG_RUNTIME_DIR", root + "/runtime"},
                             {"TORVEL_SOCKET_PATH", socket},
                             {"QT_QPA_PLATFORM", "offscreen"},
                             {"TORVEL_LOG_STDERR", "1"},
                             {"PATH", "/usr/bin:/bin"}},
                            root + "/app.log");
    ASSERT_TRUE(app.started());
    const auto savedCards = [&] {
        // A file that is missing, doesn't parse or holds something other than an array counts as
        // no cards, so the waits below simply try again.
        const std::optional<JSON> saved =
            JSONReading::parse(asStringView(FileContents::read(home + "/.torvel/sessions.json").value_or(Bytes())));
        return saved && saved->is_array() ? *saved : JSON::array();
    };
    const std::string cardId = "opencode-" + first->sessionId;
    // Demands exactly one card with the agent's id before it looks at the contents, so a second
    // card for the same session would make the wait fail.
    const auto theOneCard = [&](const std::function<bool(const JSON&)>& holds) {
        const JSON cards = savedCards();
        return cards.size() == 1 && JSONReading::string(cards[0], "sessionId") == cardId && holds(cards[0]);
    };
    // Uses waitFor and not the event loop, because the app is a process of its own here and is
    // watched through the file it saves. The id in the pane has to be the one on the card.
    const bool foundAtLaunch =
        testing::waitFor([&] { return theOneCard([&](const JSON& card) { return JSONReading::integer(card, "cliPid") == *pid; }); },
                         patience);
    EXPECT_TRUE(foundAtLaunch) << savedCards().dump(1) << readText(root + "/app.log");

    // With -l tmux types the text as it stands. Enter has to follow in a call of its own, or it
    // would be typed as a word.
    ASSERT_TRUE(terminals.type("opencode", {"-l", "Say it again."}));
    ASSERT_TRUE(terminals.type("opencode", {"Enter"}));
    const bool nextTurnOnIt = testing::waitFor(
        [&] {
            return theOneCard([&](const JSON& card) {
                return JSONReading::string(card, "lastUserPrompt") == "Say it again." &&
                       JSONReading::string(card, "lastAssistantMessage") == "The stand-in has answered." &&
                       JSONReading::string(card, "model") == first->model;
            });
        },
        patience);
    // The app is stopped before the result of the wait is judged, so it is asked to end in both
    // outcomes.
    app.signal(SIGTERM);
    EXPECT_TRUE(app.ends(20));
    EXPECT_TRUE(nextTurnOnIt) << savedCards().dump(1) << terminals.screen("opencode");
}

#endif

} // namespace
} // namespace torvel
