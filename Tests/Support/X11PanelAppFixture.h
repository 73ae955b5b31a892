#pragma once

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Support/X11AppRun.h"
#include "Support/XvfbDisplay.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(TORVEL_APP_BINARY)

namespace torvel::testing {

template <typename Reply>
struct Freed {
    Reply* reply;
    explicit Freed(Reply* reply) : reply(reply) {}
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// The real app on a private X display, in a temporary home, watched and driven from outside
// through the X server as the user's other windows and pointer would meet it. The test process's
// own Qt stays offscreen.
class X11PanelAppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason;
        std::string failure;
        display = XvfbDisplay::start(skipReason, failure);
        if (!display && !skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(display) << failure;
        ASSERT_FALSE(folder.empty());
        for (const char* sub : {"home", "config/torvel", "runtime"}) std::filesystem::create_directories(folder + "/" + sub);
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        connection = xcb_connect(display->name().c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    }

    void TearDown() override {
        app.reset();
        if (connection) xcb_disconnect(connection);
    }

    std::string defaultsPath() const { return folder + "/config/torvel/es.mirelund.skerrow.json"; }

    // Settings written where the app reads them, before it starts.
    void setting(bool value, std::string_view key) { UserDefaults::atFilePath(defaultsPath())->set(value, key); }

    // `adding` joins (or replaces entries of) the app's environment.
    void launch(const std::map<std::string, std::string>& adding = {}) {
        // A fresh home would open the first-run or What's New window over the panel and take its clicks.
        setting(true, OnboardingPresentationStore::key);
        UserDefaults::atFilePath(defaultsPath())->set(UserDefaults::Value(AppVersion::current()), WhatsNewMarkerStore::key);
        std::map<std::string, std::string> environment{
            {"DISPLAY", display->name()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"HOME", folder + "/home"},
            {"XDG_CONFIG_HOME", folder + "/config"},
            {"XDG_RUNTIME_DIR", folder + "/runtime"},
            {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
            {"TORVEL_LOG_STDERR", "1"},
            {"PATH", "/usr/bin:/bin"},
        };
        for (const auto& [name, value] : adding) environment[name] = value;
        app = std::make_unique<X11AppRun>(TORVEL_APP_BINARY, environment, folder + "/app.log");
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

    xcb_atom_t atom(const char* name) const { return internAtom(connection, name); }

    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        const Freed reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 64), nullptr));
        if (!reply || reply->format != 32) return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
        return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.reply) / 4);
    }

    // The root's mapped children, bottom to top.
    std::vector<xcb_window_t> stacking() const {
        const Freed tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr));
        std::vector<xcb_window_t> mapped;
        if (!tree) return mapped;
        const xcb_window_t* children = xcb_query_tree_children(tree.reply);
        for (int index = 0; index < xcb_query_tree_children_length(tree.reply); ++index) {
            const Freed attributes(xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[index]), nullptr));
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) mapped.push_back(children[index]);
        }
        return mapped;
    }

    // The app's panel: its mapped dock window.
    std::optional<xcb_window_t> panelWindow() const {
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        const xcb_atom_t pid = atom("_NET_WM_PID");
        for (xcb_window_t window : stacking()) {
            if (property(window, pid, XCB_ATOM_CARDINAL) != std::vector<std::uint32_t>{std::uint32_t(app->pid())})
                continue;
            const std::vector<std::uint32_t> types = property(window, type, XCB_ATOM_ATOM);
            if (!types.empty() && types.front() == dock) return window;
        }
        return std::nullopt;
    }

    xcb_window_t waitForPanel() {
        std::optional<xcb_window_t> panel;
        EXPECT_TRUE(waitFor([&] { return (panel = panelWindow()).has_value(); }, 20)) << appLog();
        return panel.value_or(XCB_WINDOW_NONE);
    }

    QRect geometry(xcb_window_t window) const {
        const Freed reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }

    void hover(int x, int y) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
        xcb_flush(connection);
    }

    // What the screen shows in `area`, as the user sees it.
    QImage screenshot(const QRect& area) const {
        const Freed reply(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), 0xFFFFFFFF),
            nullptr));
        if (!reply || reply->depth != 24) return {};
        const QImage view(xcb_get_image_data(reply.reply), area.width(), area.height(), area.width() * 4,
                          QImage::Format_RGB32);
        return view.copy();
    }

    static std::string artefactFolder() {
        // The app binary sits in <build>/Sources/Torvel.
        const std::filesystem::path build = std::filesystem::path(TORVEL_APP_BINARY).parent_path().parent_path().parent_path();
        const std::filesystem::path folder = build / "Testing" / "artefacts";
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    std::unique_ptr<XvfbDisplay> display;
    TemporaryFolder temporary{"torvel-panel-x11"};
    std::string folder = temporary.path();
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    std::unique_ptr<X11AppRun> app;
};

} // namespace torvel::testing

#endif
