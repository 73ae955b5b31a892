#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The one line a card shows for a pending tool approval.
struct ApprovalInlineSummary {
    enum class Kind { description, command };
    Kind kind = Kind::description;
    std::string text;

    bool operator==(const ApprovalInlineSummary&) const = default;
};

// The tool's own description when it has one, else the command of a "Bash" approval.
std::optional<ApprovalInlineSummary> approvalInlineSummary(std::string_view tool,
                                                           const std::optional<std::string>& toolDescription,
                                                           const std::optional<nlohmann::json>& toolInput);

} // namespace torvel
