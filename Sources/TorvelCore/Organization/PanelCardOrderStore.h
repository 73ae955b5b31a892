/*
 * Declares load, which turns the given defaults into a PanelCardOrder.
 */
#pragma once

#include "TorvelCore/Organization/PanelCardOrder.h"
#include "TorvelCore/Settings/UserDefaults.h"

namespace torvel::PanelCardOrderStore {

PanelCardOrder load(const UserDefaults& defaults);

} // namespace torvel::PanelCardOrderStore
