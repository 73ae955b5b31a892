#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// One spark of a done tick's burst, as the burst view places it.
struct TickSpark {
    Q_GADGET
    QML_VALUE_TYPE(tickSpark)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(double diameter MEMBER diameter)
    Q_PROPERTY(double opacity MEMBER opacity)
    Q_PROPERTY(QColor color MEMBER color)

public:
    double x = 0;
    double y = 0;
    double diameter = 0;
    double opacity = 0;
    QColor color;
};

} // namespace torvel
