#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace torvel {

class PanelHost;

// What the hover gate asks of the desktop around the island. Screen coordinates, y downwards.
class NotchHoverSurroundings {
public:
    virtual ~NotchHoverSurroundings() = default;

    virtual bool applicationActive() const = 0;
    // None where the platform cannot say (Wayland keeps the pointer from clients).
    virtual std::optional<QPointF> pointerLocation() const = 0;
    virtual bool hasPanelHost() const = 0;
    // The panel window's frame; none without a host or once its window is gone.
    virtual std::optional<QRectF> panelFrame() const = 0;
    virtual bool panelVisible() const = 0;
    // Whether the window under the pointer is the panel; none when the platform cannot say.
    virtual std::optional<bool> panelUnderPointer() const = 0;
    // The current press dragged the panel.
    virtual bool pressMovedPanel() const = 0;

    // The panel host, held weakly, and the window the view is shown in at the moment of asking.
    static std::unique_ptr<NotchHoverSurroundings> panel(PanelHost* host, std::function<QWindow*()> window);
};

} // namespace torvel
