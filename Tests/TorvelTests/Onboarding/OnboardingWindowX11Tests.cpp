#include "Support/WaitFor.h"
#include "Support/X11AppLog.h"
#include "Support/X11PanelAppFixture.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <gtest/gtest.h>

#include <QRect>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#if defined(TORVEL_APP_BINARY)

// The real app's first launch on a private X display, in a home folder of its own: the first-run
// window comes up once, answers Return, and never again.
namespace torvel {
namespace {

using testing::waitFor;

class OnboardingWindowX11 : public testing::X11PanelAppFixture {
protected:
    OnboardingWindowX11() : X11PanelAppFixture("torvel-onboarding-x11") {}

    void SetUp() override {
        X11PanelAppFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* agent : {"/.claude", "/.codex"}) std::filesystem::create_directories(appHome.home() + agent);
    }

    // How many launches have installed the hooks (or failed to), from the log every launch adds to.
    int hookInstallations() const {
        const std::string log = appLog();
        return testing::timesLogged(log, "Hooks installed") + testing::timesLogged(log, "Failed to install hooks");
    }

    // With no window manager the keyboard may follow the pointer: it rests low in the window, clear
    // of the panel that hangs from the same top edge.
    void pressReturnOver(xcb_window_t window) {
        const QRect frame = geometry(window);
        ASSERT_FALSE(frame.isNull());
        hover(frame.x() + frame.width() / 2, frame.y() + frame.height() - 16);
        pressKey(0xff0d);  // Return
    }
};

TEST_F(OnboardingWindowX11, theFirstLaunchShowsConnectedAgentsOnceAndReturnClosesIt) {
    const auto launched = std::chrono::steady_clock::now();
    launchAsFound();
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(waitFor([&] { return (window = windowTitled("Connected agents")).has_value(); }, 60)) << appLog();
    const double windowCame = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();

    const std::shared_ptr<UserDefaults> stored = appHome.defaults();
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

    // The first-run window would come after the hooks are installed, as long after the launch as
    // it came the first time on this machine.
    const int installs = hookInstallations();
    launchAsFound();
    ASSERT_TRUE(waitFor([&] { return !windowsOf(app->pid()).empty() && hookInstallations() > installs; }, 60)) << appLog();
    EXPECT_FALSE(waitFor([&] { return windowTitled("Connected agents").has_value(); }, std::max(5.0, windowCame)))
        << appLog();
}

} // namespace
} // namespace torvel

#endif
