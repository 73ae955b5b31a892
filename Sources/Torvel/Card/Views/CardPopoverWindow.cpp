#include "Torvel/Card/Views/CardPopoverWindow.h"

#include <QApplication>
#include <QMouseEvent>

namespace torvel {

CardPopoverWindow::CardPopoverWindow(QWindow* parent) : QQuickWindow(parent) {
    setFlags(Qt::Popup | Qt::FramelessWindowHint);
    setColor(Qt::transparent);
    connect(this, &QWindow::activeChanged, this, [this] {
        if (!isVisible()) return;
        // The popover's own day menu takes the focus and the pointer while it is open; they come
        // back when it closes.
        if (isActive()) {
            setMouseGrabEnabled(true);
            return;
        }
        if (!QApplication::activePopupWidget()) Q_EMIT dismissed();
    });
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
    if (!QRectF(QPointF(0, 0), size()).contains(event->position())) {
        event->accept();
        Q_EMIT dismissed();
        return;
    }
    QQuickWindow::mousePressEvent(event);
}

} // namespace torvel
