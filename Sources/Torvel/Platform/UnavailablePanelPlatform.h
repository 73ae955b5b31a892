#pragma once

#include "Torvel/Panel/Window/PanelPlatform.h"

#include <memory>

namespace torvel {

class QtScreenWatch;

// The panel's platform where no X11 display is behind Qt (offscreen, Wayland): screens come from
// Qt; there is no window list, no frontmost application and no way to hear clicks in other apps,
// each reported as unavailable; the island region becomes the window's mask where Qt supports one.
class UnavailablePanelPlatform final : public PanelPlatform {
public:
    UnavailablePanelPlatform();
    ~UnavailablePanelPlatform() override;

    std::string name() const override { return "unavailable"; }
    std::vector<PanelScreen> screens() const override;
    std::optional<std::size_t> mainScreenIndex() const override;
    std::optional<std::int64_t> frontmostApplicationPid() const override { return std::nullopt; }
    std::int64_t ownPid() const override;
    std::optional<QRectF> frontmostWindowBounds() const override { return std::nullopt; }
    std::optional<std::vector<WindowInfo>> onScreenWindows(bool) const override { return std::nullopt; }
    QPointF pointerLocation() const override;

    void preparePanelWindow(QWindow& window) override;
    void setIslandRegion(QWindow& window, const QRegion& island) override;
    bool setAccessibilityHidden(QWindow&, bool) override { return false; }
    void orderFront(QWindow& window) override;
    void orderOut(QWindow& window) override;
    void takeKeyboard(QWindow& window) override;
    void giveKeyboardBack(QWindow& window) override;
    std::optional<std::uint64_t> windowNumber(const QWindow& window) const override;

    void watch(Handlers handlers) override;
    bool observesPressesAnywhere() const override { return false; }

private:
    Handlers handlers;
    std::unique_ptr<QtScreenWatch> screenWatch;
};

} // namespace torvel
