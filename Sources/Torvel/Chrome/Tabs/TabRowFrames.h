#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// Where `TabRowLayout` puts the tab group and the archived door in a row, in Qt's terms. A part the
// layout left out stays at the origin.
class TabRowFrames {
    Q_GADGET
    QML_VALUE_TYPE(tabRowFrames)
    Q_PROPERTY(double groupX MEMBER groupX CONSTANT)
    Q_PROPERTY(double groupY MEMBER groupY CONSTANT)
    Q_PROPERTY(double groupWidth MEMBER groupWidth CONSTANT)
    Q_PROPERTY(QString rung MEMBER rung CONSTANT)
    Q_PROPERTY(double doorX MEMBER doorX CONSTANT)
    Q_PROPERTY(double doorY MEMBER doorY CONSTANT)

public:
    double groupX = 0;
    double groupY = 0;
    double groupWidth = 0;
    // "comfortable" or "tight".
    QString rung = QStringLiteral("comfortable");
    double doorX = 0;
    double doorY = 0;

    bool operator==(const TabRowFrames&) const = default;
};

} // namespace torvel
