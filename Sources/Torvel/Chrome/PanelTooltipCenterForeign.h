#pragma once

#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace torvel {

// Makes the tooltip centre a type the overlay and the QML tools know; the panel hands its one
// centre in.
struct PanelTooltipCenterForeign {
    Q_GADGET
    QML_FOREIGN(torvel::PanelTooltipCenter)
    QML_NAMED_ELEMENT(PanelTooltipCenter)
    QML_UNCREATABLE("The panel hands in its one tooltip centre.")
};

} // namespace torvel
