#pragma once

#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"
#include "Torvel/L10n/TextLookup.h"

#include <string>

// The title of a tab's tidy item, which also names the tab's tidy action for assistive technologies.
namespace torvel::TabMenuWords {

// "Archive all 3 in Pending", "Archive 1 in Pending", "Archive 3 in Done · 1 marked stays", "Nothing to
// archive in Done · 2 marked stay"; empty for a tab that has no tidy item.
std::string title(const TabTidyPlan& plan, const TextLookup& string);

} // namespace torvel::TabMenuWords
