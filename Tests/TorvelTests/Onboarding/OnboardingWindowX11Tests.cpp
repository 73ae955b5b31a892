#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Support/X11AppRun.h"
#include "Support/XvfbDisplay.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(TORVEL_APP_BINARY)

// The real app's first launch on a private X display, in a home folder of its own: the first-run
// window comes up once, answers Return, and never again.
namespace torvel {
namespace {

using testing::waitFor;

class OnboardingWindowX11 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason;
        std::string failure;
        display = testing::XvfbDisplay::start(skipReason, failure);
        if (!display && !skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(display) << failure;
        for (const char* sub : {"home/.claude", "home/.codex", "config/torvel", "runtime"}) {
            std::filesystem::create_directories(folder + "/" + sub);
        }
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        connection = xcb_connect(display->name().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }

    void TearDown() override {
        app.reset();
        if (connection) xcb_disconnect(connection);
    }

    void launch() {
        app.reset();
        app = std::make_unique<testing::X11AppRun>(
            TORVEL_APP_BINARY,
            std::map<std::string, std::string>{
                {"DISPLAY", display->name()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"HOME", folder + "/home"},
                {"XDG_CONFIG_HOME", folder + "/config"},
                {"XDG_RUNTIME_DIR", folder + "/runtime"},
                {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                {"PATH", "/usr/bin:/bin"},
            },
            folder + "/app.log");
    }

    std::string appLog() const {
        std::string text;
        if (FILE* file = std::fopen((folder + "/app.log").c_str(), "r")) {
            char buffer[4096];
            while (std::size_t read = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, read);
            std::fclose(file);
        }
        return text;
    }

    std::shared_ptr<UserDefaults> settings() const {
        return UserDefaults::atFilePath(folder + "/config/torvel/es.mirelund.skerrow.json");
    }

    xcb_atom_t atom(const char* name) const { return testing::internAtom(connection, name); }

    std::string text(xcb_window_t window, xcb_atom_t name) const {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        std::string value;
        if (reply && reply->format == 8) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return value;
    }

    // The mapped top-level window with that title, if any.
    std::optional<xcb_window_t> windowTitled(const std::string& title) const {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        std::optional<xcb_window_t> found;
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const xcb_atom_t netName = atom("_NET_WM_NAME");
        for (int index = 0; index < xcb_query_tree_children_length(tree) && !found; ++index) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[index]), nullptr);
            const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (mapped && text(children[index], netName) == title) found = children[index];
        }
        std::free(tree);
        return found;
    }

    bool hasMappedWindow(pid_t pid) const {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        bool found = false;
        for (int index = 0; index < xcb_query_tree_children_length(tree) && !found; ++index) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, children[index], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            found = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4 &&
                    *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == static_cast<std::uint32_t>(pid);
            std::free(reply);
        }
        std::free(tree);
        return found;
    }


    // With no window manager the keyboard may follow the pointer: it rests low in the window, clear
    // of the panel that hangs from the same top edge.
    void pressReturnOver(xcb_window_t window) {
        xcb_get_geometry_reply_t* frame = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        ASSERT_TRUE(frame);
        const auto x = static_cast<std::int16_t>(frame->x + frame->width / 2);
        const auto y = static_cast<std::int16_t>(frame->y + frame->height - 16);
        std::free(frame);
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, x, y, 0);
        const xcb_keycode_t code = testing::keycodeFor(connection, 0xff0d);  // Return
        ASSERT_NE(code, 0);
        xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    std::unique_ptr<testing::XvfbDisplay> display;
    torvel::testing::TemporaryFolder temporary{"torvel-onboarding-x11"};
    std::string folder = temporary.path();
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    std::unique_ptr<testing::X11AppRun> app;
};

TEST_F(OnboardingWindowX11, theFirstLaunchShowsConnectedAgentsOnceAndReturnClosesIt) {
    launch();
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(waitFor([&] { return (window = windowTitled("Connected agents")).has_value(); }, 60)) << appLog();

    const std::shared_ptr<UserDefaults> stored = settings();
    EXPECT_TRUE(stored->boolForKey("onboarding_v11_seen"));
    EXPECT_EQ(stored->stringForKey("whats_new_settled_version"), std::optional<std::string>("0.1.0"))
        << "a first install settles its version without a What's New window";

    // Return reaches the window once it holds the keyboard; a press before that is lost, so press again.
    EXPECT_TRUE(waitFor(
        [&] {
            pressReturnOver(*window);
            return waitFor([&] { return !windowTitled("Connected agents"); }, 2);
        },
        30))
        << appLog();

    launch();
    // The second launch is up once its panel hangs on the display; the hook installation that the
    // first-run window waits for takes a moment more in an empty home.
    ASSERT_TRUE(waitFor([&] { return hasMappedWindow(app->pid()); }, 60)) << appLog();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_FALSE(windowTitled("Connected agents")) << appLog();
}

} // namespace
} // namespace torvel

#endif
