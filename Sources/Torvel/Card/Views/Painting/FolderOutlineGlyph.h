#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The Cowork door's well mark: the folder outline on its 24-unit grid, stroked in `color`,
// centred in the item.
class FolderOutlineGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr double lineWidth = 1.7;

    explicit FolderOutlineGlyph(QQuickItem* parent = nullptr);

    QColor color() const { return ink; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor ink = Qt::white;
};

} // namespace torvel
