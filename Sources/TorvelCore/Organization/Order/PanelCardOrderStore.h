/*
 * Declares the read of the card order, handed back as a separate value.
 */
#pragma once

#include "TorvelCore/Organization/Order/PanelCardOrder.h"
#include "TorvelCore/Settings/UserDefaults.h"

namespace torvel::PanelCardOrderStore {

PanelCardOrder load(const UserDefaults& defaults);

} // namespace torvel::PanelCardOrderStore
