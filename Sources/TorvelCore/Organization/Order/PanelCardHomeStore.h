/*
 * Declares the loader that builds a PanelCardHomes from the given defaults.
 */
#pragma once

#include "TorvelCore/Organization/Order/PanelCardHomes.h"
#include "TorvelCore/Settings/UserDefaults.h"

namespace torvel::PanelCardHomeStore {

PanelCardHomes load(const UserDefaults& defaults);

} // namespace torvel::PanelCardHomeStore
