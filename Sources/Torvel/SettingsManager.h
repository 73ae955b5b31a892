#pragma once

#include <set>
#include <string>

namespace torvel {

// The app's typed reading of its user defaults (`SettingsStore::defaults()`).
class SettingsManager {
public:
    // Tools whose permission requests are allowed without asking: the comma-separated text under
    // "autoApproveTools". Empty pieces are skipped; the others are kept exactly as typed.
    static std::set<std::string> autoApproveTools();
};

} // namespace torvel
