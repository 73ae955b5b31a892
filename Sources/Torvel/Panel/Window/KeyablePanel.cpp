/*
 * Sets up a frameless, transparent window that stays on top and declines keyboard focus, and
 * passes pointer events on to its listeners and content. The hidden-by-rule flag and the alpha are
 * separate state: setting one does not change the other here. Each crossing of the window's edge
 * is logged before the base class handles it.
 */
#include "Torvel/Panel/Window/KeyablePanel.h"

#include "Torvel/Panel/Window/NotchHostingView.h"
#include "TorvelCore/Log/Log.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSurfaceFormat>

#include <cmath>
#include <cstdio>
#include <string>

namespace torvel {

namespace {

const Log& hoverLog() {
    static const Log log("Hover");
    return log;
}

std::string pointText(QPointF point) {
    char text[64];
    // %g drops trailing zeros, so 12.50 and 0 give "{12.5, 0}"; snprintf cuts a text that is too
    // long for the buffer.
    std::snprintf(text, sizeof text, "{%g, %g}", point.x(), point.y());
    return text;
}

} // namespace

Qt::WindowFlags KeyablePanel::panelFlags() {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
           Qt::NoDropShadowWindowHint;
}

KeyablePanel::KeyablePanel(QSize contentSize) {
    setObjectName(QStringLiteral("notchPanel"));
    setTitle(QStringLiteral("Torvel"));
    setFlags(panelFlags());
    // The alpha channel lets the transparent colour show what is behind the window. It has to be
    // requested before the native window is created, as a later format change has no effect on it.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    resize(contentSize);
}

KeyablePanel::~KeyablePanel() = default;

void KeyablePanel::setHiddenByRule(bool hidden) {
    // Setting the same value again returns early, so the signal means a real change.
    if (hiddenByRuleValue == hidden) return;
    hiddenByRuleValue = hidden;
    Q_EMIT hiddenByRuleChanged();
}

void KeyablePanel::setAlpha(double alpha) {
    // NaN would pass through clamp, as its comparisons are all false. Non-finite values are
    // dropped and the last alpha stays, while 1.4 becomes 1 and -0.2 becomes 0.
    if (!std::isfinite(alpha)) return;
    alphaValue = std::clamp(alpha, 0.0, 1.0);
    // The content fades rather than the window: transparent pixels are what a compositor blends,
    // and a fully transparent panel draws nothing at all, so it schedules no frames.
    contentItem()->setOpacity(alphaValue);
    contentItem()->setVisible(alphaValue > 0);
}

void KeyablePanel::setContentView(NotchHostingView* view) {
    content = view;
    // Null is allowed and leaves the panel without content, which event() checks for.
    if (view) view->attach(*this);
}

bool KeyablePanel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only an announcement: the press still goes on to the items in the window.
        Q_EMIT pressedInside();
        return QQuickWindow::event(event);
    case QEvent::Enter:
        logCrossing("entered", *event);
        return QQuickWindow::event(event);
    case QEvent::Leave: {
        logCrossing("exited", *event);
        // The base class goes first, so Qt Quick has dealt with the leave before the content hears
        // of it.
        const bool handled = QQuickWindow::event(event);
        if (content) content->pointerLeftTheWindow();
        return handled;
    }
    default:
        return QQuickWindow::event(event);
    }
}

void KeyablePanel::logCrossing(const char* word, const QEvent& event) const {
    char alphaText[16];
    std::snprintf(alphaText, sizeof alphaText, "%.2f", alphaValue);
    // Qt's crossings carry no tracking area; a leave carries no position, so it is the pointer's.
    const QPointF at = event.type() == QEvent::Enter ? static_cast<const QEnterEvent&>(event).position()
                                                     : QPointF(mapFromGlobal(QCursor::pos()));
    const bool appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    hoverLog().info(std::string("hover appkit=") + word + " mode=none appActive=" + (appActive ? "true" : "false") +
                    " key=" + (isActive() ? "true" : "false") + " alpha=" + alphaText + " area=none at=" +
                    pointText(at));
}

} // namespace torvel
