/*
 * Answers the hover gate's questions about the desktop from Qt's view of the application, the
 * pointer and the panel window. The window is fetched again for each question and the host is held
 * by a QPointer, so either may vanish between two calls. What cannot be answered comes back as
 * nullopt, which callers must keep apart from a plain no.
 */
#include "Torvel/Panel/Island/NotchHoverSurroundings.h"

#include "Torvel/Panel/Window/PanelHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace torvel {

namespace {

// Pointer positions count on xcb alone; under another platform name pointerLocation() and
// panelUnderPointer() give nullopt.
bool platformKnowsThePointer() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb");
}

class PanelSurroundings final : public NotchHoverSurroundings {
public:
    PanelSurroundings(PanelHost* host, std::function<QWindow*()> window) : host(host), windowOf(std::move(window)) {}

    bool applicationActive() const override {
        return qGuiApp && QGuiApplication::applicationState() == Qt::ApplicationActive;
    }

    std::optional<QPointF> pointerLocation() const override {
        if (!platformKnowsThePointer()) return std::nullopt;
        return QPointF(QCursor::pos());
    }

    bool hasPanelHost() const override { return !host.isNull(); }

    std::optional<QRectF> panelFrame() const override {
        QWindow* window = currentWindow();
        // Both are required: a live window whose host is gone still has no panel frame.
        if (!host || !window) return std::nullopt;
        return QRectF(window->frameGeometry());
    }

    bool panelVisible() const override {
        QWindow* window = currentWindow();
        return window && window->isVisible();
    }

    std::optional<bool> panelUnderPointer() const override {
        QWindow* window = currentWindow();
        if (!platformKnowsThePointer() || !window) return std::nullopt;
        // Only the app's own windows are known here; another program's window reads as none of them.
        return QGuiApplication::topLevelAt(QCursor::pos()) == window;
    }

    bool pressMovedPanel() const override { return host && host->pressMovedPanel(); }

private:
    // An empty callback reads as no window, so the callers need just one null check.
    QWindow* currentWindow() const { return windowOf ? windowOf() : nullptr; }

    QPointer<PanelHost> host;
    std::function<QWindow*()> windowOf;
};

} // namespace

std::unique_ptr<NotchHoverSurroundings> NotchHoverSurroundings::panel(PanelHost* host,
                                                                      std::function<QWindow*()> window) {
    return std::make_unique<PanelSurroundings>(host, std::move(window));
}

} // namespace torvel
