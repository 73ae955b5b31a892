#include "Torvel/Card/ToolLineText.h"

#include "TorvelCore/Session/HookEvent.h"

namespace torvel::ToolLineText {

std::optional<std::string> display(const std::optional<std::string>& toolDescription, const TextLookup& string) {
    if (!toolDescription) return std::nullopt;
    if (*toolDescription == HookEvent::todoWriteDescription) return string("tool_line_updating_tasks");
    return toolDescription;
}

} // namespace torvel::ToolLineText
