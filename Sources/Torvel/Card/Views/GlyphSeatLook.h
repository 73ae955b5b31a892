#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// A control glyph seat as its view reads it: `content` is "button", "resting", "slot" or "nothing".
struct GlyphSeatLook {
    Q_GADGET
    QML_VALUE_TYPE(glyphSeatLook)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QColor ink MEMBER ink)
    Q_PROPERTY(bool semibold MEMBER semibold)

public:
    QString content;
    QColor ink;
    bool semibold = false;
};

} // namespace torvel
