#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <set>
#include <string>

namespace torvel::PanelCollapseStore {

// The folded group labels.
std::set<std::string> load(const UserDefaults& defaults);
// Folds an open group, opens a folded one.
void toggle(const std::string& label, UserDefaults& defaults);

} // namespace torvel::PanelCollapseStore
