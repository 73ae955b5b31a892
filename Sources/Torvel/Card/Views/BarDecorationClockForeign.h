#pragma once

#include "Torvel/Chrome/BarDecoration/BarDecorationClock.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// Makes the decoration clock a type the card views and the QML tools know; the card controls
// hand out the app's one clock.
struct BarDecorationClockForeign {
    Q_GADGET
    QML_FOREIGN(torvel::BarDecorationClock)
    QML_NAMED_ELEMENT(BarDecorationClock)
    QML_UNCREATABLE("The card controls hand out the app's one decoration clock.")
};

} // namespace torvel
