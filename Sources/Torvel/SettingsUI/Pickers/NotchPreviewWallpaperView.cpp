/*
 * Paints a rounded gradient with the store's picture over it. The view keeps no picture of its
 * own: it reads the store at each paint and repaints when the store announces one. A load is
 * requested when the item becomes visible, or when a store is set while it already is.
 */
#include "Torvel/SettingsUI/Pickers/NotchPreviewWallpaperView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace torvel {

NotchPreviewWallpaperView::NotchPreviewWallpaperView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setStore(&NotchPreviewWallpaperStore::shared());
}

void NotchPreviewWallpaperView::setCornerRadius(double cornerRadius) {
    if (radius == cornerRadius) return;
    radius = cornerRadius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void NotchPreviewWallpaperView::setStore(NotchPreviewWallpaperStore* store) {
    if (wallpapers == store) return;
    // Without this the previous store would go on triggering repaints.
    disconnect(following);
    wallpapers = store;
    if (store) {
        following = connect(store, &NotchPreviewWallpaperStore::pictureChanged, this, [this] { update(); });
        // An item that is already visible gets no visibility change, so itemChange() would not ask
        // this store.
        if (isVisible()) store->load();
    }
    Q_EMIT storeChanged();
    update();
}

void NotchPreviewWallpaperView::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemVisibleHasChanged && value.boolValue && wallpapers) wallpapers->load();
    QQuickPaintedItem::itemChange(change, value);
}

QRectF NotchPreviewWallpaperView::pictureRect(const QSizeF& picture, const QRectF& area) {
    // Avoids dividing by a zero side.
    if (picture.isEmpty()) return area;
    // The larger ratio fills the area: 1600 x 900 in 320 x 100 takes 0.2, not 0.11, and is drawn
    // 320 x 180, the lower 80 falling outside. In 160 x 180 it is also 320 x 180, starting at -80
    // to stay centred.
    const double scale = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF drawn = picture * scale;
    return {area.left() + (area.width() - drawn.width()) / 2, area.top(), drawn.width(), drawn.height()};
}

void NotchPreviewWallpaperView::paint(QPainter* painter) {
    const QRectF area(0, 0, width(), height());
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before any drawing, so it cuts both the gradient's corners and the parts of the picture
    // beyond the area.
    painter->setClipPath(shape);
    QLinearGradient ground(area.topLeft(), area.bottomLeft());
    ground.setColorAt(0, QColor(0x00, 0x7A, 0xFF));
    ground.setColorAt(1, QColor(0xFF, 0x95, 0x00));
    painter->fillRect(area, ground);
    if (wallpapers && wallpapers->picture()) {
        const QImage& picture = *wallpapers->picture();
        painter->drawImage(pictureRect(picture.size(), area), picture);
    }
}

} // namespace torvel
