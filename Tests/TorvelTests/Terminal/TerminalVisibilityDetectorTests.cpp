/*
 * Checks the two questions the detector answers about a session, whether its terminal is in front
 * and whether its own tab can be seen, over a table of desktop situations. Each case gets a fresh
 * desk and card, changes one or both in its arrange step, and then asks both questions against the
 * resulting host. The expected answers are listed separately because inside tmux they can differ.
 */
#include "Torvel/Terminal/TerminalVisibilityDetector.h"

#include "Support/RecordingDesktop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>

using namespace torvel;
using torvel::testing::RecordingDesktop;
using torvel::testing::TemporaryFolder;

namespace {

DesktopWindow window(std::uint32_t id, std::int32_t pid, std::string windowClass) {
    DesktopWindow made;
    made.id = id;
    made.pid = pid;
    made.windowClass = std::move(windowClass);
    return made;
}

// 1 ← 200 (a terminal) ← 300 (the agent), and 210, another terminal.
struct Desk {
    // Window 2 belongs to pid 200 and window 6 to pid 210, so setActive(2) fronts the agent's own
    // terminal and setActive(6) the other one.
    std::shared_ptr<RecordingDesktop> desktop =
        std::make_shared<RecordingDesktop>(std::vector<DesktopWindow>{window(2, 200, "XTerm"), window(6, 210, "kitty")});
    // Nothing is written here, and host() names it as the sole tool folder, so a search through
    // toolFolders finds no helper program.
    TemporaryFolder tools{"torvel-visibility-tools"};

    // Copies the desktop pointer at the time of the call, so it has to run after a case's arrange
    // step.
    TerminalHost host() const {
        TerminalHost made;
        made.desktop = desktop;
        made.runner = std::make_shared<CommandRunner>();
        made.toolFolders = {tools.path()};
        // From 300 the chain gives 200, then 1, then no value, which is how a walk up the tree
        // ends.
        made.parentOf = [](std::int32_t pid) -> std::optional<std::int32_t> {
            static const std::map<std::int32_t, std::int32_t> parents{{300, 200}, {200, 1}, {210, 1}};
            const auto found = parents.find(pid);
            if (found == parents.end()) return std::nullopt;
            return found->second;
        };
        made.isLive = [](const ProcessIdentity& identity) { return identity.pid == 300; };
        return made;
    }
};

SessionSnapshot agentCard() {
    SessionSnapshot card(std::nullopt, TorvelClock([] { return TimePoint{}; }));
    card.cliPid = 300;
    card.cwd = "/home/u/app";
    return card;
}

} // namespace

TEST(TerminalVisibilityDetector, answersVisibleNotVisibleOrUnknown) {
    struct Case {
        const char* name;
        std::function<void(SessionSnapshot&, Desk&)> arrange;
        TerminalVisibility frontmost;
        TerminalVisibility tabVisible;
    };
    const std::vector<Case> cases{
        {"its own xterm in front", [](SessionSnapshot&, Desk& d) { d.desktop->setActive(2); },
         TerminalVisibility::visible, TerminalVisibility::visible},
        {"another terminal in front", [](SessionSnapshot&, Desk& d) { d.desktop->setActive(6); },
         TerminalVisibility::notVisible, TerminalVisibility::notVisible},
        {"nothing in front", [](SessionSnapshot&, Desk&) {}, TerminalVisibility::notVisible,
         TerminalVisibility::notVisible},
        {"no window system", [](SessionSnapshot&, Desk& d) {
             // Replaces the desktop instead of changing it, which is why arrange takes the whole
             // Desk by reference.
             d.desktop = std::make_shared<RecordingDesktop>(std::vector<DesktopWindow>{}, false);
         },
         TerminalVisibility::unknown, TerminalVisibility::unknown},
        {"inside tmux the front terminal's name is all there is", [](SessionSnapshot& s, Desk& d) {
             // Window 6 is no ancestor of pid 300, so the match rests on termApp and the window
             // class both being "kitty".
             s.capturedEnvironment = {{"TMUX", "/tmp/t,1,0"}};
             s.termApp = "kitty";
             d.desktop->setActive(6);
         },
         TerminalVisibility::visible, TerminalVisibility::notVisible /* no kitten to ask */},
        {"inside tmux with no terminal name", [](SessionSnapshot& s, Desk& d) {
             s.capturedEnvironment = {{"TMUX", "/tmp/t,1,0"}};
             s.termApp = "tmux";
             d.desktop->setActive(6);
         },
         TerminalVisibility::unknown, TerminalVisibility::unknown},
    };
    for (const Case& c : cases) {
        Desk desk;
        SessionSnapshot card = agentCard();
        c.arrange(card, desk);
        EXPECT_EQ(TerminalVisibilityDetector::isTerminalFrontmostForSession(desk.host(), card), c.frontmost) << c.name;
        EXPECT_EQ(TerminalVisibilityDetector::isSessionTabVisible(desk.host(), card), c.tabVisible) << c.name;
    }
}
