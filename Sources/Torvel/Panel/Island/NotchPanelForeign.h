#pragma once

#include "Torvel/Panel/Island/NotchHoverGate.h"
#include "Torvel/Panel/Island/NotchPanelModel.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// The root view's model and its hover gate as types the panel's views and the QML tools know.
// Both are made by the hosting view, never in QML.
struct NotchPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(torvel::NotchPanelModel)
    QML_NAMED_ELEMENT(NotchPanelModel)
    QML_UNCREATABLE("The hosting view makes the root view's model.")
};

struct NotchHoverGateForeign {
    Q_GADGET
    QML_FOREIGN(torvel::NotchHoverGate)
    QML_NAMED_ELEMENT(NotchHoverGate)
    QML_UNCREATABLE("The root view's model holds the hover gate.")
};

} // namespace torvel
