#include "Support/BridgeRun.h"
#include "Support/WaitFor.h"
#include "Support/X11PanelAppFixture.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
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

    // Frames drawn over `seconds` once a quiet second came (or half a minute passed without one).
    int framesOverQuietSpan(double seconds) {
        waitFor(
            [&] {
                const int before = framesRendered();
                std::this_thread::sleep_for(std::chrono::seconds(1));
                return framesRendered() == before;
            },
            30);
        const int before = framesRendered();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return framesRendered() - before;
    }

    void warpPointer(int x, int y) {
        xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        xcb_flush(connection);
    }

    std::vector<std::unique_ptr<testing::BridgeRun>> bridges;
};

TEST_F(CreatureFramesX11, underReducedMotionWorkingSessionsDrawNoFrameWhileOnlyTimePasses) {
    warpPointer(screen->width_in_pixels / 2, 600);
    launch({{"TORVEL_REDUCE_MOTION", "1"}, {"QT_LOGGING_RULES", "qt.scenegraph.time.renderloop=true"}});
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(folder + "/hook.sock"); }, 20)) << appLog();
    for (int i = 0; i < 3; ++i) startSession("frames-" + std::to_string(i), folder + "/project-" + std::to_string(i));
    ASSERT_TRUE(waitFor([&] { return framesRendered() > 0; }, 20)) << "the panel never drew: " << appLog();

    // The island's rotation turns to another session once in a span, and a per-minute age label
    // may turn too: a frame each. A fade or a ticking creature would draw dozens.
    EXPECT_LE(framesOverQuietSpan(4), 2) << "closed island";

    // The list opens under the pointer and stays open while it rests there.
    warpPointer(screen->width_in_pixels / 2, 12);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    warpPointer(screen->width_in_pixels / 2 + 1, 14);
    EXPECT_LE(framesOverQuietSpan(4), 2) << "open list";
}

} // namespace
} // namespace torvel

#endif
