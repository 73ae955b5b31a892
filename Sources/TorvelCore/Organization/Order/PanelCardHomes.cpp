/*
 * Looks up and changes the group chosen for a card. moving and releasing edit a copy and return
 * it, so the caller must keep the result; the object itself stays as it was.
 */
#include "TorvelCore/Organization/Order/PanelCardHomes.h"

namespace torvel {

const PanelCardHomes& PanelCardHomes::none() {
    static const PanelCardHomes empty;
    return empty;
}

std::optional<std::string> PanelCardHomes::home(const std::string& of) const {
    const auto found = byKey.find(of);
    if (found == byKey.end()) return std::nullopt;
    return found->second;
}

PanelCardHomes PanelCardHomes::moving(const std::string& key, const std::string& to) const {
    PanelCardHomes result = *this;
    result.byKey[key] = to;
    return result;
}

PanelCardHomes PanelCardHomes::releasing(const std::string& key) const {
    PanelCardHomes result = *this;
    // Erasing an absent key does nothing, so the result then equals the original.
    result.byKey.erase(key);
    return result;
}

} // namespace torvel
