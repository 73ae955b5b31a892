/*
 * Paints one of two images for an agent name, looked up at paint time. The setters only store,
 * request a repaint and emit one shared signal, so bindings to either property are evaluated again
 * when one changes.
 */
#include "Torvel/Card/Views/Painting/AgentIcon.h"

#include "Torvel/Card/Glyphs/SourceIcons.h"

#include <QPainter>

namespace torvel {

AgentIcon::AgentIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void AgentIcon::setSource(const QString& source) {
    if (source == agent) return;
    agent = source;
    update();
    Q_EMIT sourceChanged();
}

void AgentIcon::setSettingsTile(bool settingsTile) {
    if (settingsTile == tile) return;
    tile = settingsTile;
    update();
    Q_EMIT sourceChanged();
}

void AgentIcon::paint(QPainter* painter) {
    // Both lookups get the width alone; the drawing below fits the result to the height.
    const QImage icon = tile ? SourceIcons::settingsSourceTile(agent.toStdString(), width())
                             : SourceIcons::cliIcon(agent.toStdString(), width());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), icon);
}

} // namespace torvel
