#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// Draws the sunburst chip image as a template, stretched over the item, in `color`.
class ClaudeSunburstMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ClaudeSunburstMark(QQuickItem* parent = nullptr);

    QColor color() const { return colorValue; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colorChanged();

private:
    QColor colorValue = Qt::white;
};

} // namespace torvel
