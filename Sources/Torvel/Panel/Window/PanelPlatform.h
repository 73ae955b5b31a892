#pragma once

#include "Torvel/Panel/Screens/PanelScreen.h"

#include <QPointF>
#include <QRectF>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWindow;

namespace torvel {

// What the panel window needs of the desktop it lives on: its screens, the frontmost application
// and the on-screen windows, the window's place above every other window on every workspace, the
// region of it that takes clicks, and the desktop's notifications. One implementation per kind of
// desktop; tests hand in a fake. Main thread only.
class PanelPlatform {
public:
    // One on-screen window, front to back in a list.
    struct WindowInfo {
        std::uint64_t number = 0;
        // None when the window does not say which process it belongs to.
        std::optional<std::int64_t> ownerPid;
        // 0 for ordinary application windows; higher for windows kept above them, lower for the desktop.
        std::int64_t layer = 0;
        // Global coordinates, origin at the top left.
        QRectF bounds;

        bool operator==(const WindowInfo&) const = default;
    };

    static constexpr std::int64_t desktopLayer = -1;
    static constexpr std::int64_t normalLayer = 0;
    static constexpr std::int64_t aboveLayer = 3;
    static constexpr std::int64_t dockLayer = 20;

    // What the desktop tells, each on the main thread after the event that caused it.
    struct Handlers {
        std::function<void()> screenParametersChanged;
        // Another workspace became current, or the active window entered or left full screen.
        std::function<void()> activeSpaceChanged;
        std::function<void()> applicationActivated;
        // A mouse button went down anywhere on the desktop, in this app or another.
        std::function<void()> pointerPressedAnywhere;
    };

    virtual ~PanelPlatform() = default;

    // "x11", "unavailable" or a fake's name, for the log.
    virtual std::string name() const = 0;

    virtual std::vector<PanelScreen> screens() const = 0;
    // Index into `screens()` of the screen the desktop counts as main.
    virtual std::optional<std::size_t> mainScreenIndex() const = 0;
    // The process of the active window; none when no window is active or the desktop does not say.
    virtual std::optional<std::int64_t> frontmostApplicationPid() const = 0;
    virtual std::int64_t ownPid() const = 0;
    // Bounds of the active window, for the choice of screen.
    virtual std::optional<QRectF> frontmostWindowBounds() const = 0;
    // Front to back; none when the desktop keeps no list this platform can read.
    virtual std::optional<std::vector<WindowInfo>> onScreenWindows(bool excludeDesktopElements) const = 0;
    virtual QPointF pointerLocation() const = 0;

    // Before the window is first shown: above other windows, on every workspace, outside the task
    // bar and the pager.
    virtual void preparePanelWindow(QWindow& window) = 0;
    // Only `island` (window coordinates) takes clicks; everything else passes them to the windows
    // below. Without a compositor the rest is not drawn either, so an empty island hides the window
    // while it stays in its place in the stacking order.
    virtual void setIslandRegion(QWindow& window, const QRegion& island) = 0;
    // Hides the window from assistive technology; false when the desktop offers no such mark.
    virtual bool setAccessibilityHidden(QWindow& window, bool hidden) = 0;
    // Shows the window and puts it on top of its level, whether or not the app is active.
    virtual void orderFront(QWindow& window) = 0;
    virtual void orderOut(QWindow& window) = 0;
    // Gives the window the keyboard (a press into the panel), remembering the window that had it.
    virtual void takeKeyboard(QWindow& window) = 0;
    // Stops the window taking the keyboard and hands it back to the window that had it before.
    virtual void giveKeyboardBack(QWindow& window) = 0;
    // The number the window list gives this window; none before it exists on the desktop.
    virtual std::optional<std::uint64_t> windowNumber(const QWindow& window) const = 0;

    // Starts delivering the desktop's notifications; a later call replaces the handlers.
    virtual void watch(Handlers handlers) = 0;
    // Whether `pointerPressedAnywhere` can be told at all on this desktop.
    virtual bool observesPressesAnywhere() const = 0;

    // The platform of the desktop the app's windows are on: X11 when Qt draws through xcb,
    // otherwise one that knows only what Qt knows.
    static std::unique_ptr<PanelPlatform> forApplication();
};

} // namespace torvel
