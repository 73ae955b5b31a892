/*
 * Pins down which terminal or tool claims a jump, in what order, and what each claim does to
 * windows and commands. Machine is a made-up computer: its tables of parents, live pids, ttys and
 * applications answer through a TerminalHost, while a recording desktop and runner keep what was
 * asked of them. A test takes plainSession, alters the card and the machine, jumps, and compares
 * the outcome with the activations and command lines. Background work runs inline, but main-thread
 * work and late failures are only collected, so a test can look at the state before and after the
 * chain resumes.
 */
#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Jump/TerminalClaims.h"
#include "Torvel/Jump/TerminalIdentity.h"

#include "Support/RecordingCommandRunner.h"
#include "Support/RecordingDesktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace torvel;
using torvel::testing::RecordingCommandRunner;
using torvel::testing::RecordingDesktop;
using torvel::testing::TemporaryFolder;

namespace {

// Cards and the machine's isLive share this start time. A card with a different one stands for a
// pid that has since been reused.
const TimePoint kStarted = TimePoint(std::chrono::seconds(1'700'000'000));

DesktopWindow window(std::uint32_t id, std::int32_t pid, std::string windowClass, std::string title = {}) {
    DesktopWindow made;
    made.id = id;
    made.pid = pid;
    made.windowClass = std::move(windowClass);
    made.title = std::move(title);
    return made;
}

// A machine of a few processes: 1 ← 100 (session manager) ← 200 (a terminal) ← 300 (the agent's
// shell) ← 301 (the agent); tmux clients 500 and 501 under 200 and 210.
struct Machine {
    TemporaryFolder tools{"torvel-jump-tools"};
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
    std::shared_ptr<RecordingCommandRunner> runner = std::make_shared<RecordingCommandRunner>();
    // Child to parent. From the agent the walk goes 301, 300, 200, 100 and then 1, and a window of
    // 200 is the one that most cases expect.
    std::map<std::int32_t, std::int32_t> parents{{100, 1}, {200, 100}, {210, 100}, {300, 200},
                                                 {301, 300}, {500, 200}, {501, 210}};
    // 210, the parent of tmux client 501, is left out, and the tmux test still raises its window.
    std::set<std::int32_t> live{100, 200, 300, 301, 500, 501};
    // The tty of the live agent process, which the WezTerm test finds in a pane listing.
    std::map<std::int32_t, std::string> ttys{{301, "/dev/pts/7"}};
    // Failures reported through the callback after jump has already returned an outcome, or while
    // it was still running.
    std::vector<JumpFailure> deferred;
    std::optional<std::set<std::string>> running;           // none: unavailable, as on Linux
    std::set<std::string> raisable;                         // apps that can be raised by bundle id
    std::vector<std::string> raisedBundles;
    std::map<std::int32_t, std::string> regularApps;
    // Work handed back for the main thread. Nothing runs it until a test calls it.
    std::vector<std::function<void()>> mainThread;

    // An empty script with the executable bit is enough, because the recording runner supplies the
    // answers to commands.
    void installTool(const std::string& name) { tools.write(name, "#!/bin/sh\n", 0755); }

    // Built anew for each jump, so a change to `desktop` or `running` counts from the next one.
    // The lambdas point back into the machine, which has to outlive the host.
    TerminalHost host() {
        TerminalHost made;
        made.desktop = desktop;
        made.runner = runner;
        made.toolFolders = {tools.path()};
        made.parentOf = [this](std::int32_t pid) -> std::optional<std::int32_t> {
            const auto found = parents.find(pid);
            if (found == parents.end()) return std::nullopt;
            return found->second;
        };
        made.isLive = [this](const ProcessIdentity& identity) {
            // Both parts must match: a listed pid with another start time is treated as not
            // running.
            return live.contains(identity.pid) && identity.startTime == kStarted;
        };
        made.ttyForPid = [this](std::int32_t pid) -> std::optional<std::string> {
            const auto found = ttys.find(pid);
            if (found == ttys.end()) return std::nullopt;
            return found->second;
        };
        made.allPids = [] { return std::vector<std::int32_t>{}; };
        // Knows two socket files, one owned by user 1000, who is the current user here, and one
        // owned by 0. Other paths have no owner, as if the file did not exist.
        made.fileOwner = [](const std::string& path) -> std::optional<std::uint32_t> {
            if (path == "/run/user/1000/kitty-mine") return 1000;
            if (path == "/tmp/kitty-theirs") return 0;
            return std::nullopt;
        };
        made.userId = 1000;
        // Inline, so commands and failures of background work are already there when jump returns.
        made.runInBackground = [](std::function<void()> work) { work(); };
        made.runningApplications = [this] {
            // An unset value differs from an empty set: the first says that the list cannot be
            // had, the second that nothing is running.
            return running ? RunningApplications::known(*running) : RunningApplications::unavailable();
        };
        made.activateByBundleId = [this](const std::string& id) {
            // A refusal returns false, which lets a test see whether the chain goes on to the next
            // claim.
            if (!raisable.contains(id)) return false;
            raisedBundles.push_back(id);
            return true;
        };
        made.regularApplicationBundleIds = [this] { return regularApps; };
        return made;
    }

    JumpOutcome jump(const SessionSnapshot& session, const TerminalActivator::HerdrClaim& herdr = nullptr) {
        const TerminalHost made = host();
        return TerminalActivator::activate(
            session, std::nullopt, made, herdr, [this](const JumpFailure& failure) { deferred.push_back(failure); },
            [this](std::function<void()> rest) { mainThread.push_back(std::move(rest)); });
    }
};

// The starting card: a live agent with a folder, and an environment without marks of a
// multiplexer. Unchanged, it leads along the ancestry from 301 to a window of pid 200.
SessionSnapshot plainSession() {
    SessionSnapshot session(kStarted, TorvelClock([] { return kStarted; }));
    session.cwd = "/home/u/work/app";
    session.cliPid = 301;
    session.cliStartTime = kStarted;
    session.capturedEnvironment = {{"TERM", "xterm-256color"}};
    return session;
}

} // namespace

TEST(TerminalActivator, claimsInOrderOverTheDesktop) {
    struct Case {
        const char* name;
        // Changes the card and the machine before the jump. `activations` then lists the expected
        // window ids in order, and an empty list means that no window was activated.
        std::function<void(SessionSnapshot&, Machine&)> arrange;
        JumpOutcome expected;
        std::vector<std::uint32_t> activations;
    };
    const JumpOutcome nothing = JumpOutcome::failed(JumpFailure::noForegroundClient());
    const std::vector<Case> cases{
        {"a remote session touches nothing",
         [](SessionSnapshot& s, Machine& m) {
             // The ancestry still has a window that could be raised, so the remote host id alone
             // must hold the jump back.
             s.remoteHostId = "build-box";
             m.desktop->setWindows({window(1, 200, "XTerm")});
         },
         nothing, {}},
        {"an agent-list-only card without a session id",
         [](SessionSnapshot& s, Machine& m) {
             // The flag is set but no identity is given, and the local window must stay where it
             // is although it is on the ancestry.
             s.claudeAgentListOnly = true;
             m.desktop->setWindows({window(1, 200, "XTerm")});
         },
         nothing, {}},
        {"the nearest ancestor with a window is the terminal",
         [](SessionSnapshot&, Machine& m) { m.desktop->setWindows({window(1, 100, "Xfwm"), window(2, 200, "XTerm")}); },
         JumpOutcome::succeeded("terminal-window"), {2}},
        {"without a folder the terminal is raised as an app",
         [](SessionSnapshot& s, Machine& m) {
             // With no folder there is nothing to compare titles with. The same window comes
             // forward, but the claim is reported as "app".
             s.cwd.reset();
             m.desktop->setWindows({window(2, 200, "Alacritty")});
         },
         JumpOutcome::succeeded("app"), {2}},
        {"a pid that now has another start time is not the card's",
         [](SessionSnapshot& s, Machine& m) {
             // Pid 301 is live only with kStarted, so five seconds more makes the card's process
             // count as gone and its ancestry is not used.
             s.cliStartTime = kStarted + std::chrono::seconds(5);
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         nothing, {}},
        {"one server's windows: the one titled with the folder",
         [](SessionSnapshot&, Machine& m) {
             // Both windows belong to pid 200. The card's folder ends in work/app, so the title of
             // window 4 wins although 5 lies above it.
             m.desktop->setWindows({window(4, 200, "Gnome-terminal", "u@host: ~/work/app"),
                                    window(5, 200, "Gnome-terminal", "u@host: ~/other")});
         },
         JumpOutcome::succeeded("terminal-window"), {4}},
        {"one server's windows: else the topmost",
         [](SessionSnapshot&, Machine& m) {
             // Neither title names the folder, so the last window in the list, which is the
             // topmost, is taken.
             m.desktop->setWindows({window(4, 200, "konsole", "one"), window(5, 200, "konsole", "two")});
         },
         JumpOutcome::succeeded("terminal-window"), {5}},
        {"the walk stops at pid 1",
         [](SessionSnapshot&, Machine& m) { m.desktop->setWindows({window(9, 1, "Init")}); },
         nothing, {}},
        {"termApp tmux is no terminal name, and nothing else acts",
         [](SessionSnapshot& s, Machine&) { s.termApp = "tmux"; },
         nothing, {}},
        {"an environment marked by a multiplexer is not trusted for the ancestry",
         [](SessionSnapshot& s, Machine& m) {
             // STY is set by GNU screen. Inside a multiplexer the ancestors need not belong to the
             // terminal the user sees, so the window of 200 is not claimed.
             s.capturedEnvironment = {{"STY", "1234.pts-0.host"}};
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         nothing, {}},
        {"Ghostty says its own name",
         [](SessionSnapshot&, Machine& m) { m.desktop->setWindows({window(3, 200, "com.mitchellh.ghostty")}); },
         JumpOutcome::succeeded("ghostty"), {3}},
        {"Hyper with a trusted id and a folder: its window titled with the folder",
         [](SessionSnapshot& s, Machine& m) {
             // Without a pid there is no ancestry to follow, and the window is found by the
             // terminal's name. Its owner, 900, is not in the parent table at all.
             s.cliPid.reset();
             s.termApp = "Hyper";
             s.termBundleId = "co.zeit.hyper";
             m.desktop->setWindows({window(7, 900, "Hyper", "~/work/app"), window(8, 900, "Hyper", "~/other")});
         },
         JumpOutcome::succeeded("terminal-window"), {7}},
        {"Hyper without a folder is raised by name",
         [](SessionSnapshot& s, Machine& m) {
             // Two separate processes and no folder to choose by, so the later window in the list,
             // 8, is raised.
             s.cliPid.reset();
             s.cwd.reset();
             s.termApp = "Hyper";
             s.termBundleId = "co.zeit.hyper";
             m.desktop->setWindows({window(7, 900, "Hyper"), window(8, 901, "Hyper")});
         },
         JumpOutcome::succeeded("app"), {8}},
        {"a named terminal with no window raises nothing",
         [](SessionSnapshot& s, Machine&) {
             // The name is known but the desktop has no windows, and a name alone is not reported
             // as a success.
             s.cliPid.reset();
             s.termApp = "Hyper";
         },
         nothing, {}},
        {"an editor up the ancestry is the host client",
         [](SessionSnapshot&, Machine& m) {
             // Pid 200 is both an ordinary application and the owner of a window. It is raised by
             // its bundle id, so window 2 does not appear among the activations.
             m.regularApps = {{200, "com.example.editor"}};
             m.raisable = {"com.example.editor"};
             m.desktop->setWindows({window(2, 200, "Code")});
         },
         JumpOutcome::succeeded("host-client"), {}},
        {"a terminal up the ancestry is never the host client",
         [](SessionSnapshot&, Machine& m) {
             // Pid 200 carries a terminal's bundle id and could be raised by it, but the jump has
             // to end at the window, as the outcome shows.
             m.regularApps = {{200, "com.mitchellh.ghostty"}};
             m.raisable = {"com.mitchellh.ghostty"};
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         JumpOutcome::succeeded("terminal-window"), {2}},
        {"the host-client walk stops below pid 1",
         [](SessionSnapshot&, Machine& m) {
             // The one application in the table sits on pid 1, the end of the walk, and must not
             // be taken although it can be raised.
             m.regularApps = {{1, "com.example.init"}};
             m.raisable = {"com.example.init"};
         },
         nothing, {}},
        {"an agent IDE's window by the trusted bundle id",
         [](SessionSnapshot& s, Machine& m) {
             // Raised by bundle id ahead of the terminal on the ancestry, which is why window 2 is
             // not activated.
             s.termBundleId = "com.todesktop.230313mzl4w4u92";
             m.raisable = {"com.todesktop.230313mzl4w4u92"};
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         JumpOutcome::succeeded("native-app"), {}},
        {"an agent IDE that cannot be raised lets the terminal's window come forward",
         [](SessionSnapshot& s, Machine& m) {
             // `raisable` stays empty, so raising by id returns false and the chain moves on to
             // window 2 instead of ending in a failure.
             s.termBundleId = "com.todesktop.230313mzl4w4u92";
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         JumpOutcome::succeeded("terminal-window"), {2}},
        {"a Superset pane id alone is a Superset session",
         [](SessionSnapshot& s, Machine& m) {
             // No bundle id and no workspace are given; the pane id is enough to claim the jump
             // before the terminal's window.
             s.supersetPaneId = "p1";
             m.raisable = {"com.superset.desktop"};
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         JumpOutcome::succeeded("superset"), {}},
        {"the running Superset build is raised",
         [](SessionSnapshot& s, Machine& m) {
             // Both builds could be raised, but only the canary one is in the set of running
             // applications.
             s.supersetWorkspaceId = "w1";
             m.running = std::set<std::string>{"com.superset.desktop.canary"};
             m.raisable = {"com.superset.desktop", "com.superset.desktop.canary"};
         },
         JumpOutcome::succeeded("superset"), {}},
        {"an agent-list card routed to its live terminal witness",
         [](SessionSnapshot& s, Machine& m) {
             s.claudeAgentListOnly = true;
             s.claudeAgentListIdentity = ClaudeAgentList::Identity{};
             // The card's own pid and environment are cleared below, so the witness has to supply
             // them: pid 301 with its start time leads the walk to window 2.
             s.claudeAgentListIdentity->sessionID = "list-1";
             s.capturedEnvironment.clear();
             s.cliPid.reset();
             s.claudeAgentListTerminal = ClaudeAgentList::TerminalWitness{301, kStarted, "/dev/pts/7", {{"TERM", "xterm"}}};
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         JumpOutcome::succeeded("terminal-window"), {2}},
        {"an agent-list card whose witness has exited",
         [](SessionSnapshot& s, Machine& m) {
             s.claudeAgentListOnly = true;
             s.claudeAgentListIdentity = ClaudeAgentList::Identity{};
             s.claudeAgentListIdentity->sessionID = "list-1";
             s.cliPid.reset();
             // The start time is nine seconds off, so isLive rejects the witness and the window on
             // the ancestry is left alone.
             s.claudeAgentListTerminal = ClaudeAgentList::TerminalWitness{301, kStarted + std::chrono::seconds(9), "", {}};
             m.desktop->setWindows({window(2, 200, "XTerm")});
         },
         nothing, {}},
    };
    for (const Case& c : cases) {
        Machine machine;
        SessionSnapshot session = plainSession();
        c.arrange(session, machine);
        EXPECT_EQ(machine.jump(session), c.expected) << c.name;
        EXPECT_EQ(machine.desktop->activations(), c.activations) << c.name;
        // No tool is installed in these cases, so a recorded command would mean that a claim ran
        // something it had not found.
        EXPECT_TRUE(machine.runner->commandLines().empty()) << c.name;
    }
}

TEST(TerminalActivator, namesTheTerminalAndPicksTheTerminalAppBranch) {
    struct Case {
        const char* name;
        std::function<void(SessionSnapshot&, Machine&)> arrange;
        std::string expected;
        // Whether the branch for Terminal.app claims the jump, which depends on the trusted id and
        // the name together.
        bool terminalAppBranch;
    };
    const std::vector<Case> cases{
        {"nothing known: Terminal", [](SessionSnapshot&, Machine&) {}, "Terminal", true},
        {"a trusted Terminal.app id wins over termApp tmux",
         [](SessionSnapshot& s, Machine&) {
             // The card's environment shows no multiplexer, so its bundle id is trusted and is
             // looked at before termApp.
             s.termBundleId = "com.apple.Terminal";
             s.termApp = "tmux";
         },
         "Terminal", true},
        {"no trusted id, termApp tmux: the running terminal of termBundleId",
         [](SessionSnapshot& s, Machine& m) {
             // TMUX in the environment takes the trust from termBundleId. It still serves as a
             // hint, and kitty is chosen over Ghostty because it is also running.
             s.capturedEnvironment = {{"TMUX", "/tmp/tmux-1000/default,1,0"}};
             s.termApp = "tmux";
             s.termBundleId = "net.kovidgoyal.kitty";
             m.running = std::set<std::string>{"net.kovidgoyal.kitty", "com.mitchellh.ghostty"};
         },
         "kitty", false},
        {"termBundleId's terminal not running: the first running one in table order",
         [](SessionSnapshot& s, Machine& m) {
             // The hint names kitty, which is not running. Of the two that are, Ghostty comes
             // before Alacritty in the table.
             s.capturedEnvironment = {{"TMUX", "/tmp/tmux-1000/default,1,0"}};
             s.termBundleId = "net.kovidgoyal.kitty";
             m.running = std::set<std::string>{"org.alacritty", "com.mitchellh.ghostty"};
         },
         "Ghostty", false},
        {"termApp as given", [](SessionSnapshot& s, Machine&) { s.termApp = "WezTerm"; }, "WezTerm", false},
        {"the trusted window's class",
         [](SessionSnapshot& s, Machine& m) {
             // The window found over the ancestry outranks termApp, so the name comes from its
             // class.
             s.termApp = "WezTerm";
             m.desktop->setWindows({window(2, 200, "Alacritty")});
         },
         "Alacritty", false},
    };
    for (const Case& c : cases) {
        Machine machine;
        SessionSnapshot session = plainSession();
        c.arrange(session, machine);
        const TerminalHost host = machine.host();
        // Made by hand so that the naming step can be called without a jump.
        TerminalActivator::JumpContext context{session, host, nullptr, machine.desktop->windows(), {}};
        // Filled in afterwards because the lookup reads context.windows, and before
        // identifyTerminal, which takes the window's class into account.
        context.trustedWindow = TerminalIdentity::trustedTerminalWindow(
            ProcessIdentity{301, kStarted}, host.isLive, context.windows, host.parentOf, session.cwd);
        const auto trustedId = TerminalActivator::trustedTerminalBundleId(session);
        const std::string name = TerminalActivator::identifyTerminal(context, trustedId);
        EXPECT_EQ(name, c.expected) << c.name;
        EXPECT_EQ(TerminalActivator::terminalAppBranchClaims(trustedId, name), c.terminalAppBranch) << c.name;
    }
}

TEST(TerminalActivator, terminalAppSelectsItsTabOnlyWhileItRuns) {
    Machine machine;
    SessionSnapshot session = plainSession();
    session.cliPid.reset();
    session.termBundleId = "com.apple.Terminal";
    session.ttyPath = "/dev/ttys003";
    // `running` is still unset, so it is not known whether Terminal is open, and no script may be
    // sent.
    EXPECT_EQ(machine.jump(session), JumpOutcome::failed(JumpFailure::noForegroundClient()));
    EXPECT_TRUE(machine.runner->commandLines().empty());

    machine.running = std::set<std::string>{"com.apple.Terminal"};
    EXPECT_EQ(machine.jump(session), JumpOutcome::succeeded("terminal.app"));
    ASSERT_EQ(machine.runner->recorded().size(), 1u);
    const CommandRequest script = machine.runner->recorded().front();
    // The script text is the last argument, and the card's tty is what picks the tab in it.
    EXPECT_NE(script.arguments.back().find(R"(set targetTTY to "/dev/ttys003")"), std::string::npos);
}

TEST(TerminalActivator, herdrIsAskedOffTheMainThreadAndTheChainResumesThere) {
    struct Case {
        const char* name;
        // What herdr replies when it is asked. The last two fields then say what the rest of the
        // chain does once the main thread runs it.
        JumpOutcome herdrAnswer;
        std::vector<DesktopWindow> windows;
        std::vector<std::uint32_t> activations;
        std::vector<JumpFailure> deferred;
    };
    const std::vector<Case> cases{
        {"herdr holds the session", JumpOutcome::succeeded("herdr"), {window(2, 200, "XTerm")}, {}, {}},
        {"herdr does not: the terminal's window", JumpOutcome::notApplicable(), {window(2, 200, "XTerm")}, {2}, {}},
        {"herdr does not and nothing else acts", JumpOutcome::notApplicable(), {}, {},
         {JumpFailure::noForegroundClient()}},
        {"herdr's own failure", JumpOutcome::failed(JumpFailure::paneNotFound("%4")), {window(2, 200, "XTerm")}, {},
         {JumpFailure::paneNotFound("%4")}},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.desktop->setWindows(c.windows);
        bool asked = false;
        const JumpOutcome answer = c.herdrAnswer;
        // A step with `ask` has no answer yet. The flag is captured by reference and the answer by
        // value, so that the question can outlive this call.
        const TerminalActivator::HerdrClaim herdr = [&asked, answer](const SessionSnapshot&) {
            TerminalActivator::HerdrStep step;
            step.ask = [&asked, answer] {
                asked = true;
                return answer;
            };
            return step;
        };
        // The same early success is returned in every case, since herdr's reply is dealt with only
        // on the main thread. A failure found there goes through the deferred callback.
        EXPECT_EQ(machine.jump(plainSession(), herdr), JumpOutcome::succeeded("herdr")) << c.name;
        EXPECT_TRUE(asked) << c.name;
        EXPECT_TRUE(machine.desktop->activations().empty()) << c.name;   // nothing before the main thread resumes
        ASSERT_EQ(machine.mainThread.size(), 1u) << c.name;
        // Runs the rest of the jump. After notApplicable the chain goes on and can activate window
        // 2, while a success or a failure of herdr's own ends it.
        machine.mainThread.front()();
        EXPECT_EQ(machine.desktop->activations(), c.activations) << c.name;
        EXPECT_EQ(machine.deferred, c.deferred) << c.name;
    }

    Machine decided;
    const TerminalActivator::HerdrClaim failsAtOnce = [](const SessionSnapshot&) {
        // A step that already holds an outcome and has nothing to ask is final: it is returned
        // directly and no work is queued.
        return TerminalActivator::HerdrStep{JumpOutcome::failed(JumpFailure::noForegroundClient()), nullptr};
    };
    EXPECT_EQ(decided.jump(plainSession(), failsAtOnce), JumpOutcome::failed(JumpFailure::noForegroundClient()));
    EXPECT_TRUE(decided.mainThread.empty());
}

TEST(TerminalActivator, tmuxSelectsThePaneOnTheClientTtyAndRaisesThatClientsTerminal) {
    Machine machine;
    machine.installTool("tmux");
    // One terminal for each tmux client. The card's tty is /dev/pts/5, which leads to client 501,
    // its parent 210 and window 6; taking the first client would raise window 2.
    machine.desktop->setWindows({window(2, 200, "XTerm"), window(6, 210, "XTerm")});
    machine.runner->answer = [](const CommandRequest& request) {
        // Only the client listing needs content. Each line is a tty and a pid, in the format that
        // the expected command asks for.
        if (request.arguments.front() == "list-clients")
            return RecordingCommandRunner::output("/dev/pts/4 500\n/dev/pts/5 501\n");
        return RecordingCommandRunner::output("");
    };
    SessionSnapshot session = plainSession();
    session.capturedEnvironment = {{"TMUX", "/tmp/tmux-1000/default,77,0"}, {"TMUX_PANE", "%3"}};
    session.tmuxPane = "%3";
    session.tmuxClientTty = "/dev/pts/5";
    // The spaces around the value are deliberate: the commands below must receive it trimmed.
    session.tmuxEnv = " /tmp/tmux-1000/default,77,0 ";

    EXPECT_EQ(machine.jump(session), JumpOutcome::succeeded("tmux"));
    const std::string tmux = machine.tools.path() + "/tmux";
    // The client is switched to the session first, then the window and the pane are selected. The
    // clients are listed last, to find the process whose terminal is to be raised.
    EXPECT_EQ(machine.runner->commandLines(),
              (std::vector<std::string>{tmux + " switch-client -c /dev/pts/5 -t %3", tmux + " select-window -t %3",
                                        tmux + " select-pane -t %3",
                                        tmux + " list-clients -F #{client_tty} #{client_pid}"}));
    for (const CommandRequest& request : machine.runner->recorded())
        EXPECT_EQ(request.environment->at("TMUX"), "/tmp/tmux-1000/default,77,0");
    EXPECT_EQ(machine.desktop->activations(), (std::vector<std::uint32_t>{6}));

    // Without the tool, and with no windows to fall back on, the same card has nothing left that
    // could claim it.
    Machine withoutTool;
    EXPECT_EQ(withoutTool.jump(session), JumpOutcome::failed(JumpFailure::noForegroundClient()));
}

TEST(TerminalActivator, kittyFocusesItsWindowByDecimalIdOrByFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> windowId;
        std::map<std::string, std::string> environment;
        std::vector<std::string> expectedArguments;   // of each command, joined by spaces
    };
    // The matching folder ends in a slash that the card's cwd does not have, so the comparison
    // must not depend on it.
    const std::string listing =
        R"([{"tabs":[{"windows":[{"id":4,"cwd":"/home/u/other"},{"id":9,"cwd":"/home/u/work/app/"}]}]}])";
    // An id goes into the match expression only when it is a plain number, as other text could
    // widen the match. A listen address is passed on only for an abstract socket or a file owned
    // by the current user; otherwise the command runs without --to.
    const std::vector<Case> cases{
        {"a decimal id", "7", {}, {"@ focus-window --match id:7"}},
        {"an id that is no number never becomes a match expression", "7 or title:x", {}, {}},
        {"the folder is matched over the listing", std::nullopt, {}, {"@ ls", "@ focus-window --match id:9"}},
        {"an abstract socket is passed as it is", "7", {{"KITTY_LISTEN_ON", "unix:@kitty"}},
         {"@ --to unix:@kitty focus-window --match id:7"}},
        {"a socket file of the user's", "7", {{"KITTY_LISTEN_ON", "unix:/run/user/1000/kitty-mine"}},
         {"@ --to unix:/run/user/1000/kitty-mine focus-window --match id:7"}},
        {"another user's socket file is not used", "7", {{"KITTY_LISTEN_ON", "unix:/tmp/kitty-theirs"}},
         {"@ focus-window --match id:7"}},
        {"a TCP address is refused", "7", {{"KITTY_LISTEN_ON", "tcp:localhost:12345"}},
         {"@ focus-window --match id:7"}},
    };
    for (const Case& c : cases) {
        Machine machine;
        // Only kitten is installed, so each command has to use it.
        machine.installTool("kitten");
        machine.desktop->setWindows({window(2, 200, "kitty")});
        machine.runner->answer = [&](const CommandRequest& request) {
            // The listing request is the one that ends in "ls"; the focus command gets an empty
            // success.
            if (request.arguments.back() == "ls") return RecordingCommandRunner::output(listing);
            return RecordingCommandRunner::output("");
        };
        SessionSnapshot session = plainSession();
        session.kittyWindowId = c.windowId;
        // Added to the TERM entry from plainSession, so the environment still shows no
        // multiplexer.
        session.capturedEnvironment.insert(c.environment.begin(), c.environment.end());
        EXPECT_EQ(machine.jump(session), JumpOutcome::succeeded("kitty")) << c.name;
        std::vector<std::string> arguments;
        for (const CommandRequest& request : machine.runner->recorded()) {
            std::string joined;
            for (const std::string& argument : request.arguments) joined += (joined.empty() ? "" : " ") + argument;
            arguments.push_back(joined);
            EXPECT_EQ(request.executable, machine.tools.path() + "/kitten") << c.name;
        }
        EXPECT_EQ(arguments, c.expectedArguments) << c.name;
        // The window is raised in each case, including the one where the id was refused and no
        // command ran.
        EXPECT_EQ(machine.desktop->activations(), (std::vector<std::uint32_t>{2})) << c.name;
        EXPECT_TRUE(machine.deferred.empty()) << c.name;
    }
}

TEST(TerminalActivator, kittyWithRemoteControlOffReportsItOnceLater) {
    Machine machine;
    machine.installTool("kitty");   // no kitten: "kitty @" serves
    machine.runner->answer = [](const CommandRequest&) {
        // Exit status 1 with kitty's message on the error stream, which is how the disabled
        // setting is recognised.
        return RecordingCommandRunner::output("", 1, "Error: Remote control is disabled. Add allow_remote_control");
    };
    SessionSnapshot session = plainSession();
    session.termApp = "kitty";
    session.kittyWindowId = "7";
    // The jump does not wait for the result of the focus command. It reports success, and the
    // disabled setting arrives through the deferred callback.
    EXPECT_EQ(machine.jump(session), JumpOutcome::succeeded("kitty"));
    ASSERT_EQ(machine.deferred.size(), 1u);
    EXPECT_EQ(machine.deferred.front(), JumpFailure::remoteControlDisabled("kitty"));
    EXPECT_EQ(machine.runner->commandLines(),
              (std::vector<std::string>{machine.tools.path() + "/kitty @ focus-window --match id:7"}));
}

TEST(TerminalActivator, zellijGoesToTheTabOfThePane) {
    struct Case {
        const char* name;
        std::string listing;
        std::optional<std::string> pane;
        std::vector<std::string> expected;
    };
    // Two entries share the id 7, and the plugin one comes first with another tab. It must be
    // passed over, which leaves tab_position 0. Positions count from 0 and go-to-tab from 1, so
    // the command says 1.
    const std::string flat = R"([{"id":7,"is_plugin":true,"tab_position":3},{"id":7,"tab_position":0}])";
    // The other shape of listing, with the panes grouped under keys. Pane 7 has position 1 and so
    // belongs to tab 2.
    const std::string grouped = R"({"0":[{"id":1,"tab_position":0}],"1":[{"id":7,"tab_position":1}]})";
    const std::vector<Case> cases{
        {"a flat listing, tab_position 0 is tab 1", flat, "terminal_7",
         {"--session work action list-panes --json --tab", "--session work action go-to-tab 1"}},
        {"an object of arrays", grouped, "7",
         {"--session work action list-panes --json --tab", "--session work action go-to-tab 2"}},
        {"a pane the listing lacks", grouped, "8", {"--session work action list-panes --json --tab"}},
        {"an id of no known form", grouped, "plugin_7", {}},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.installTool("zellij");
        machine.runner->answer = [&](const CommandRequest& request) {
            // Of the two commands only the listing ends in "--tab".
            if (request.arguments.back() == "--tab") return RecordingCommandRunner::output(c.listing);
            return RecordingCommandRunner::output("");
        };
        SessionSnapshot session = plainSession();
        session.capturedEnvironment = {{"ZELLIJ_PANE_ID", "7"}};
        session.zellijPaneId = c.pane;
        session.zellijSessionName = "work";
        // Zellij claims the session even when the pane is missing or its id has no known form. In
        // those cases only the step to the tab is left out.
        EXPECT_EQ(machine.jump(session), JumpOutcome::succeeded("zellij")) << c.name;
        std::vector<std::string> arguments;
        for (const CommandRequest& request : machine.runner->recorded()) {
            std::string joined;
            for (const std::string& argument : request.arguments) joined += (joined.empty() ? "" : " ") + argument;
            arguments.push_back(joined);
        }
        EXPECT_EQ(arguments, c.expected) << c.name;
    }
}

TEST(TerminalActivator, weztermActivatesThePaneByIdOrByTheAgentsTtyOrFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> paneId;
        std::string listing;
        std::vector<std::string> expected;
    };
    // Pane 5 has the tty that the machine gives to pid 301.
    const std::string byTty = R"([{"pane_id":1,"tab_id":1,"tty_name":"/dev/pts/2","cwd":"file://host/x"},
                                 {"pane_id":5,"tab_id":2,"tty_name":"/dev/pts/7","cwd":"file://host/y"}])";
    // There is no tty in this listing, so the folder decides: %20 becomes a space, the final slash
    // is dropped, and a different host name does not matter.
    const std::string byFolder =
        R"([{"pane_id":1,"tab_id":1,"cwd":"file://other-host/home/u/work/my%20app/"}])";
    const std::vector<Case> cases{
        {"a numeric pane id", "12", byTty, {"cli activate-pane --pane-id 12"}},
        {"the agent's own tty", "twelve", byTty,
         {"cli list --format json", "cli activate-pane --pane-id 5"}},
        {"a file URL folder, host ignored and percent-decoded", std::nullopt, byFolder,
         {"cli list --format json", "cli activate-pane --pane-id 1"}},
    };
    for (const Case& c : cases) {
        Machine machine;
        machine.installTool("wezterm");
        machine.desktop->setWindows({window(2, 200, "org.wezfurlong.wezterm")});
        machine.runner->answer = [&](const CommandRequest& request) {
            // The subcommand is the second argument, after "cli".
            if (request.arguments[1] == "list") return RecordingCommandRunner::output(c.listing);
            return RecordingCommandRunner::output("");
        };
        SessionSnapshot session = plainSession();
        session.weztermPaneId = c.paneId;
        // Not in either listing. The match has to come from the tty of the live process,
        // /dev/pts/7, and not from the one stored on the card.
        session.ttyPath = "/dev/pts/99";
        // The folder case is recognised by its name, so renaming it would leave the card with a
        // cwd that the listing does not contain.
        if (std::string(c.name).find("folder") != std::string::npos) session.cwd = "/home/u/work/my app";
        EXPECT_EQ(machine.jump(session), JumpOutcome::succeeded("wezterm")) << c.name;
        std::vector<std::string> arguments;
        for (const CommandRequest& request : machine.runner->recorded()) {
            std::string joined;
            for (const std::string& argument : request.arguments) joined += (joined.empty() ? "" : " ") + argument;
            arguments.push_back(joined);
        }
        EXPECT_EQ(arguments, c.expected) << c.name;
        EXPECT_EQ(machine.desktop->activations(), (std::vector<std::uint32_t>{2})) << c.name;
    }
}

TEST(TerminalActivator, aToolClaimWithoutAWindowSystemStillSucceeds) {
    Machine machine;
    machine.installTool("kitten");
    // Set before the jump, because host() takes the pointer when the jump starts. The empty list
    // and false stand for a machine without a window system.
    machine.desktop = std::make_shared<RecordingDesktop>(std::vector<DesktopWindow>{}, false);
    SessionSnapshot session = plainSession();
    session.termApp = "kitty";
    session.kittyWindowId = "3";
    // Focusing kitty's own window is a result in itself, so success does not depend on raising an
    // X window as well.
    EXPECT_EQ(machine.jump(session), JumpOutcome::succeeded("kitty"));
    EXPECT_TRUE(machine.desktop->activations().empty());
}

TEST(TerminalActivator, parsesZellijPaneIds) {
    // The whole text must be a number, with or without the prefix "terminal_". So "-2" is read as
    // it is, while "7a", a prefix without digits and a plugin pane give nothing.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::int64_t>>> cases{
        {"7", 7}, {"-2", -2}, {"terminal_12", 12}, {"terminal_", std::nullopt}, {"plugin_3", std::nullopt},
        {"", std::nullopt}, {std::nullopt, std::nullopt}, {"7a", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TerminalActivator::parseZellijPaneId(text), expected) << text.value_or("(none)");
}
