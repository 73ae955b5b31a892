#include "Support/AppHome.h"
#include "Support/BridgeRun.h"
#include "Support/WaitFor.h"
#include "Support/X11AppLog.h"
#include "Support/X11DisplayFixture.h"
#include "Support/X11LaunchPeek.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

// A creature's decorations (the sleeping "z", the waiting halo) stand on their creature, in the
// default drawing as with OpenGL: the real app on a display of its own, a sleeping creature on the
// closed island, then a waiting one on the open panel, both read off the screen.
namespace torvel {
namespace {

using testing::waitFor;

class CreatureDecorationsX11 : public testing::X11DisplayFixture {
protected:
    // What the screen showed where no decoration belongs.
    struct Strays {
        int besideTheIsland = 0;  // bright pixels left and right of the closed island
        int atTheCorner = 0;      // reddish pixels in the open panel's top-left corner, above its plate
    };

    void SetUp() override {
        X11DisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        claimCompositorSelection();
    }

    // Where a compositor runs the app leaves its window whole rather than cut to its island, so
    // whatever the window draws anywhere reaches the screen.
    void claimCompositorSelection() {
        const xcb_window_t owner = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection, owner, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(connection);
    }

    static int count(const QImage& shot, const QRect& area, const std::function<bool(const QColor&)>& stray) {
        int found = 0;
        const QRect inside = area.intersected(shot.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) found += stray(shot.pixelColor(x, y));
        }
        return found;
    }

    // The approval card's warm plate in a look at the panel: how many of its pixels show.
    static int platePixels(const QImage& shot) {
        const QColor plate =
            QColor::fromRgbF(TorvelTheme::plateFill.red, TorvelTheme::plateFill.green, TorvelTheme::plateFill.blue);
        return count(shot, shot.rect(), [&](const QColor& pixel) {
            return std::abs(pixel.red() - plate.red()) <= 8 && std::abs(pixel.green() - plate.green()) <= 8 &&
                   std::abs(pixel.blue() - plate.blue()) <= 8;
        });
    }

    Strays read(const char* drawing, const std::map<std::string, std::string>& environment) {
        Strays strays;
        testing::AppHome home(std::string("torvel-creature-decorations-") + drawing);
        home.markFirstRunSeen();
        testing::openTheListAfterTheLaunchPeek(*home.defaults());
        xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0, static_cast<std::int16_t>(screen->width_in_pixels / 2), 600);
        xcb_flush(connection);
        const std::unique_ptr<testing::X11AppRun> app = home.launch(*display, environment);
        std::optional<xcb_window_t> panel;
        EXPECT_TRUE(waitFor([&] { return (panel = dockWindow(app->pid())).has_value(); }, 20)) << home.log();
        if (!panel) return strays;
        EXPECT_TRUE(waitFor([&] { return testing::hookServerListens(home.log()); }, 20)) << home.log();

        // A session that finished: the closed island shows its creature asleep, the "z" rising.
        std::vector<std::unique_ptr<testing::BridgeRun>> bridges;
        const auto send = [&](const std::string& payload) {
            bridges.push_back(std::make_unique<testing::BridgeRun>(home.bridgeEnvironment(), payload));
        };
        send(R"({"hook_event_name":"UserPromptSubmit","session_id":"sleepy","cwd":"/home/dev/sleepy","prompt":"go"})");
        EXPECT_TRUE(waitFor([&] { return bridges.back()->poll(); }, 10));
        send(R"({"hook_event_name":"Stop","session_id":"sleepy","cwd":"/home/dev/sleepy"})");
        EXPECT_TRUE(waitFor([&] { return bridges.back()->poll(); }, 10));

        // The finished session's card shows for a while, and the launch may peek at the list on
        // timers of its own: the pointer opens the list, the user's once the hover gate opens it
        // after the peek's timer ran, and its leaving folds it for good.
        const QRect frame = geometry(*panel);
        QRect island;
        const auto islandNow = [&] {
            QRect taking;
            for (const QRect& each : inputShape(*panel)) taking |= each;
            return taking;
        };
        const auto warp = [&](int y) {
            xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0, static_cast<std::int16_t>(screen->width_in_pixels / 2),
                             static_cast<std::int16_t>(y));
            xcb_flush(connection);
        };
        // While something else stands open (the card, the peek) the pointer keeps away, and its
        // leaving folds a card it entered; on the closed island it rests till the list opens.
        EXPECT_TRUE(waitFor(
            [&] {
                if (testing::hoverGateDecisions(home.log(), "expanded") > 0) return true;
                const QRect now = islandNow();
                warp(!now.isEmpty() && now.height() < 40 ? 8 : 600);
                return false;
            },
            60))
            << "the list opened under the pointer\n" << home.log();
        const int folds = testing::hoverGateDecisions(home.log(), "collapsed");
        warp(600);
        // The island stands closed once it has widened for the session's wings and the folding
        // list has left the screen, beside it as below it; the glyphs rise and fade, so the island
        // is watched for a few seconds and every phase of the "z" is seen.
        const auto drawn = [](const QColor& pixel) { return (pixel.rgb() & 0xFFFFFF) != 0; };
        EXPECT_TRUE(waitFor(
            [&] {
                island = islandNow();
                if (testing::hoverGateDecisions(home.log(), "collapsed") == folds || island.isEmpty() || island.height() >= 40)
                    return false;
                const QImage shot = screenshot(frame);
                return count(shot, QRect(0, island.bottom() + 12, frame.width(), frame.height()), drawn) == 0 &&
                       count(shot, QRect(0, 0, island.left() - 6, island.bottom() + 12), drawn) == 0 &&
                       count(shot, QRect(island.right() + 7, 0, frame.width(), island.bottom() + 12), drawn) == 0;
            },
            30))
            << "the island closed, nothing drawn beside or below it\n" << home.log();
        QImage closed;
        for (int look = 0; look < 8; ++look) {
            closed = screenshot(QRect(frame.topLeft(), QSize(frame.width(), island.bottom() + 12)));
            const auto bright = [](const QColor& pixel) { return pixel.lightness() > 60; };
            strays.besideTheIsland += count(closed, QRect(0, 0, island.left() - 6, closed.height()), bright) +
                                      count(closed, QRect(island.right() + 7, 0, frame.width(), closed.height()), bright);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        closed.save(QString::fromStdString(artefactFolder() + "/creature-decorations-closed-" + drawing + ".png"));

        // Another session asks: the panel opens on its card, whose creature waits, its halo
        // pulsing behind it.
        send(R"({"hook_event_name":"UserPromptSubmit","session_id":"asker","cwd":"/home/dev/asker","prompt":"go"})");
        EXPECT_TRUE(waitFor([&] { return bridges.back()->poll(); }, 10));
        send(R"({"hook_event_name":"PermissionRequest","session_id":"asker","cwd":"/home/dev/asker","tool_name":"Bash","tool_input":{"command":"make"}})");
        // The panel opens on the ask; once open its plate stays as it is between looks.
        int plate = -1;
        EXPECT_TRUE(waitFor(
            [&] {
                const int before = plate;
                plate = platePixels(screenshot(frame));
                return islandNow().height() > 60 && plate > 10000 && std::abs(plate - before) <= 100;
            },
            20))
            << "the panel opened on the ask\n" << home.log();
        QImage open;
        for (int look = 0; look < 8; ++look) {
            open = screenshot(frame);
            const auto reddish = [](const QColor& pixel) {
                return pixel.red() > 16 && pixel.red() > pixel.green() + 8 && pixel.red() > pixel.blue() + 8;
            };
            strays.atTheCorner += count(open, QRect(0, 0, 70, 24), reddish);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        open.save(QString::fromStdString(artefactFolder() + "/creature-decorations-open-" + drawing + ".png"));
        return strays;
    }
};

TEST_F(CreatureDecorationsX11, aSleepingAndAWaitingCreaturesDecorationsStandOnlyOnThemInBothDrawings) {
    const Strays byDefault = read("software", {});
    if (HasFatalFailure()) return;
    const Strays withOpenGL = read("openGL", {{"QSG_RHI_BACKEND", "opengl"}});
    EXPECT_EQ(withOpenGL.besideTheIsland, 0);
    EXPECT_EQ(withOpenGL.atTheCorner, 0);
    EXPECT_EQ(byDefault.besideTheIsland, withOpenGL.besideTheIsland) << "a \"z\" beside the closed island";
    EXPECT_EQ(byDefault.atTheCorner, withOpenGL.atTheCorner) << "a halo at the open panel's corner";
}

} // namespace
} // namespace torvel

#endif
