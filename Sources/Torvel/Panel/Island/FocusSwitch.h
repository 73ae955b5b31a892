#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

// The island's Focus switch over the tab selection in the user defaults. Focus is no stored flag:
// it is lit exactly while the selection is Working (and Priority, when shown). Nothing is dismissed.
namespace torvel::FocusSwitch {

bool lit(const UserDefaults& defaults);
// Narrows the selection to focus and remembers what it replaced, or brings that back; whatever
// the switch was asked to become.
void flip(UserDefaults& defaults);

} // namespace torvel::FocusSwitch
