#include "Support/AppHome.h"
#include "Support/BridgeRun.h"
#include "Support/WaitFor.h"
#include "Support/X11AppLog.h"
#include "Support/X11AppRun.h"
#include "Support/X11DisplayFixture.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

// A session's first ask, sent through the real bridge to the real app in the first seconds after
// its launch (before, during and after the launch's peek at the list), opens the approval card and
// keeps it open, as a later ask does: watched from outside, in the pixels the panel window shows.
namespace torvel {
namespace {

using testing::waitFor;

class FirstAskX11 : public testing::X11DisplayFixture {
protected:
    // A fresh home; at a second launch the first-run and What's New windows were already seen.
    const testing::AppHome& prepareHome(bool secondLaunch) {
        homes.push_back(std::make_unique<testing::AppHome>("torvel-first-ask"));
        if (secondLaunch) homes.back()->markFirstRunSeen();
        return *homes.back();
    }

    std::vector<std::unique_ptr<testing::AppHome>> homes;
};

// The approval card's warm plate spread across the panel; the closed island is black and the rest
// of the window clear.
bool showsApprovalCard(const QImage& shot) {
    const QColor face = QColor::fromRgbF(TorvelTheme::plateFill.red, TorvelTheme::plateFill.green, TorvelTheme::plateFill.blue);
    int covered = 0;
    for (int y = 0; y < std::min(shot.height(), 200); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            covered += std::abs(pixel.red() - face.red()) <= 8 && std::abs(pixel.green() - face.green()) <= 8 &&
                       std::abs(pixel.blue() - face.blue()) <= 8;
        }
    }
    return covered > 10000;
}

TEST_F(FirstAskX11, aFirstAskInTheFirstSecondsAfterLaunchOpensItsCardAndItStaysOpen) {
    const std::string payload =
        R"({"hook_event_name":"PermissionRequest","session_id":"s-first","cwd":"/home/dev/shop","tool_name":"Bash",)"
        R"("tool_input":{"command":"make release","description":"Package a release"}})";
    for (const bool secondLaunch : {false, true}) {
        for (const double delay : {0.5, 1.0, 2.0, 3.0}) {
            SCOPED_TRACE((secondLaunch ? "second launch, ask " : "first launch, ask ") + std::to_string(delay) +
                         " s after the socket listens");
            const testing::AppHome& home = prepareHome(secondLaunch);
            ASSERT_FALSE(home.path().empty());
            const std::unique_ptr<testing::X11AppRun> app = home.launch(*display);
            ASSERT_TRUE(waitFor([&] { return testing::hookServerListens(home.log()); }, 20)) << home.log();
            const auto socketAppeared = std::chrono::steady_clock::now();
            std::this_thread::sleep_until(socketAppeared + std::chrono::duration<double>(delay));
            testing::BridgeRun bridge(home.bridgeEnvironment(), payload);
            ASSERT_TRUE(bridge.started());
            QImage shot;
            // The panel window may come up after the socket, and may be made anew as the launch
            // settles: it is looked for at every look.
            const auto cardShows = [&] {
                const std::optional<xcb_window_t> panel = dockWindow(app->pid());
                return panel && showsApprovalCard(shot = windowPixels(*panel));
            };
            ASSERT_TRUE(waitFor([&] { return dockWindow(app->pid()).has_value(); }, 20)) << home.log();
            // How fast it opens is the machine's; that it opens, and stays open past the launch's
            // own peek at the list, is the app's.
            const bool opened = waitFor(cardShows, 10);
            shot.save(QString::fromStdString(artefactFolder() + "/first-ask-" + (secondLaunch ? "second-" : "first-") +
                                             std::to_string(int(delay * 1000)) + "ms.png"));
            EXPECT_TRUE(opened) << home.log();
            // The card stays open once the launch's own peek at the list would have folded.
            std::this_thread::sleep_for(std::chrono::milliseconds(2200));
            EXPECT_TRUE(waitFor(cardShows, 0.2));
        }
    }
}

} // namespace
} // namespace torvel

#endif
