#pragma once

#include "Torvel/Panel/Window/PanelPlatform.h"

#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class QtScreenWatch;
class X11Connection;

// The panel's platform on an X11 desktop, through the EWMH hints a window manager reads and the
// SHAPE and XInput 2 extensions. Requests about the app's own windows go through Qt's connection,
// so they reach the server in order with Qt's own; queries and notifications use a connection of
// their own. No grab is ever taken: clicks elsewhere are heard as raw XInput events.
class X11PanelPlatform final : public PanelPlatform {
public:
    // None, with the reason, unless Qt draws through xcb and the display answers.
    static std::unique_ptr<X11PanelPlatform> open(std::string& failure);
    ~X11PanelPlatform() override;

    std::string name() const override { return "x11"; }
    std::vector<PanelScreen> screens() const override;
    std::optional<std::size_t> mainScreenIndex() const override;
    std::optional<std::int64_t> frontmostApplicationPid() const override;
    std::int64_t ownPid() const override;
    std::optional<QRectF> frontmostWindowBounds() const override;
    std::optional<std::vector<WindowInfo>> onScreenWindows(bool excludeDesktopElements) const override;
    QPointF pointerLocation() const override;

    void preparePanelWindow(QWindow& window) override;
    void setIslandRegion(QWindow& window, const QRegion& island) override;
    bool setAccessibilityHidden(QWindow& window, bool hidden) override;
    void orderFront(QWindow& window) override;
    void orderOut(QWindow& window) override;
    void takeKeyboard(QWindow& window) override;
    void giveKeyboardBack(QWindow& window) override;
    std::optional<std::uint64_t> windowNumber(const QWindow& window) const override;

    void watch(Handlers handlers) override;
    bool observesPressesAnywhere() const override { return rawPressesSelected; }

    // Whether a window manager that follows EWMH runs; without one the platform keeps the panel
    // above other windows itself.
    bool windowManagerRunning() const;
    // Whether a compositing manager shows what lies below transparent pixels.
    bool compositorRunning() const;

private:
    X11PanelPlatform(xcb_connection_t* qtConnection, std::unique_ptr<X11Connection> connection);

    enum class Atom {
        netActiveWindow,
        netClientListStacking,
        netCurrentDesktop,
        netSupportingWMCheck,
        netWMPid,
        netWMDesktop,
        netWMState,
        netWMStateAbove,
        netWMStateSticky,
        netWMStateSkipTaskbar,
        netWMStateSkipPager,
        netWMStateFullscreen,
        netWMStateHidden,
        netWMWindowType,
        netWMWindowTypeDock,
        netWMWindowTypeDesktop,
        compositorSelection,
    };
    xcb_atom_t atom(Atom which) const;
    // The window that has the keyboard now, none when the pointer's window or nothing has it.
    std::optional<xcb_window_t> inputFocus() const;

    struct ActiveWindow {
        xcb_window_t window = XCB_WINDOW_NONE;
        bool fullscreen = false;
    };

    void handle(const xcb_generic_event_t& event);
    // `notify` false only records the window active when the watch starts.
    void activeWindowChanged(bool notify);
    void activeWindowStateChanged();
    void activeWindowDestroyed();
    void keepPanelAbove(xcb_window_t other, bool overrideRedirect);
    bool selectRawPresses();

    std::optional<xcb_window_t> activeWindow() const;
    std::vector<xcb_atom_t> atomList(xcb_window_t window, xcb_atom_t property) const;
    std::vector<xcb_window_t> windowList(xcb_window_t window, xcb_atom_t property) const;
    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t property) const;
    std::optional<QRectF> rootBounds(xcb_window_t window) const;
    bool isFullscreen(xcb_window_t window) const;
    double pixelRatio() const;

    xcb_connection_t* qt = nullptr;
    std::unique_ptr<X11Connection> connection;
    std::map<Atom, xcb_atom_t> atoms;
    Handlers handlers;
    std::unique_ptr<QtScreenWatch> screenWatch;
    std::uint8_t xinputOpcode = 0;
    bool rawPressesSelected = false;
    bool shapeAvailable = false;
    ActiveWindow active;
    QPointer<QWindow> panel;
    // The window that had the keyboard before a press gave it to the panel.
    xcb_window_t keyboardHolder = XCB_WINDOW_NONE;
};

} // namespace torvel
