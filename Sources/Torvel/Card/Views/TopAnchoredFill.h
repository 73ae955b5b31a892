#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// Fills the room its parent gives it and hangs its one child from its top edge, centred across.
// Without a size of its own it takes the child's.
class TopAnchoredFill : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TopAnchoredFill(QQuickItem* parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    QQuickItem* child() const;
};

} // namespace torvel
