/*
 * Picks the line in order of preference: a description that is not blank after trimming wins for
 * whichever tool, and only then is the command of a Bash input considered.
 */
#include "Torvel/Card/ApprovalInlineSummary.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

std::optional<ApprovalInlineSummary> approvalInlineSummary(std::string_view tool,
                                                           const std::optional<std::string>& toolDescription,
                                                           const std::optional<nlohmann::json>& toolInput) {
    if (toolDescription) {
        std::string description = Text::trimmed(*toolDescription);
        if (!description.empty()) return ApprovalInlineSummary{ApprovalInlineSummary::Kind::description, std::move(description)};
    }
    if (tool != "Bash" || !toolInput || !toolInput->is_object() || toolInput->empty()) return std::nullopt;
    const auto command = toolInput->find("command");
    // nlohmann's get<std::string>() throws on a value that is not a string, so the type is checked
    // first and such a command gives no summary.
    if (command == toolInput->end() || !command->is_string()) return std::nullopt;
    std::string text = Text::trimmed(command->get<std::string>());
    if (text.empty()) return std::nullopt;
    return ApprovalInlineSummary{ApprovalInlineSummary::Kind::command, std::move(text)};
}

} // namespace torvel
