#pragma once

#include "Support/AppHome.h"
#include "Support/DesktopProgram.h"
#include "Support/QmlWarningGate.h"
#include "Support/WaitFor.h"
#include "Support/X11AppRun.h"
#include "Support/X11DisplayFixture.h"
#include "Support/X11WindowManagerReady.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QString>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#if defined(TORVEL_APP_BINARY)

namespace torvel::testing {

// The real app on a private X display, in a temporary home, watched and driven from outside
// through the X server.
class X11PanelAppFixture : public X11DisplayFixture {
protected:
    // `name` tells one test's temporary home from another's.
    explicit X11PanelAppFixture(std::string_view name = "torvel-panel-x11") : appHome(name) {}

    void SetUp() override {
        X11DisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override {
        app.reset();
        // The app's views are held to the view tests' rule: no warning of the QML engine.
        std::istringstream lines(appLog());
        for (std::string line; std::getline(lines, line);) {
            if (isQmlWarning(nullptr, QString::fromStdString(line))) ADD_FAILURE() << "the app printed: " << line;
        }
        windowManager.reset();
        X11DisplayFixture::TearDown();
    }

    // openbox on the display, claiming it, for the rest of the test.
    void runWindowManager() {
        ASSERT_EQ(::access("/usr/bin/openbox", X_OK), 0) << "scripts/install-deps installs openbox";
        windowManager = std::make_unique<DesktopProgram>(std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"},
                                                         std::map<std::string, std::string>{{"DISPLAY", display->name()}, {"PATH", "/usr/bin:/bin"}});
        ASSERT_TRUE(windowManagerFramesNewWindows(connection, *screen, 20)) << "the window manager came up";
    }

    // The window manager frames its clients: the panel is found in its client list.
    xcb_window_t managedPanel() {
        const xcb_atom_t pid = atom("_NET_WM_PID");
        xcb_window_t panel = XCB_WINDOW_NONE;
        EXPECT_TRUE(waitFor(
            [&] {
                for (std::uint32_t client : property(screen->root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
                    if (property(client, pid, XCB_ATOM_CARDINAL) == std::vector<std::uint32_t>{std::uint32_t(app->pid())})
                        panel = client;
                }
                return panel != XCB_WINDOW_NONE;
            },
            20))
            << appLog();
        return panel;
    }

    std::string defaultsPath() const { return appHome.defaultsPath(); }

    // Settings written where the app reads them, before it starts.
    void setting(bool value, std::string_view key) { appHome.defaults()->set(value, key); }

    // The app as a returning user starts it; `adding` joins (or replaces entries of) its environment.
    void launch(const std::map<std::string, std::string>& adding = {}) {
        appHome.markFirstRunSeen();
        launchAsFound(adding);
    }

    // The app in its home as it stands: a fresh one opens the first-run window. An app still
    // running ends first.
    void launchAsFound(const std::map<std::string, std::string>& adding = {}) {
        app.reset();
        app = appHome.launch(*display, adding);
    }

    std::string appLog() const { return appHome.log(); }

    std::optional<xcb_window_t> panelWindow() const { return dockWindow(app->pid()); }

    xcb_window_t waitForPanel() {
        std::optional<xcb_window_t> panel;
        EXPECT_TRUE(waitFor([&] { return (panel = panelWindow()).has_value(); }, 20)) << appLog();
        return panel.value_or(XCB_WINDOW_NONE);
    }

    AppHome appHome;
    std::string folder = appHome.path();
    std::unique_ptr<X11AppRun> app;
    std::unique_ptr<DesktopProgram> windowManager;
};

} // namespace torvel::testing

#endif
