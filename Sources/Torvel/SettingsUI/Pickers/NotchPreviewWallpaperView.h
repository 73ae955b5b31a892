#pragma once

#include "Torvel/SettingsUI/Pickers/NotchPreviewWallpaperStore.h"

#include <QPointer>
#include <QQuickPaintedItem>

namespace torvel {

// The desktop picture behind an island preview: filling the item with its top band showing,
// over a blue-to-orange gradient that shows until (or unless) a picture is there, all clipped to
// rounded corners. Asks its store to load whenever it is shown.
class NotchPreviewWallpaperView : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(torvel::NotchPreviewWallpaperStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit NotchPreviewWallpaperView(QQuickItem* parent = nullptr);

    double cornerRadius() const { return radius; }
    void setCornerRadius(double cornerRadius);
    NotchPreviewWallpaperStore* store() const { return wallpapers.data(); }
    void setStore(NotchPreviewWallpaperStore* store);

    void paint(QPainter* painter) override;
    // Where the picture is drawn: filling `area` with its aspect kept, top edges together,
    // centred across.
    static QRectF pictureRect(const QSizeF& picture, const QRectF& area);

Q_SIGNALS:
    void cornerRadiusChanged();
    void storeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    double radius = 14;
    QPointer<NotchPreviewWallpaperStore> wallpapers;
    QMetaObject::Connection following;
};

} // namespace torvel
