/*
 * Checks with a running kitty that a jump raises its X window and sends it one remote-control
 * command. SetUp starts the display and the window manager, and opens the desktop connection only
 * after new windows are being framed. The test starts an xterm and a kitty whose shells write
 * their pids to files, finds both windows by pid and puts the xterm in front. It then activates a
 * card made from the agent's pid and compares the active window and the recorded command.
 */
#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Platform/X11/X11Desktop.h"

#include "Support/DesktopProgram.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Support/X11WindowManagerReady.h"
#include "Support/XvfbDisplay.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <mutex>

using namespace torvel;
using torvel::testing::DesktopProgram;
using torvel::testing::TemporaryFolder;
using torvel::testing::waitFor;

namespace {

// Runs commands for real and keeps each one's exit status.
class ExitRecordingRunner final : public CommandRunner {
public:
    // The command finishes before the lock is taken, so a slow one does not block other callers.
    // The override is const, hence the mutable members.
    CommandResult run(const CommandRequest& request) const override {
        CommandResult result = CommandRunner::run(request);
        const std::lock_guard<std::mutex> guard(lock);
        // Joined by plain spaces without quoting, which is enough for comparing but not for
        // running the line again.
        std::string line = request.executable;
        for (const std::string& argument : request.arguments) line += " " + argument;
        runs.emplace_back(line, result.succeeded());
        return result;
    }
    // Returns a copy made under the lock, so the caller can read it while further commands are
    // being recorded.
    std::vector<std::pair<std::string, bool>> recorded() const {
        const std::lock_guard<std::mutex> guard(lock);
        return runs;
    }

private:
    mutable std::mutex lock;
    mutable std::vector<std::pair<std::string, bool>> runs;
};

class KittyJumpX11 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason, failure;
        display = torvel::testing::XvfbDisplay::start(skipReason, failure);
        // A missing display fails this fixture instead of skipping it; the skip reason only goes
        // into the message.
        ASSERT_TRUE(display) << skipReason << failure;
        ASSERT_EQ(::access("/usr/bin/openbox", X_OK), 0) << "scripts/install-deps installs openbox";
        windowManager = std::make_unique<DesktopProgram>(std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"},
                                                         environment());
        // A separate connection used just for this wait. The screen passed to the check belongs to
        // it, so it is closed after the check, and before the assertion, which would return and
        // leave it open.
        xcb_connection_t* probe = xcb_connect(display->name().c_str(), nullptr);
        const bool ready =
            torvel::testing::windowManagerFramesNewWindows(probe, *xcb_setup_roots_iterator(xcb_get_setup(probe)).data, 20);
        xcb_disconnect(probe);
        ASSERT_TRUE(ready) << "the window manager came up";
        desktop = X11Desktop::open(display->name());
        ASSERT_TRUE(desktop);
    }

    std::map<std::string, std::string> environment() const {
        return {{"DISPLAY", display->name()}, {"PATH", "/usr/bin:/bin"}, {"HOME", folder.path()},
                {"XDG_CONFIG_HOME", folder.path() + "/config"}, {"LANG", "C.UTF-8"}};
    }

    // A shell that writes its pid to `name` and then stays, as an agent in that terminal would.
    std::string agentCommand(const std::string& name) const {
        // Written under another name and then renamed, so a reader never finds the file present
        // but still empty. exec keeps the pid that `$$` gave, so the number goes on naming a live
        // process.
        return "echo $$ > " + folder.path() + "/" + name + ".tmp && mv " + folder.path() + "/" + name + ".tmp " +
               folder.path() + "/" + name + " && exec sleep 600";
    }

    // Polls until a number can be read from the file, and is empty if none appears within the
    // wait.
    std::optional<std::int32_t> agentPid(const std::string& name) const {
        std::optional<std::int32_t> pid;
        waitFor(
            [&] {
                std::ifstream file(folder.path() + "/" + name);
                std::int32_t read = 0;
                if (file >> read) pid = read;
                return pid.has_value();
            },
            20);
        return pid;
    }

    // A program's window appears some time after its process starts, so the lookup is repeated.
    // The result stays empty when the wait runs out.
    std::optional<DesktopWindow> windowOf(pid_t pid) const {
        std::optional<DesktopWindow> found;
        waitFor(
            [&] {
                found = desktop->topmostWindow(pid);
                return found.has_value();
            },
            20);
        return found;
    }

    // Puts another window in front first, so the jump has something to change.
    void activateAndWait(const DesktopWindow& window) const {
        // Activation is a request that the window manager carries out in its own time, so the
        // effect has to be awaited.
        desktop->activate(window.id);
        ASSERT_TRUE(waitFor([&] { return desktop->activeWindow() == window.id; }, 10));
    }

    TerminalHost host(std::shared_ptr<const CommandRunner> runner) const {
        // Starts from the real host and replaces only what the test must control: the desktop, the
        // runner, the tool folder and the background work.
        TerminalHost made = TerminalHost::system();
        made.desktop = desktop;
        made.runner = std::move(runner);
        made.toolFolders = {"/usr/bin"};
        // Runs the work inline, so a command is already recorded when activate returns; the count
        // at the end of the test relies on that.
        made.runInBackground = [](std::function<void()> work) { work(); };
        return made;
    }

    SessionSnapshot card(std::int32_t pid) const {
        SessionSnapshot session(std::nullopt, TorvelClock([] { return WallClock::now(); }));
        session.cliPid = pid;
        // The pid alone could name a later process that reuses the number, so the card carries the
        // start time too.
        session.cliStartTime = ProcessReader().startTime(pid);
        session.cwd = folder.path();
        session.capturedEnvironment = {{"TERM", "xterm"}};
        return session;
    }

    // The first member is destroyed last, after the window manager whose HOME it is.
    TemporaryFolder folder{"torvel-jump-x11"};
    // Declared before the window manager and the desktop, which therefore go before the display
    // they use.
    std::unique_ptr<torvel::testing::XvfbDisplay> display;
    std::unique_ptr<DesktopProgram> windowManager;
    std::shared_ptr<X11Desktop> desktop;
};

} // namespace

TEST_F(KittyJumpX11, kittyComesForwardAndFocusesItsWindowOverRemoteControl) {
    ASSERT_EQ(::access("/usr/bin/kitty", X_OK), 0) << "scripts/install-deps installs kitty";
    const std::string listen = "unix:" + folder.path() + "/kitty.sock";
    DesktopProgram other({"/usr/bin/xterm", "-T", "other", "-e", "/bin/sh", "-c", agentCommand("other")}, environment());
    DesktopProgram kitty({"/usr/bin/kitty", "--config", "NONE", "-o", "allow_remote_control=yes", "--listen-on", listen,
                          "/bin/sh", "-c", agentCommand("agent")},
                         environment());
    const auto otherWindow = windowOf(other.pid());
    const auto kittyWindow = windowOf(kitty.pid());
    ASSERT_TRUE(otherWindow && kittyWindow);
    ASSERT_EQ(kittyWindow->windowClass, "kitty");
    const auto agent = agentPid("agent");
    ASSERT_TRUE(agent);
    // With the xterm in front, kitty's window can only become active through the jump.
    activateAndWait(*otherWindow);

    SessionSnapshot session = card(*agent);
    // A fresh kitty gives its first window the id 1, so the card can name it without a listing.
    session.kittyWindowId = "1";
    session.capturedEnvironment = {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}, {"KITTY_LISTEN_ON", listen}};
    auto runner = std::make_shared<ExitRecordingRunner>();
    // The two null arguments leave out the herdr step and the callback for late failures.
    EXPECT_EQ(TerminalActivator::activate(session, std::nullopt, host(runner), nullptr, nullptr),
              JumpOutcome::succeeded("kitty"));
    EXPECT_TRUE(waitFor([&] { return desktop->activeWindow() == kittyWindow->id; }, 10));
    ASSERT_EQ(runner->recorded().size(), 1u);
    // `true` is the exit status of the command. It is checked on its own because the outcome can
    // be a success even when remote control fails.
    EXPECT_EQ(runner->recorded().front(),
              std::make_pair("/usr/bin/kitty @ --to " + listen + " focus-window --match id:1", true));
}
