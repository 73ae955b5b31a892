/*
 * Finds an app's icon by name in a shared cache and paints it at the window's pixel density.
 * Setting the name decides whether an icon is available; painting fetches it again and draws
 * nothing if none was found.
 */
#include "Torvel/Card/Views/Painting/TerminalIcon.h"

#include "Torvel/Card/Glyphs/TerminalIconLookup.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace torvel {

TerminalIcon::TerminalIcon(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void TerminalIcon::setTerminal(const QString& terminal) {
    if (terminal == name) return;
    name = terminal;
    // Settled before the signal, since both properties notify through it. An empty name skips the
    // cache.
    found = !name.isEmpty() && !TerminalIconCache::shared().icon(name.toStdString()).isNull();
    update();
    Q_EMIT terminalChanged();
}

void TerminalIcon::paint(QPainter* painter) {
    if (!found) return;
    const QIcon icon = TerminalIconCache::shared().icon(name.toStdString());
    const qreal ratio = window() ? window()->devicePixelRatio() : 1;
    // Rounded up so the request does not fall short: 15 units at a ratio of 1.5 ask for 23 pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretched to the seat, as the badge asks.
    const QPixmap picture = icon.pixmap(pixels);
    painter->drawPixmap(QRectF(0, 0, width(), height()), picture, QRectF(QPointF(0, 0), picture.size()));
}

} // namespace torvel
