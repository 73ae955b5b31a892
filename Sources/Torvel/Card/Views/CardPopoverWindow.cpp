/*
 * Runs a popover's window as a popup that holds the pointer from show to hide and reports when it
 * should close. Nothing here hides the window: dismissed is only a request, which its receiver
 * must carry out. The rounded mask is rebuilt whenever the size or the radius changes.
 */
#include "Torvel/Card/Views/CardPopoverWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>

namespace torvel {

CardPopoverWindow::CardPopoverWindow(QWindow* parent) : QQuickWindow(parent) {
    setFlags(Qt::Popup | Qt::FramelessWindowHint);
    connect(this, &QWindow::activeChanged, this, [this] {
        // Activation can also change once the window is hidden, and grabbing the pointer then
        // would hold it for a popover nobody sees.
        if (!isVisible()) return;
        // The popover's own day menu takes the focus and the pointer while it is open; the
        // popover takes them back when it closes (holdAgain).
        if (isActive()) {
            setMouseGrabEnabled(true);
            return;
        }
        if (!QApplication::activePopupWidget()) Q_EMIT dismissed();
    });
}

void CardPopoverWindow::setCornerRadius(double cornerRadius) {
    if (cornerRadius == radius) return;
    radius = cornerRadius;
    updateMask();
    Q_EMIT cornerRadiusChanged();
}

void CardPopoverWindow::resizeEvent(QResizeEvent* event) {
    QQuickWindow::resizeEvent(event);
    updateMask();
}

void CardPopoverWindow::updateMask() {
    // An empty region removes the mask, which leaves the window whole with square corners.
    if (radius <= 0 || size().isEmpty()) {
        setMask(QRegion());
        return;
    }
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size()), radius, radius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void CardPopoverWindow::holdAgain() {
    if (!isVisible()) return;
    requestActivate();
    setMouseGrabEnabled(true);
}

void CardPopoverWindow::showEvent(QShowEvent* event) {
    QQuickWindow::showEvent(event);
    requestActivate();
    setMouseGrabEnabled(true);
}

void CardPopoverWindow::hideEvent(QHideEvent* event) {
    setMouseGrabEnabled(false);
    QQuickWindow::hideEvent(event);
}

void CardPopoverWindow::mousePressEvent(QMouseEvent* event) {
    // Under the grab, outside presses arrive in window coordinates, for example at x = -5. They
    // stop here and do not reach the popover's items.
    if (!QRectF(QPointF(0, 0), size()).contains(event->position())) {
        event->accept();
        Q_EMIT dismissed();
        return;
    }
    QQuickWindow::mousePressEvent(event);
}

} // namespace torvel
