#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// One of the app's symbols ("alarm", "xmark", "network"...) drawn from its own SVG in `color`,
// filling the item. Hidden from accessibility: the control that holds it speaks.
class VectorSymbol : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit VectorSymbol(QQuickItem* parent = nullptr);

    QString name() const { return symbolName; }
    void setName(const QString& name);
    QColor color() const { return tint; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();

private:
    QString symbolName;
    QColor tint = Qt::white;
};

} // namespace torvel
