#include "Support/BridgeRun.h"
#include "Support/WaitFor.h"
#include "Support/X11AppLog.h"
#include "Support/X11PanelAppFixture.h"
#include "Torvel/Store/Rotation/IslandRotation.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <QRect>

#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

// The frames the real app renders while only time passes, counted from Qt's own render-loop log:
// with reduced motion no creature, caret or sweep moves, so none may be drawn, closed or open.
namespace torvel {
namespace {

using testing::waitFor;

class CreatureFramesX11 : public testing::X11PanelAppFixture {
protected:
    CreatureFramesX11() : X11PanelAppFixture("torvel-creature-frames") {}

    void startSession(const std::string& id, const std::string& cwd) {
        std::filesystem::create_directories(cwd);
        const JSON payload{{"hook_event_name", "UserPromptSubmit"}, {"session_id", id}, {"cwd", cwd}, {"prompt", "go"}};
        bridges.push_back(std::make_unique<testing::BridgeRun>(appHome.bridgeEnvironment(), payload.dump()));
    }

    int framesRendered() const {
        const std::string log = appLog();
        int count = 0;
        for (std::size_t at = log.find("rame rendered"); at != std::string::npos; at = log.find("rame rendered", at + 1)) ++count;
        return count;
    }

    struct Span {
        int frames = 0;
        std::string log;  // what the app logged meanwhile, to say what drew

        // Frames whose dirty list named no item: something asked for a frame that changed nothing.
        int framesDrawingNothing() const {
            static constexpr std::string_view header = "updateDirtyNodes():";
            int count = 0;
            for (std::size_t at = log.find(header); at != std::string::npos; at = log.find(header, at + 1)) {
                const std::size_t next = log.find('\n', at);
                if (next == std::string::npos) break;
                const std::size_t end = log.find('\n', next + 1);
                const std::string_view line(log.data() + next + 1, (end == std::string::npos ? log.size() : end) - next - 1);
                if (line.find("rame rendered") != std::string_view::npos) ++count;
            }
            return count;
        }
    };

    // Frames drawn over `seconds` once two quiet seconds came (or a minute passed without them): on
    // a loaded machine the app's own background results may still be landing a second apart.
    Span framesOverQuietSpan(double seconds) {
        waitFor(
            [&] {
                const int before = framesRendered();
                std::this_thread::sleep_for(std::chrono::seconds(2));
                return framesRendered() == before;
            },
            60);
        const std::size_t start = appLog().size();
        const int before = framesRendered();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        Span span{framesRendered() - before, appLog().substr(start)};
        return span;
    }

    bool bridgesFinished() {
        bool all = true;
        for (const auto& bridge : bridges) all = bridge->poll() && all;
        return all;
    }

    // The height of the part of the panel that takes the pointer: the island, or the open list.
    int takingHeight(xcb_window_t panel) const {
        QRect taking;
        for (const QRect& each : inputShape(panel)) taking |= each;
        return taking.height();
    }

    void warpPointer(int x, int y) {
        xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        xcb_flush(connection);
    }

    std::vector<std::unique_ptr<testing::BridgeRun>> bridges;
};

TEST_F(CreatureFramesX11, underReducedMotionWorkingSessionsDrawNoFrameWhileOnlyTimePasses) {
    warpPointer(screen->width_in_pixels / 2, 600);
    launch({{"TORVEL_REDUCE_MOTION", "1"}, {"QT_LOGGING_RULES", "qt.scenegraph.time.renderloop=true;qt.quick.dirty=true"}});
    ASSERT_TRUE(waitFor([&] { return testing::hookServerListens(appLog()); }, 20)) << appLog();
    for (int i = 0; i < 3; ++i) startSession("frames-" + std::to_string(i), folder + "/project-" + std::to_string(i));
    ASSERT_TRUE(waitFor([&] { return framesRendered() > 0; }, 20)) << "the panel never drew: " << appLog();
    ASSERT_TRUE(waitFor([&] { return bridgesFinished(); }, 30)) << "the bridges handed their events over";
    const xcb_window_t panel = waitForPanel();
    ASSERT_NE(panel, XCB_WINDOW_NONE);

    // The island's rotation turns to another session every 5 s, and a per-minute age label may
    // turn too: a frame each. A fade or a ticking creature would draw dozens.
    const double span = 2.2 * IslandRotation::intervalMilliseconds / 1000.0;
    const int turns = 3;
    const Span closed = framesOverQuietSpan(span);
    EXPECT_LE(closed.frames, turns + 1) << "closed island:\n" << closed.log;
    EXPECT_EQ(closed.framesDrawingNothing(), 0) << "closed island:\n" << closed.log;
    const int islandHeight = takingHeight(panel);

    // The list opens under the pointer and stays open while it rests there; the pointer moves a
    // little on the island till the panel takes it over the open list's height, and the span
    // waits for that, so the opening is not counted.
    int nudge = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            ++nudge;
            warpPointer(screen->width_in_pixels / 2 + nudge % 2, 12 + nudge % 2 * 2);
            return takingHeight(panel) > islandHeight + 40;
        },
        30))
        << "the list opened: " << islandHeight << " -> " << takingHeight(panel);
    // Under the open list the island's turns are out of sight and draw nothing; only an age label
    // turning its minute may.
    const Span open = framesOverQuietSpan(span);
    EXPECT_LE(open.frames, 1) << "open list:\n" << open.log;
}

} // namespace
} // namespace torvel

#endif
