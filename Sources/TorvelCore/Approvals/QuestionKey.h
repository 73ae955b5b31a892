#pragma once

#include "TorvelCore/Approvals/ApprovalKey.h"

#include <string>

namespace torvel {

// One key cap of the question card's key row.
struct QuestionKey {
    enum class Role { back, returnToCodex, deny, dismiss, confirm, submitOther, submitTyped };

    Role role = Role::dismiss;
    std::string labelKey;
    ApprovalKey::Lamp lamp = ApprovalKey::Lamp::none;
    ThemeColor lampColor;
    bool primary = false;
    bool enabled = true;

    bool operator==(const QuestionKey&) const = default;
};

} // namespace torvel
