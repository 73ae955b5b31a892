/*
 * Runs a card click against live pieces: a virtual X display, openbox, xterm windows, a listening
 * hook server and the bridge binary. The fixture starts them in the order they depend on each
 * other. A test opens a terminal whose script sends one hook, waits until the store holds that
 * session, lets a second terminal take the front, and then clicks the card. What counts is the
 * window that is active afterwards, together with the outcome kept in the store. The tests are
 * compiled only where TORVEL_BRIDGE_BINARY is defined, because the scripts paste that macro into a
 * shell command.
 */
#include "Support/EventLoop.h"
#include "Support/ProgramRun.h"
#include "Support/WaitFor.h"
#include "Support/XvfbDisplay.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Jump/JumpPresentation.h"
#include "Torvel/Platform/X11/X11Desktop.h"
#include "Torvel/Store/AppState.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::HookServerTestEnvironment;
using testing::ProgramRun;
using testing::runEventLoopUntil;
using testing::waitFor;

// A window whose pid is not known is passed over even when its title matches, so a caller that
// polls goes on waiting until both are there. Among several matches the first in the desktop's
// listing wins.
std::optional<DesktopWindow> windowTitled(const Desktop& desktop, const std::string& title) {
    for (const DesktopWindow& window : desktop.windows())
        if (window.title == title && window.pid) return window;
    return std::nullopt;
}

// A real X display with a real window manager and two xterm windows; an agent's hook runs
// through the real bridge from a shell in the first, and the card's click must bring that
// window back in front of the second.
class JumpEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason, failure;
        display = testing::XvfbDisplay::start(skipReason, failure);
        // A skip reason skips the test, while a null display without one fails it. Both macros
        // return from SetUp, so nothing below meets a null display.
        if (!display && !skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(display) << failure;
        for (const char* program : {"/usr/bin/openbox", "/usr/bin/xterm", "/usr/bin/tmux"})
            ASSERT_TRUE(std::filesystem::exists(program)) << program << " comes from scripts/install-deps";
        const char* previous = std::getenv("DISPLAY");
        // Copied at once, because getenv points into the environment and the setenv below may
        // overwrite that memory.
        if (previous) savedDisplay = previous;
        ::setenv("DISPLAY", display->name().c_str(), 1);
        std::filesystem::create_directories(environment.file("config"));
        displayEnvironment = {{"DISPLAY", display->name()}, {"HOME", environment.file("home")}, {"PATH", "/usr/bin:/bin"}};
        windowManager = std::make_unique<ProgramRun>(std::vector<std::string>{"/usr/bin/openbox"}, displayEnvironment,
                                                     environment.file("openbox.log"));
        desktop = X11Desktop::open(display->name());
        ASSERT_TRUE(desktop);
        server = std::make_unique<HookServer>(store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    void TearDown() override {
        // Both go while the display is still up: `display` is a member and is destroyed only after
        // TearDown.
        terminals.clear();
        windowManager.reset();
        if (savedDisplay) ::setenv("DISPLAY", savedDisplay->c_str(), 1);
        else ::unsetenv("DISPLAY");
    }

    // An xterm titled `title` running `script` under sh, with the bridge's environment.
    void openTerminal(const std::string& title, const std::string& script) {
        // insert keeps a key that is already present, so the bridge's value wins over
        // displayEnvironment, while the assignment of TERM wins over both.
        auto environmentOfShell = environment.bridgeEnvironment();
        environmentOfShell.insert(displayEnvironment.begin(), displayEnvironment.end());
        environmentOfShell["TERM"] = "xterm";
        // With title operations off, neither the shell nor tmux can rename the window, so the
        // title given with -T stays the one that windowTitled looks for.
        terminals.push_back(std::make_unique<ProgramRun>(
            std::vector<std::string>{"/usr/bin/xterm", "-T", title, "-xrm", "*allowTitleOps: false", "-e", "/bin/sh",
                                     "-c", script},
            environmentOfShell, environment.file("xterm.log")));
        const bool shown = waitFor([&] { return windowTitled(*desktop, title).has_value(); }, 20);
        std::string seen;
        for (const DesktopWindow& window : desktop->windows())
            seen += " \"" + window.title + "\" pid " + std::to_string(window.pid.value_or(0));
        ASSERT_TRUE(shown) << title << "; windows:" << seen;
    }

    // A script file that sends one hook through the bridge, then stays as the agent would.
    std::string hookScript(const std::string& sessionId) const {
        // The values are pasted in unescaped, first into JSON and then between the shell's single
        // quotes, so a session id used here must contain no quotes or backslashes.
        const std::string payload = R"({"hook_event_name":"UserPromptSubmit","session_id":")" + sessionId +
                                    R"(","prompt":"ship it","cwd":")" + environment.file("home") + R"("})";
        const std::string path = environment.file(sessionId + ".sh");
        // The temporary stream closes the file at the end of the statement, before a shell can
        // read it. exec keeps the pid of the shell that started the bridge, so the hook's parent
        // process stays alive.
        std::ofstream(path) << "printf '%s' '" << payload << "' | '" TORVEL_BRIDGE_BINARY "' --source claude\n"
                            << "exec sleep 600\n";
        // Only single quotes are added, which lets the tmux test wrap the whole command in double
        // quotes.
        return "exec /bin/sh '" + path + "'";
    }

    // A title without a window counts as inactive, so this can be polled from the start.
    bool isActive(const std::string& title) const {
        const auto window = windowTitled(*desktop, title);
        return window && desktop->activeWindow() == window->id;
    }

    HookServerTestEnvironment environment;
    std::unique_ptr<testing::XvfbDisplay> display;
    std::optional<std::string> savedDisplay;
    std::map<std::string, std::string> displayEnvironment;
    std::unique_ptr<ProgramRun> windowManager;
    std::vector<std::unique_ptr<ProgramRun>> terminals;
    std::shared_ptr<X11Desktop> desktop;
    // Declared before the server, since members are destroyed in reverse order and the store must
    // outlive the server that was given it.
    AppState store;
    std::unique_ptr<HookServer> server;
};

TEST_F(JumpEndToEnd, aCardClickActivatesTheTerminalWindowTheAgentRunsIn) {
    openTerminal("agent", hookScript("e2e-plain"));
    // A window on screen does not mean that its script has sent the hook yet, so the card itself
    // is awaited.
    ASSERT_TRUE(runEventLoopUntil([&] { return store.sessionMap().contains("e2e-plain"); }, 20));
    // The other window has to be in front before the click. Otherwise the agent's window would
    // already be active and the check would prove nothing.
    openTerminal("other", "exec sleep 600");
    ASSERT_TRUE(waitFor([&] { return isActive("other"); }, 10));

    const JumpPresenter presenter = JumpPresentation::live();
    store.handleCardClick("e2e-plain", presenter);
    EXPECT_TRUE(waitFor([&] { return isActive("agent"); }, 10));
    ASSERT_FALSE(store.recentJumpOutcomes().empty());
    EXPECT_EQ(store.recentJumpOutcomes().back().outcome, JumpOutcome::succeeded("terminal-window"));
    EXPECT_FALSE(store.jumpFailures().contains("e2e-plain"));
}

TEST_F(JumpEndToEnd, insideTmuxTheClickSelectsThePaneAndRaisesTheClientsTerminal) {
    // A socket of its own and an empty configuration keep this server apart from one the user
    // runs. Each command must repeat -S to reach it.
    const std::string socket = environment.file("tmux.sock");
    // In the script below the shell turns `\;` into a bare semicolon argument, which tmux reads as
    // the separator between two of its commands.
    const std::string tmux = "/usr/bin/tmux -f /dev/null -S '" + socket + "'";
    // Window 0 runs the agent's hook; window 1 is then made the current one.
    const std::string script = tmux + " new-session -s e2e -n agent \"" + hookScript("e2e-tmux") +
                               "\" \\; new-window -n elsewhere 'exec sleep 600'";
    openTerminal("tmux-terminal", script);
    ASSERT_TRUE(runEventLoopUntil([&] { return store.sessionMap().contains("e2e-tmux"); }, 20));
    // When popen fails or the server does not answer, the name is empty and matches neither
    // window, so polling simply goes on.
    const auto activeWindowName = [&] {
        std::string command = tmux + " display-message -p -t e2e '#{window_name}' 2>/dev/null";
        std::string name;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[128];
            while (std::fgets(buffer, sizeof buffer, pipe)) name += buffer;
            ::pclose(pipe);
        }
        while (!name.empty() && name.back() == '\n') name.pop_back();
        return name;
    };
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == "elsewhere"; }, 10));
    openTerminal("other", "exec sleep 600");
    ASSERT_TRUE(waitFor([&] { return isActive("other"); }, 10));

    // Checked before the click, to tell a hook that arrived without its pane from a jump that
    // failed to select it.
    const SessionSnapshot& card = store.sessionMap().at("e2e-tmux");
    ASSERT_TRUE(card.tmuxPane.has_value());
    const JumpPresenter presenter = JumpPresentation::live();
    store.handleCardClick("e2e-tmux", presenter);
    EXPECT_TRUE(waitFor([&] { return activeWindowName() == "agent"; }, 10));
    EXPECT_TRUE(waitFor([&] { return isActive("tmux-terminal"); }, 10));
    ASSERT_FALSE(store.recentJumpOutcomes().empty());
    EXPECT_EQ(store.recentJumpOutcomes().back().outcome, JumpOutcome::succeeded("tmux"));
    // The tmux server is detached from the xterm that started it and does not end with that
    // terminal, so it is stopped through its socket.
    std::system((tmux + " kill-server 2>/dev/null").c_str());
}

} // namespace
} // namespace torvel

#endif
