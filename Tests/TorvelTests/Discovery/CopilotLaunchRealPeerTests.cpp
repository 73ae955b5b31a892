// The real Copilot CLI from npm, started in terminals of a private tmux before the app, each through
// one turn against a loopback stand-in of its model API and sending no hook: the built app's launch
// finds each session as one card, with the session, folder and process Copilot's own files name.
// Skipped, saying why, without the agent, node or tmux.
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"

#include "Support/AppHome.h"
#include "Support/CopilotTestAgent.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PrivateTmux.h"
#include "Support/ProgramRun.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#if defined(TORVEL_APP_BINARY)

namespace torvel {
namespace {

using testing::CopilotTestAgent::HeldSession;
using testing::PrivateTmux;
using testing::waitFor;

TEST(CopilotLaunchRealPeer, sessionsStartedBeforeTheAppAreOneCardEachWithTheSessionFolderAndProcessTheirFilesName) {
    if (const auto reason = testing::CopilotTestAgent::missingReason()) GTEST_SKIP() << *reason;
    const std::optional<std::string> tmux = PrivateTmux::program();
    if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    const testing::AppHome app("torvel-copilot-launch");
    ASSERT_FALSE(app.path().empty());
    app.markFirstRunSeen();
    app.defaults()->set(true, "cli_enabled_copilot");
    const std::string home = app.home();
    std::vector<std::string> folders;
    // The order of this list is the order of folders and sessions below, so one index names a
    // folder, its terminal and its session. The second name carries an underscore and a dot.
    for (const char* name : {"plainfolder", "my_app.v2"}) {
        std::filesystem::create_directories(app.path() + "/work/" + name);
        // Links are resolved here because the path is later compared as text with a process's
        // working directory and with the saved cwd.
        folders.push_back(std::filesystem::canonical(app.path() + "/work/" + name).string());
    }
    testing::CopilotTestAgent::trust(home, folders);

    const testing::ModelAPIStandIn api("Ready when you are.");
    ASSERT_TRUE(api.listening());
    // The server's socket lies in the test's own folder, which keeps these terminals apart from a
    // tmux the user runs.
    const PrivateTmux terminals(*tmux, app.path() + "/tmux.sock");
    // The native programs the terminals' launchers started, which may outlive their terminal.
    struct Sweep {
        const testing::AppHome& app;
        // Locals go in reverse order, so this runs while the terminals and the app's home still
        // exist, also when an assertion leaves the test early.
        ~Sweep() { testing::CopilotTestAgent::stopSessions(app.home(), app.path()); }
    } sweep{app};
    // The working directory tells the sessions apart, since each folder gets one terminal. Until a
    // process there holds a session the result is empty, which the wait below takes as not yet.
    const auto heldIn = [&](const std::string& folder) -> std::optional<HeldSession> {
        const ProcessReader processes;
        for (const HeldSession& session : testing::CopilotTestAgent::heldSessions(home)) {
            if (processes.workingDirectory(session.pid) == folder) return session;
        }
        return std::nullopt;
    };
    std::vector<HeldSession> sessions;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        const std::string name = "copilot-" + std::to_string(index);
        ASSERT_TRUE(terminals.start(name, folders[index],
                                    testing::CopilotTestAgent::commandLine(home, api.baseURL(), "stand-in-model-7",
                                                                           app.socketPath())));
        // The prompt is typed only once Copilot draws its hint line, so the keys reach its input
        // rather than a terminal still starting up.
        ASSERT_TRUE(waitFor([&] { return terminals.screen(name).find("/ commands") != std::string::npos; }, 90))
            << terminals.screen(name);
        ASSERT_TRUE(terminals.typeLine(name, "Say you are ready"));
        std::optional<HeldSession> held;
        ASSERT_TRUE(waitFor(
            [&] {
                // Looked up afresh at each poll, so when the wait succeeds this is the session
                // whose log holds the reply, and the value may be dereferenced afterwards.
                held = heldIn(folders[index]);
                return held && testing::CopilotTestAgent::loggedTurn(held->log).reply;
            },
            120))
            << terminals.screen(name);
        sessions.push_back(*held);
    }

    testing::ProgramRun run({TORVEL_APP_BINARY}, app.environment({{"QT_QPA_PLATFORM", "offscreen"}}), app.logPath());
    ASSERT_TRUE(run.started());
    const auto records = [&] {
        // Before the app's first save there is no file, and the empty bytes then count as no cards
        // instead of failing the poll.
        const std::optional<JSON> saved =
            JSONReading::parse(asStringView(FileContents::read(home + "/.torvel/sessions.json").value_or(Bytes())));
        return saved && saved->is_array() ? *saved : JSON::array();
    };
    const auto recordsOf = [](const JSON& all, const std::string& sessionId) {
        std::vector<JSON> found;
        for (const JSON& record : all) {
            if (JSONReading::string(record, "sessionId") == sessionId) found.push_back(record);
        }
        return found;
    };
    // Only the first record of the session is compared; that there is no second one is checked on
    // its own after the app has ended.
    const auto complete = [&](const JSON& all, std::size_t index) {
        const std::vector<JSON> cards = recordsOf(all, sessions[index].sessionId);
        return !cards.empty() && JSONReading::string(cards.front(), "cwd") == folders[index] &&
               JSONReading::integer(cards.front(), "cliPid") == sessions[index].pid;
    };
    // The result is dropped on purpose of the checks below: after a timeout they still run on the
    // final file and print what was saved.
    waitFor(
        [&] {
            const JSON all = records();
            return complete(all, 0) && complete(all, 1);
        },
        90);
    run.signal(SIGTERM);
    ASSERT_TRUE(run.ends(20)) << app.log();
    const JSON all = records();
    // The total also catches a card under some other session id, which recordsOf would pass over.
    EXPECT_EQ(all.size(), sessions.size()) << all.dump(1);
    for (std::size_t index = 0; index < sessions.size(); ++index) {
        EXPECT_EQ(recordsOf(all, sessions[index].sessionId).size(), 1u) << folders[index] << "\n" << all.dump(1);
        EXPECT_TRUE(complete(all, index)) << folders[index] << ": the session " << sessions[index].sessionId
                                          << " held by " << sessions[index].pid << "\n" << all.dump(1);
    }
}

} // namespace
} // namespace torvel

#endif
