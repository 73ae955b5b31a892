#pragma once

#include <map>
#include <optional>
#include <string>

namespace torvel {

// The group the user chose per card key.
struct PanelCardHomes {
    std::map<std::string, std::string> byKey;

    static const PanelCardHomes& none();

    std::optional<std::string> home(const std::string& of) const;
    // The key's home set to the group, replacing an earlier one.
    PanelCardHomes moving(const std::string& key, const std::string& to) const;
    PanelCardHomes releasing(const std::string& key) const;

    bool operator==(const PanelCardHomes&) const = default;
};

} // namespace torvel
