#include "Support/BridgeRun.h"
#include "Support/DesktopProgram.h"
#include "Support/PanelPixels.h"
#include "Support/WaitFor.h"
#include "Support/X11LaunchPeek.h"
#include "Support/X11PanelAppFixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(TORVEL_APP_BINARY)

// The real app on a private X display: the test process's own Qt runs offscreen, so the panel is
// watched from outside, through the X server, as the user's other windows would meet it.
namespace torvel {
namespace {

using testing::cardRuns;
using testing::DesktopProgram;
using testing::greenPixels;
using testing::waitFor;

class PanelWindowX11 : public testing::X11PanelAppFixture {
protected:
    // A white application window that takes clicks, mapped over the panel's area.
    xcb_window_t openTestWindow(const QRect& frame) {
        const xcb_window_t window = xcb_generate_id(connection);
        const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(frame.x()),
                          static_cast<std::int16_t>(frame.y()), static_cast<std::uint16_t>(frame.width()),
                          static_cast<std::uint16_t>(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(connection, window);
        xcb_flush(connection);
        return window;
    }

    // Whether `window` got a button press within the time.
    bool pressReaches(xcb_window_t window, double seconds) {
        bool reached = false;
        waitFor(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                    if ((event->response_type & ~0x80) == XCB_BUTTON_PRESS &&
                        reinterpret_cast<xcb_button_press_event_t*>(event)->event == window)
                        reached = true;
                    std::free(event);
                }
                return reached;
            },
            seconds);
        return reached;
    }

    void drainEvents() {
        xcb_aux_sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
    }

    void xcb_aux_sync() const { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    // The height of the part of the panel that takes the pointer: the island, or the open list.
    int takingHeight(xcb_window_t panel) const {
        QRect taking;
        for (const QRect& each : inputShape(panel)) taking |= each;
        return taking.height();
    }

    xcb_keycode_t keycode(xcb_keysym_t symbol) const { return testing::keycodeFor(connection, symbol); }

    void key(xcb_keycode_t code, bool down) {
        xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME,
                            XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

};

TEST_F(PanelWindowX11, hangsFromTheTopCentreAboveOtherWindowsWithoutTakingFocusOrTheirClicks) {
    launch();
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    const QRect frame = geometry(panel);
    EXPECT_EQ(frame.width(), 620);
    EXPECT_EQ(frame.x(), (screen->width_in_pixels - 620) / 2) << "centred";
    EXPECT_EQ(frame.y(), 0) << "hanging from the top edge";

    EXPECT_EQ(appLog().find("click-outside unavailable"), std::string::npos) << "presses elsewhere are heard";

    const std::vector<std::uint32_t> desktop = property(panel, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    EXPECT_EQ(desktop, std::vector<std::uint32_t>{0xFFFFFFFF}) << "on every workspace";
    const std::vector<std::uint32_t> states = property(panel, atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    for (const char* state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR"})
        EXPECT_NE(std::find(states.begin(), states.end(), atom(state)), states.end()) << state;

    // The closed island is the only part that takes clicks; with no session the launch's brief
    // peek at the list leaves it as it is.
    QRect island;
    ASSERT_TRUE(waitFor(
        [&] {
            island = QRect();
            for (const QRect& part : inputShape(panel)) island |= part;
            return !island.isEmpty() && island.width() < frame.width();
        },
        5));
    const QRect pill = island.translated(frame.topLeft());
    EXPECT_EQ(QRectF(pill).center().x(), screen->width_in_pixels / 2.0);
    EXPECT_EQ(pill.top(), 0);
    EXPECT_LT(pill.width(), frame.width());

    // A window opened later still lies below the panel.
    const xcb_window_t other = openTestWindow(QRect(40, 0, 944, 500));
    EXPECT_TRUE(waitFor(
        [&] {
            const std::vector<xcb_window_t> order = stacking();
            const auto panelAt = std::find(order.begin(), order.end(), panel);
            const auto otherAt = std::find(order.begin(), order.end(), other);
            return panelAt != order.end() && otherAt != order.end() && panelAt > otherAt;
        },
        5));
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
    drainEvents();
    ASSERT_EQ(focus(), other);

    // A click beside the island, inside the panel's frame, reaches the window below.
    click(frame.left() + 20, 150);
    EXPECT_TRUE(pressReaches(other, 3));

    // A click on the island is the panel's, and the press gives it the keyboard.
    click(pill.center().x(), pill.center().y());
    EXPECT_FALSE(pressReaches(other, 1));
    EXPECT_TRUE(waitFor([&] { return focus() == panel; }, 3));

    const QImage shot = screenshot(QRect(0, 0, screen->width_in_pixels, frame.bottom() + 40));
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromStdString(artefactFolder() + "/panel-window-closed-island.png"));
    EXPECT_EQ(shot.pixelColor(pill.center()).lightness(), 0) << "the island is drawn black";
    EXPECT_EQ(shot.pixelColor(frame.left() + 20, 150), QColor(Qt::white)) << "nothing drawn beside it";
}

// Another program's window, asking the window manager for the whole screen, on a connection of its
// own: closing the connection ends the program and its window.
class FullscreenProgram {
public:
    FullscreenProgram(const std::string& display, const xcb_screen_t& screen, xcb_atom_t state, xcb_atom_t fullscreen,
                      xcb_atom_t pid)
        : connection(xcb_connect(display.c_str(), nullptr)), window(xcb_generate_id(connection)) {
        const std::uint32_t values[] = {screen.white_pixel};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0, screen.width_in_pixels,
                          screen.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, XCB_CW_BACK_PIXEL,
                          values);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, 1, &fullscreen);
        const auto own = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, pid, XCB_ATOM_CARDINAL, 32, 1, &own);
        xcb_map_window(connection, window);
        xcb_flush(connection);
    }
    ~FullscreenProgram() { xcb_disconnect(connection); }
    FullscreenProgram(const FullscreenProgram&) = delete;
    FullscreenProgram& operator=(const FullscreenProgram&) = delete;

    xcb_connection_t* connection;
    const xcb_window_t window;
};

// The server gives a closed client's window ids to the next client, so a full-screen program
// started after another one ended often gets the same window id: it hides the panel all the same.
TEST_F(PanelWindowX11, aFullScreenWindowHidesThePanelEvenUnderTheIdOfOneThatClosed) {
    runWindowManager();
    if (HasFatalFailure()) return;
    launch();
    const xcb_window_t panel = managedPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    ASSERT_TRUE(waitFor([&] { return !inputShape(panel).empty(); }, 20)) << appLog();
    const xcb_atom_t pid = atom("_NET_WM_PID");
    const auto program = [&] {
        return std::make_unique<FullscreenProgram>(display->name(), *screen, atom("_NET_WM_STATE"),
                                                   atom("_NET_WM_STATE_FULLSCREEN"), pid);
    };
    const auto activeWindow = [&] {
        const std::vector<std::uint32_t> active = property(screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : xcb_window_t{active.front()};
    };

    auto first = program();
    ASSERT_TRUE(waitFor([&] { return activeWindow() == first->window; }, 10)) << "the window manager made it active";
    EXPECT_TRUE(waitFor([&] { return inputShape(panel).empty(); }, 10)) << "hidden under the full-screen window";
    const xcb_window_t closedId = first->window;
    first.reset();
    EXPECT_TRUE(waitFor([&] { return !inputShape(panel).empty(); }, 10)) << "shown again once it closed";

    const auto second = program();
    ASSERT_EQ(second->window, closedId) << "the server handed out the closed window's id again";
    ASSERT_TRUE(waitFor([&] { return activeWindow() == second->window; }, 10));
    EXPECT_TRUE(waitFor([&] { return inputShape(panel).empty(); }, 10)) << "hidden under the new full-screen window";
}

// A full-screen window already in front when the app starts hides the panel from the start.
TEST_F(PanelWindowX11, aFullScreenWindowActiveBeforeTheLaunchHidesThePanel) {
    runWindowManager();
    if (HasFatalFailure()) return;
    const FullscreenProgram program(display->name(), *screen, atom("_NET_WM_STATE"), atom("_NET_WM_STATE_FULLSCREEN"),
                                    atom("_NET_WM_PID"));
    ASSERT_TRUE(waitFor(
        [&] { return property(screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW) == std::vector{program.window}; },
        10))
        << "the window manager made it active";
    launch();
    const xcb_window_t panel = managedPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    EXPECT_TRUE(waitFor([&] { return inputShape(panel).empty(); }, 10)) << "hidden under the full-screen window\n" << appLog();
}

TEST_F(PanelWindowX11, aPressIntoThePanelGivesItTheKeyboardForControlZAndClosingTheListGivesItBack) {
    runWindowManager();
    if (HasFatalFailure()) return;
    // The user's terminal, below where the list opens, holding the keyboard.
    const xcb_window_t terminal = openTestWindow(QRect(100, 560, 800, 180));
    testing::openTheListAfterTheLaunchPeek(*appHome.defaults());
    launch();
    const xcb_window_t panel = managedPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    const std::map<std::string, std::string> bridgeEnvironment = appHome.bridgeEnvironment();
    testing::BridgeRun run(bridgeEnvironment,
                           R"({"hook_event_name":"UserPromptSubmit","session_id":"s-web","cwd":"/home/dev/web","prompt":"go"})");
    EXPECT_TRUE(waitFor([&] { return run.poll(); }, 10));
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, terminal, XCB_CURRENT_TIME);
    drainEvents();
    ASSERT_EQ(focus(), terminal);

    // The pointer on the island opens the list, the user's and no longer the launch peek's.
    const int islandHeight = takingHeight(panel);
    hover(screen->width_in_pixels / 2, 8);
    ASSERT_TRUE(waitFor(
        [&] { return testing::hoverGateDecisions(appLog(), "expanded") > 0 && takingHeight(panel) > islandHeight + 40; }, 20))
        << "the list opened under the pointer\n" << appLog();
    EXPECT_EQ(focus(), terminal) << "a panel that merely shows leaves the keyboard where it is";

    click(screen->width_in_pixels / 2, 8);
    EXPECT_TRUE(waitFor([&] { return focus() == panel; }, 5)) << "the press gave the open panel the keyboard";

    const xcb_keycode_t control = keycode(0xffe3);
    const xcb_keycode_t z = keycode('z');
    ASSERT_NE(control, 0);
    ASSERT_NE(z, 0);
    key(control, true);
    key(z, true);
    key(z, false);
    key(control, false);
    EXPECT_TRUE(waitFor([&] { return appLog().find("arrange-undo-key handled=0 chord=1 panel=1") != std::string::npos; }, 5))
        << "Control-Z reached the open list\n" << appLog();

    // A click elsewhere closes the list, and the keyboard goes back to the terminal.
    click(500, 650);
    EXPECT_TRUE(waitFor([&] { return focus() == terminal; }, 5));
}

TEST_F(PanelWindowX11, aPanelHiddenByRuleStaysMappedAndLetsEveryClickThrough) {
    setting(true, "hideWhenNoSession");
    launch();
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    const QRect frame = geometry(panel);
    const xcb_window_t other = openTestWindow(QRect(40, 0, 944, 500));
    // With no session the first observation of the store hides it; it stays mapped and above.
    EXPECT_TRUE(waitFor([&] { return inputShape(panel).empty(); }, 10)) << appLog();
    const std::vector<xcb_window_t> order = stacking();
    EXPECT_NE(std::find(order.begin(), order.end(), panel), order.end()) << "still ordered in";
    drainEvents();

    click(frame.center().x(), 10);
    EXPECT_TRUE(pressReaches(other, 3)) << "the click where the island was reaches the window below";

    const QImage shot = screenshot(QRect(0, 0, screen->width_in_pixels, frame.bottom() + 40));
    shot.save(QString::fromStdString(artefactFolder() + "/panel-window-hidden-by-rule.png"));
    EXPECT_EQ(shot.pixelColor(frame.center().x(), 10), QColor(Qt::white)) << "nothing drawn while hidden";
}

TEST_F(PanelWindowX11, threeHookEventsMakeThreeCardsInTheirFoldersGroupsOfTheOpenList) {
    launch();
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    // The events may land during the launch's peek at the list or after it: the pointer rests on
    // the island, so the list is open either way.
    const std::map<std::string, std::string> bridgeEnvironment = appHome.bridgeEnvironment();
    std::vector<std::unique_ptr<testing::BridgeRun>> runs;
    for (const auto& [session, project] : std::vector<std::pair<std::string, std::string>>{
             {"s-api-1", "api"}, {"s-api-2", "api"}, {"s-web-1", "web"}}) {
        const std::string payload = R"({"hook_event_name":"UserPromptSubmit","session_id":")" + session +
                                    R"(","cwd":"/home/dev/)" + project + R"(","prompt":"go"})";
        // Each agent runs in a zellij session named after its project, which is its group.
        std::map<std::string, std::string> inZellij = bridgeEnvironment;
        inZellij["ZELLIJ"] = "0";
        inZellij["ZELLIJ_PANE_ID"] = std::to_string(runs.size());
        inZellij["ZELLIJ_SESSION_NAME"] = project;
        runs.push_back(std::make_unique<testing::BridgeRun>(inZellij, payload));
    }
    for (const auto& run : runs) EXPECT_TRUE(waitFor([&] { return run->poll(); }, 10));

    const QColor face(0x1F, 0x22, 0x29);
    QImage shot;
    std::vector<std::pair<int, int>> cards;
    const bool shown = waitFor(
        [&] {
            const QRect frame = geometry(panel);
            hover(frame.center().x(), 8);
            shot = screenshot(frame);
            // A column of bare face, left of the rail where each card's done ring stands.
            cards = shot.isNull() ? std::vector<std::pair<int, int>>{} : cardRuns(shot, frame.width() - 100, face);
            // A card's face is drawn before its row fades in: wait for what each card says too.
            return cards.size() == 3 && std::all_of(cards.begin(), cards.end(), [&](const auto& card) {
                       return greenPixels(shot, {card.first, card.first + 30}, shot.width() / 2) >= 20;
                   });
        },
        30);
    shot.save(QString::fromStdString(artefactFolder() + "/panel-window-open-list.png"));
    ASSERT_TRUE(shown) << "cards seen: " << cards.size() << "\n" << appLog();
    // api's two cards stand 6 points apart; web's header separates the third.
    const int withinGroup = cards[1].first - cards[0].second;
    const int acrossGroups = cards[2].first - cards[1].second;
    EXPECT_LE(withinGroup, 10);
    EXPECT_GE(acrossGroups, withinGroup + 25);
    // Each is the session card itself: its status dot and state word in the working colour.
    for (const auto& card : cards) {
        EXPECT_GE(greenPixels(shot, {card.first, card.first + 30}, shot.width() / 2), 20)
            << "card at " << card.first;
    }
}

// A left click on a card control in the open list: the list row's drag handler lies over the
// card, and the control must still get the press.
TEST_F(PanelWindowX11, aClickOnACardsDoneTickInTheOpenListMarksItDone) {
    testing::openTheListAfterTheLaunchPeek(*appHome.defaults());
    launch();
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    const std::map<std::string, std::string> bridgeEnvironment = appHome.bridgeEnvironment();
    testing::BridgeRun run(bridgeEnvironment,
                           R"({"hook_event_name":"UserPromptSubmit","session_id":"s-web","cwd":"/home/dev/web","prompt":"go"})");
    EXPECT_TRUE(waitFor([&] { return run.poll(); }, 10));

    const QColor face(0x1F, 0x22, 0x29);
    QRect frame;
    QPoint tick;
    const auto tickGreen = [&] {
        const QImage shot = screenshot(frame);
        const QImage seat = shot.isNull() ? QImage() : shot.copy(QRect(tick - frame.topLeft() - QPoint(10, 10), QSize(20, 20)));
        return seat.isNull() ? 0 : greenPixels(seat, {0, seat.height()}, seat.width());
    };
    // The pointer rests on the island, then on the card's done ring, so the list stays open: the
    // user's list, which the launch peek no longer folds.
    const bool shown = waitFor(
        [&] {
            frame = geometry(panel);
            hover(frame.center().x(), 8);
            if (testing::hoverGateDecisions(appLog(), "expanded") == 0) return false;
            const QImage shot = screenshot(frame);
            const std::vector<std::pair<int, int>> cards =
                shot.isNull() ? std::vector<std::pair<int, int>>{} : cardRuns(shot, frame.width() - 100, face);
            // The face shows before its row has faded in: the ring is aimed at once the working dot and word show.
            if (cards.size() != 1 || greenPixels(shot, {cards.front().first, cards.front().first + 30}, shot.width() / 2) < 20) {
                return false;
            }
            tick = frame.topLeft() + QPoint(frame.width() - 59, cards.front().first + 16);
            return true;
        },
        30);
    ASSERT_TRUE(shown) << appLog();
    // Under the pointer the ring's seat lights up as a key.
    const auto seat = [&] { return screenshot(QRect(tick - QPoint(10, 10), QSize(20, 20))); };
    const QImage resting = seat();
    hover(tick.x(), tick.y());
    EXPECT_TRUE(waitFor([&] { return seat() != resting; }, 10)) << "the seat shows the pointer on it";
    EXPECT_LT(tickGreen(), 5) << "a working card's ring is grey";
    click(tick.x(), tick.y());
    EXPECT_TRUE(waitFor([&] { return tickGreen() >= 5; }, 5)) << "the tick turns green: the card is marked done\n" << appLog();
    screenshot(frame).save(QString::fromStdString(artefactFolder() + "/panel-window-ticked-card.png"));
}

// The closed island's width: its black run along the top row, outwards from the frame's middle.
int islandWidth(const QImage& shot, const QRect& frame) {
    const int row = 1;
    int left = frame.center().x();
    int right = left;
    while (left > frame.left() && shot.pixelColor(left - 1, row).lightness() == 0) --left;
    while (right < frame.right() && shot.pixelColor(right + 1, row).lightness() == 0) ++right;
    return right - left + 1;
}

TEST_F(PanelWindowX11, aHookEventFromTheBridgeGivesTheClosedIslandItsWings) {
    launch();
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    const QRect frame = geometry(panel);
    openTestWindow(QRect(0, 0, screen->width_in_pixels, 400));
    // The idle island; with no session the launch's brief peek at the list leaves it as it is.
    const QRect area(0, 0, screen->width_in_pixels, frame.bottom() + 1);
    int idle = 0;
    ASSERT_TRUE(waitFor([&] { return (idle = islandWidth(screenshot(area), frame)) > 0; }, 10));
    const int islandHeight = takingHeight(panel);

    testing::BridgeRun bridge(appHome.bridgeEnvironment(),
                              R"({"session_id":"x11-wings","hook_event_name":"UserPromptSubmit","cwd":")" + folder +
                                  R"(","prompt":"draw the wings"})");
    ASSERT_TRUE(bridge.started());
    EXPECT_TRUE(waitFor([&] { return bridge.poll(); }, 10));
    EXPECT_EQ(bridge.exitStatus, 0);

    // A working session widens the closed island by its busy mark and the tool-status room
    // between the wings; a late launch peek may show the list meanwhile, which is no island.
    QImage shot;
    EXPECT_TRUE(waitFor(
        [&] {
            shot = screenshot(area);
            const int width = islandWidth(shot, frame);
            return takingHeight(panel) < islandHeight + 40 && width >= idle + 8 + 0.04 * screen->width_in_pixels - 2 &&
                   width < frame.width() * 3 / 4;
        },
        10))
        << "idle " << idle << ", now " << islandWidth(shot, frame) << "\n" << appLog();
    // Once the width morph has landed, for the person looking at it.
    int width = -1;
    waitFor(
        [&] {
            const int before = width;
            width = islandWidth(shot = screenshot(area), frame);
            return width == before;
        },
        5);
    shot.save(QString::fromStdString(artefactFolder() + "/panel-window-island-wings.png"));
}

// The user's desktop with two xterm windows; the agent's hook runs from a shell in the second.
// A click on the session's card must bring that second window forward (and, inside tmux, the
// agent's pane). Windows are mapped, so these run alone (RUN_SERIAL) and wait generously.
class TerminalJumpX11 : public PanelWindowX11 {
protected:
    void TearDown() override {
        // tmux's server leaves its terminal behind; it goes with the test whatever happened.
        if (std::filesystem::exists(folder + "/tmux.sock")) tmux("kill-server");
        PanelWindowX11::TearDown();
    }
    std::vector<std::uint32_t> clientsOf(pid_t owner) const {
        std::vector<std::uint32_t> found;
        for (std::uint32_t client : property(screen->root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW))
            if (property(client, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL) == std::vector<std::uint32_t>{std::uint32_t(owner)})
                found.push_back(client);
        return found;
    }
    std::optional<std::uint32_t> activeWindow() const {
        const std::vector<std::uint32_t> active = property(screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        if (active.empty()) return std::nullopt;
        return active.front();
    }
    std::unique_ptr<DesktopProgram> xterm(const std::string& title, const std::string& script) {
        return std::make_unique<DesktopProgram>(
            std::vector<std::string>{"/usr/bin/xterm", "-T", title, "-geometry", "60x10+40+420", "-e", "/bin/sh", "-c", script},
            std::map<std::string, std::string>{{"DISPLAY", display->name()},
                                               {"HOME", folder + "/home"},
                                               {"PATH", "/usr/bin:/bin"},
                                               {"TORVEL_SOCKET_PATH", folder + "/hook.sock"}});
    }
    std::string tmux(const std::string& arguments) const {
        std::string output;
        const std::string command = "/usr/bin/tmux -S '" + folder + "/tmux.sock' " + arguments + " 2>/dev/null";
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
            ::pclose(pipe);
        }
        while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
        return output;
    }

    void jumpToTheSecondTerminal(bool insideTmux) {
        ASSERT_EQ(::access("/usr/bin/xterm", X_OK), 0) << "scripts/install-deps installs xterm";
        runWindowManager();
        if (HasFatalFailure()) return;
        launch();
        ASSERT_TRUE(waitFor([&] { return !clientsOf(app->pid()).empty(); }, 30)) << appLog();
        const xcb_window_t panel = clientsOf(app->pid()).front();

        const std::string project = folder + "/home/work/app";
        std::filesystem::create_directories(project);
        {
            std::FILE* payload = std::fopen((folder + "/payload.json").c_str(), "w");
            ASSERT_TRUE(payload);
            std::fputs((R"({"hook_event_name":"UserPromptSubmit","session_id":"s-jump","cwd":")" + project +
                        R"(","prompt":"go"})").c_str(),
                       payload);
            std::fclose(payload);
        }
        const std::string hook = "cd '" + project + "' && " + std::string(TORVEL_BRIDGE_BINARY) +
                                 " --source claude < '" + folder + "/payload.json'; exec sleep 600";
        std::unique_ptr<DesktopProgram> second;
        if (insideTmux) {
            // The hook runs in the session's second window; the client is left on the first.
            second = xterm("second", "exec /usr/bin/tmux -S '" + folder + "/tmux.sock' -f /dev/null new-session -s main " +
                                         "-n first 'exec sleep 600' \\; new-window -n agent \"" + hook +
                                         "\" \\; select-window -t main:0");
        } else {
            second = xterm("second", hook);
        }
        ASSERT_TRUE(waitFor([&] { return !clientsOf(second->pid()).empty(); }, 30)) << "the second xterm mapped";
        const std::uint32_t secondWindow = clientsOf(second->pid()).front();

        // The card is there once the list shows it.
        const QColor face(0x1F, 0x22, 0x29);
        QRect frame;
        std::vector<std::pair<int, int>> cards;
        const auto cardShown = [&] {
            frame = onScreen(panel);
            hover(frame.center().x(), 8);
            const QImage shot = screenshot(frame);
            cards = shot.isNull() ? std::vector<std::pair<int, int>>{} : cardRuns(shot, frame.width() - 100, face);
            return cards.size() == 1;
        };
        ASSERT_TRUE(waitFor(cardShown, 40)) << "cards seen: " << cards.size() << "\n" << appLog();
        if (insideTmux) {
            ASSERT_TRUE(waitFor([&] { return tmux("display-message -p -t main '#{window_index}'") == "0"; }, 20));
        }

        // The first terminal opens last and holds the focus.
        const auto first = xterm("first", "exec sleep 600");
        ASSERT_TRUE(waitFor([&] { return !clientsOf(first->pid()).empty(); }, 30)) << "the first xterm mapped";
        const std::uint32_t firstWindow = clientsOf(first->pid()).front();
        ASSERT_TRUE(waitFor([&] { return activeWindow() == firstWindow; }, 20)) << "the first xterm is active";

        ASSERT_TRUE(waitFor(cardShown, 30)) << appLog();
        click(frame.center().x(), frame.top() + (cards.front().first + cards.front().second) / 2);
        EXPECT_TRUE(waitFor([&] { return activeWindow() == secondWindow; }, 20))
            << "the card's terminal came forward\n" << appLog();
        if (insideTmux) {
            EXPECT_TRUE(waitFor([&] { return tmux("display-message -p -t main '#{window_index}'") == "1"; }, 20))
                << "the agent's window is selected";
        }
        screenshot(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels))
            .save(QString::fromStdString(artefactFolder() + (insideTmux ? "/jump-tmux-pane.png" : "/jump-xterm.png")));
    }
};

TEST_F(TerminalJumpX11, aCardClickBringsTheTerminalWindowOfItsSessionForward) { jumpToTheSecondTerminal(false); }

TEST_F(TerminalJumpX11, aCardClickInsideTmuxSelectsTheAgentsPaneAndItsTerminal) { jumpToTheSecondTerminal(true); }

} // namespace
} // namespace torvel

#endif
