#pragma once

#include "Torvel/Panel/Window/PanelPlatform.h"
#include "Torvel/Panel/Window/PanelWindowController.h"

#include <QWindow>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A desktop the test arranges: its screens, the frontmost application and window list, and a
// record of what the panel asked of it.
class FakePanelPlatform final : public PanelPlatform {
public:
    std::string name() const override { return "fake"; }
    std::vector<PanelScreen> screens() const override { return screenList; }
    std::optional<std::size_t> mainScreenIndex() const override { return mainIndex; }
    std::optional<std::int64_t> frontmostApplicationPid() const override { return frontmostPid; }
    std::int64_t ownPid() const override { return ownProcess; }
    std::optional<QRectF> frontmostWindowBounds() const override { return frontmostBounds; }
    std::optional<std::vector<WindowInfo>> onScreenWindows(bool excludeDesktopElements) const override {
        if (!windows) return std::nullopt;
        std::vector<WindowInfo> listed;
        for (const WindowInfo& window : *windows) {
            if (excludeDesktopElements && window.layer == desktopLayer) continue;
            listed.push_back(window);
        }
        return listed;
    }
    QPointF pointerLocation() const override { return pointer; }

    void preparePanelWindow(QWindow&) override { ++preparedWindows; }
    void setIslandRegion(QWindow&, const QRegion& island) override { islands.push_back(island); }
    bool setAccessibilityHidden(QWindow&, bool hidden) override {
        accessibilityMarks.push_back(hidden);
        return false;
    }
    void orderFront(QWindow& window) override {
        ++orderedFront;
        if (!window.isVisible()) window.show();
    }
    void orderOut(QWindow& window) override {
        ++orderedOut;
        window.hide();
    }
    void takeKeyboard(QWindow&) override { keyboard.push_back(true); }
    void giveKeyboardBack(QWindow&) override { keyboard.push_back(false); }
    std::optional<std::uint64_t> windowNumber(const QWindow&) const override { return panelNumber; }
    void watch(Handlers given) override { handlers = std::move(given); }
    bool observesPressesAnywhere() const override { return true; }

    // Each take (true) and give back (false) of the keyboard, in order.
    std::vector<bool> keyboard;

    // The desktop's arrangement.
    std::vector<PanelScreen> screenList;
    std::optional<std::size_t> mainIndex = 0;
    std::optional<std::int64_t> frontmostPid;
    std::int64_t ownProcess = 100;
    std::optional<QRectF> frontmostBounds;
    std::optional<std::vector<WindowInfo>> windows;
    QPointF pointer;
    std::uint64_t panelNumber = 7;

    // What the panel did.
    int preparedWindows = 0;
    std::vector<QRegion> islands;
    std::vector<bool> accessibilityMarks;
    int orderedFront = 0;
    int orderedOut = 0;
    Handlers handlers;
};

// A screen at `left`, `width` × `height`, with a 25-point top bar.
inline PanelScreen fakeScreen(std::uint32_t id, double left, double width = 1440, double height = 900) {
    PanelScreen screen;
    screen.id = id;
    screen.frame = QRectF(left, 0, width, height);
    screen.visibleFrame = QRectF(left, 25, width, height - 25);
    screen.name = "fake-" + std::to_string(id);
    return screen;
}

// The window controller's surroundings on a fake desktop, with no menu-bar item to keep clear of.
inline PanelWindowController::Environment fakePanelEnvironment(std::shared_ptr<FakePanelPlatform> platform,
                                                               MascotAnimationGate& gate) {
    PanelWindowController::Environment environment;
    environment.platform = std::move(platform);
    environment.gate = &gate;
    environment.occupiedMenuBarRanges = [](const PanelScreen&) { return std::vector<MenuBarIconAvoidance::Range>{}; };
    return environment;
}

} // namespace torvel::testing
