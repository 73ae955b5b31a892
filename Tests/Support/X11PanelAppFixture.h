#pragma once

#include "Support/AppHome.h"
#include "Support/WaitFor.h"
#include "Support/X11AppRun.h"
#include "Support/X11DisplayFixture.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
        X11DisplayFixture::TearDown();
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
};

} // namespace torvel::testing

#endif
