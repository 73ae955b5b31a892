/*
 * Supplies one shared, constant empty pin set, built on first use.
 */
#include "TorvelCore/Organization/Grouping/PanelPins.h"

namespace torvel {

const PanelPins& PanelPins::none() {
    static const PanelPins empty;
    return empty;
}

} // namespace torvel
