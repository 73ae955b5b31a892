/*
 * Picks how a hop runs; the order of the tests matters, since a panel hidden by rule must keep its
 * alpha even when motion is reduced.
 */
#include "Torvel/Panel/Screens/PanelScreenHopMotion.h"

namespace torvel {

const PanelScreenHopMotion& PanelScreenHopMotion::standard() {
    static const PanelScreenHopMotion motion;
    return motion;
}

PanelScreenHopMotion::Path PanelScreenHopMotion::path(bool hasPanel, bool hiddenByRule, bool panelVisible,
                                                      bool reduceMotion) {
    if (!hasPanel || hiddenByRule) return Path::rebuildInPlace;
    if (!panelVisible || reduceMotion) return Path::rebuildAndShow;
    return Path::animate;
}

} // namespace torvel
