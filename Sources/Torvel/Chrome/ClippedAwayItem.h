#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace torvel {

// An item that tells whether nothing of it shows inside the items that clip it. Qt's software
// scene graph draws a vector shape that changes while it stands wholly clipped away (the open
// panel's content beside the island while it widens) with no clip at all, over whatever is there;
// a shape held in this item is left out while it is clipped away. It looks again whenever it, or
// an item that clips it, moves or resizes, or a clipping list scrolls; where the scene graph draws
// with a GPU it watches nothing and is never clipped away.
class ClippedAwayItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool clippedAway READ clippedAway NOTIFY clippedAwayChanged)

public:
    explicit ClippedAwayItem(QQuickItem* parent = nullptr);

    bool clippedAway() const { return away; }

Q_SIGNALS:
    void clippedAwayChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    // Follows the chain of parents as it stands now.
    void watchParents();
    void forgetParents();

    bool away = false;
    std::vector<QMetaObject::Connection> watched;
};

} // namespace torvel
