#include "Support/BridgeRun.h"
#include "Support/FileText.h"
#include "Support/WaitFor.h"
#include "Support/X11AppLog.h"
#include "Support/X11PanelAppFixture.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

// The creatures seen from outside: the real app on a display of its own, sessions sent by the real
// bridge, the seats it keeps in its settings and the pixels of its closed island.
namespace torvel {
namespace {

using testing::fileText;
using testing::waitFor;

class CreatureSeatsX11 : public testing::X11PanelAppFixture {
protected:
    CreatureSeatsX11() : X11PanelAppFixture("torvel-creature-seats") {}

    void SetUp() override {
        X11PanelAppFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(folder + "/app/.claude/worktrees/fix-1");
    }

    // A session starts working in `cwd`; this test's process stands for its agent.
    void startSession(const std::string& id, const std::string& cwd) {
        const JSON payload{{"hook_event_name", "UserPromptSubmit"}, {"session_id", id}, {"cwd", cwd}, {"prompt", "go"}};
        bridges.push_back(std::make_unique<testing::BridgeRun>(appHome.bridgeEnvironment(), payload.dump()));
    }

    std::optional<JSON> stored(std::string_view key) const {
        const auto bytes = appHome.defaults()->dataForKey(key);
        if (!bytes) return std::nullopt;
        return JSONReading::parse(asStringView(*bytes));
    }

    // Everything on the display: without a compositor the root holds the panel's pixels.
    QImage screenPixels() const { return screenshot(QRect(0, 0, screen->width_in_pixels, 80)); }

    // The top of the screen once it shows the closed island alone: the panel takes the pointer
    // over the island only, and nothing of the list is drawn below it (without a window manager or
    // a desktop the root is black there). The launch peek may open the list and fold it again.
    std::optional<QImage> closedIsland() const {
        const std::optional<xcb_window_t> panel = panelWindow();
        if (!panel) return std::nullopt;
        QRect taking;
        for (const QRect& each : inputShape(*panel)) taking |= each;
        if (taking.isEmpty() || taking.height() > 40) return std::nullopt;
        QImage shot = screenPixels();
        for (int y = 40; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) != 0) return std::nullopt;
        return shot;
    }

    std::vector<std::unique_ptr<testing::BridgeRun>> bridges;
};

TEST_F(CreatureSeatsX11, aProjectsSessionsShareItsCreatureAndTheIslandDrawsIt) {
    launch();
    ASSERT_TRUE(waitFor([&] { return testing::hookServerListens(appLog()); }, 20)) << appLog();
    startSession("s1", folder + "/app/.claude/worktrees/fix-1");
    startSession("s2", folder + "/app/");

    const std::string project = folder + "/app";
    EXPECT_TRUE(waitFor([&] { return stored("creatureProjectAssignments") == JSON{{project, "helion-coronatus"}}; }, 20)) << appLog();
    // Written right after the seat, each in a write of its own.
    EXPECT_TRUE(waitFor([&] { return stored("creatureProjectRecency.celestial") == JSON{"helion-coronatus"}; }, 10));
    EXPECT_TRUE(waitFor([&] { return stored("creatureRecentProjects") == JSON{project}; }, 10));

    // The closed island's wing draws the displayed session's creature, the gold of its body among it.
    const QColor gold(0xFF, 0xB7, 0x33);
    QImage shot;
    const auto showsGold = [&] {
        const std::optional<QImage> closed = closedIsland();
        if (!closed) return false;
        shot = *closed;
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) count += shot.pixelColor(x, y).rgb() == gold.rgb();
        return count >= 6;
    };
    EXPECT_TRUE(waitFor(showsGold, 20)) << appLog();
    shot.save(QString::fromStdString(artefactFolder() + "/creature-seats-island.png"));
}

// How many pixels of the closed island hold the colour, within `tolerance` in each channel: a small
// creature's cells do not all land on whole pixels.
int pixelsOf(const QImage& shot, const QColor& colour, int tolerance = 0) {
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) <= tolerance && std::abs(pixel.green() - colour.green()) <= tolerance &&
                     std::abs(pixel.blue() - colour.blue()) <= tolerance;
        }
    }
    return count;
}

TEST_F(CreatureSeatsX11, theIslandKeepsItsChosenMascotWhileSessionsWorkWhenAskedToAlways) {
    const auto defaults = appHome.defaults();
    defaults->set("always", "islandMascotMode");
    defaults->set("zovuv-starlight", "creatureIdleSpecies");
    launch();
    ASSERT_TRUE(waitFor([&] { return testing::hookServerListens(appLog()); }, 20)) << appLog();
    startSession("s1", folder + "/app");

    // The starlight rabbit's blue, and still once the session works, never the session's gold.
    const QColor starlight(0x6B, 0x70, 0xFF);
    EXPECT_TRUE(waitFor([&] { return pixelsOf(screenPixels(), starlight, 14) >= 4; }, 20)) << appLog();
    // The bridge is done once the app has the event; the closed island then names the working
    // session beside its creature, in grey words.
    ASSERT_TRUE(waitFor([&] { return bridges.back()->poll(); }, 10)) << appLog();
    const auto words = [](const QImage& shot) {
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                count += pixel.lightness() > 120 && pixel.hsvSaturation() < 40;
            }
        return count;
    };
    QImage shot;
    ASSERT_TRUE(waitFor(
        [&] {
            const std::optional<QImage> closed = closedIsland();
            return closed && words(shot = *closed) >= 40;
        },
        20))
        << "the closed island shows the working session\n" << appLog();
    // The rabbit types, so its blue comes and goes a little between frames: several looks at the
    // closed island, each of them without gold.
    int gold = 0;
    int looks = 0;
    int blue = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            const std::optional<QImage> closed = closedIsland();
            if (!closed) return false;
            shot = *closed;
            ++looks;
            gold += pixelsOf(shot, QColor(0xFF, 0xB7, 0x33), 14);
            blue += pixelsOf(shot, starlight, 14) >= 4;
            return looks >= 10 && blue > 0;
        },
        20))
        << looks << " looks, " << blue << " with the starlight rabbit";
    shot.save(QString::fromStdString(artefactFolder() + "/creature-seats-island-always.png"));
    EXPECT_EQ(gold, 0);
}

TEST_F(CreatureSeatsX11, thirteenProjectsOnScreenLeaveTheSettingsStillOnceSettled) {
    appHome.defaults()->set(20, "maxVisibleSessions");
    launch();
    ASSERT_TRUE(waitFor([&] { return testing::hookServerListens(appLog()); }, 20)) << appLog();
    for (int i = 0; i < 13; ++i) {
        const std::string project = folder + "/project-" + std::to_string(i);
        std::filesystem::create_directories(project);
        startSession("p" + std::to_string(i), project);
    }
    // The list opens under the pointer, once every session is in, and draws every card's creature.
    ASSERT_TRUE(waitFor([&] { return appLog().find("Hooks installed") != std::string::npos || appLog().find("Failed to install") != std::string::npos; }, 30));
    ASSERT_TRUE(waitFor(
        [&] {
            bool all = true;
            for (const auto& bridge : bridges) all = bridge->poll() && all;
            return all;
        },
        30))
        << "the bridges handed their events over";
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);
    // The pointer moves a little on the island till the list opens under it.
    int nudge = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            ++nudge;
            xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0,
                             static_cast<std::int16_t>(screen->width_in_pixels / 2 + nudge % 2), static_cast<std::int16_t>(12 + nudge % 2 * 2));
            xcb_flush(connection);
            QRect taking;
            for (const QRect& each : inputShape(panel)) taking |= each;
            return taking.height() > 100;
        },
        30))
        << "the list opened under the pointer\n" << appLog();
    EXPECT_TRUE(waitFor([&] { return stored("creatureRecentProjects").value_or(JSON::array()).size() == 12; }, 30)) << appLog();

    // Settled: two looks a few seconds apart see the same file.
    const auto settled = [&] {
        const std::string before = fileText(defaultsPath());
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return before == fileText(defaultsPath());
    };
    EXPECT_TRUE(waitFor(settled, 30)) << "the settings file keeps changing";
    EXPECT_TRUE(settled());
}

} // namespace
} // namespace torvel

#endif
