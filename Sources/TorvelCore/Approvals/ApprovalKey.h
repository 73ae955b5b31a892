#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>
#include <string>

namespace torvel {

// One key cap of the approval card's key row.
struct ApprovalKey {
    enum class Role { deny, dismiss, allowOnce, always };
    enum class Lamp { none, ring, lit };

    Role role = Role::deny;
    std::string labelKey;             // wording key of the label
    std::optional<std::string> hint;  // the hot key's display text
    Lamp lamp = Lamp::none;
    ThemeColor lampColor;
    bool primary = false;

    bool operator==(const ApprovalKey&) const = default;
};

} // namespace torvel
