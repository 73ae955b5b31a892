/*
 * Keeps `clippedAway` current in two steps: changes only request a polish, and updatePolish, which
 * Qt Quick runs before the next frame, measures what is left of the item inside its clipping
 * parents. watchParents connects to the parents that matter and rebuilds those connections when
 * the chain or the window changes.
 */
#include "Torvel/Chrome/ClippedAwayItem.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace torvel {

namespace {

bool drawsInSoftware(const QQuickWindow* window) {
    return window && window->rendererInterface() &&
           window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

ClippedAwayItem::ClippedAwayItem(QQuickItem* parent) : QQuickItem(parent) {}

void ClippedAwayItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // A new window may draw with another backend and a new parent changes the chain, so both
    // rebuild the connections.
    if (change == ItemSceneChange || change == ItemParentHasChanged) watchParents();
    if (change == ItemVisibleHasChanged) polish();
}

void ClippedAwayItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    polish();
}

void ClippedAwayItem::forgetParents() {
    for (const QMetaObject::Connection& connection : watched) disconnect(connection);
    watched.clear();
}

void ClippedAwayItem::watchParents() {
    forgetParents();
    if (!drawsInSoftware(window())) {
        if (away) {
            away = false;
            Q_EMIT clippedAwayChanged();
        }
        return;
    }
    // What shows of this item changes when a parent below the outermost one that clips moves (it
    // moves this item against a clip) and when one that clips resizes; anchors and positioners
    // settle before the polish pass, where the look is taken.
    std::vector<QQuickItem*> parents;
    // Counts the parents up to and including the outermost one that clips, 0 when none does. With
    // clips at the second and fourth parent it is 4, and parents beyond are not watched.
    std::size_t outermostClip = 0;
    for (QQuickItem* parent = parentItem(); parent; parent = parent->parentItem()) {
        parents.push_back(parent);
        if (parent->clip()) outermostClip = parents.size();
    }
    const auto look = [this] { polish(); };
    for (std::size_t index = 0; index < outermostClip; ++index) {
        QQuickItem* parent = parents[index];
        watched.push_back(connect(parent, &QQuickItem::parentChanged, this, [this] { watchParents(); }));
        if (index + 1 < outermostClip) {
            watched.push_back(connect(parent, &QQuickItem::xChanged, this, look));
            watched.push_back(connect(parent, &QQuickItem::yChanged, this, look));
        }
        if (!parent->clip()) continue;
        watched.push_back(connect(parent, &QQuickItem::widthChanged, this, look));
        watched.push_back(connect(parent, &QQuickItem::heightChanged, this, look));
    }
    polish();
}

void ClippedAwayItem::updatePolish() {
    bool nowAway = false;
    if (isVisible() && drawsInSoftware(window())) {
        // Everything is compared in scene coordinates, and the walk stops once nothing is left. An
        // item from x 300 to 400 inside a clip ending at 280 is away; so is an item without size.
        QRectF shown = mapRectToScene(boundingRect());
        for (QQuickItem* parent = parentItem(); parent && !shown.isEmpty(); parent = parent->parentItem()) {
            if (parent->clip()) shown &= parent->mapRectToScene(parent->clipRect());
        }
        nowAway = shown.isEmpty();
    }
    if (nowAway == away) return;
    away = nowAway;
    Q_EMIT clippedAwayChanged();
}

} // namespace torvel
