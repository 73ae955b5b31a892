/*
 * Declares how the panel's group order is loaded from and saved to a given `UserDefaults`.
 */
#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Settings/UserDefaults.h"

namespace torvel::PanelGroupOrderStore {

PanelGroupOrder load(const UserDefaults& defaults);
void save(const PanelGroupOrder& order, UserDefaults& defaults);

} // namespace torvel::PanelGroupOrderStore
