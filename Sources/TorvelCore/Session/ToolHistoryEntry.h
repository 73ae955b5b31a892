#pragma once

#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/UUID.h"

#include <optional>
#include <string>
#include <utility>

namespace torvel {

// One tool call in a session's recent history; a list item identified by its `id`.
struct ToolHistoryEntry {
    UUID id = UUID::random();
    std::string tool;
    std::optional<std::string> description;
    TimePoint timestamp{};
    bool success = false;
    std::optional<std::string> agentType;

    ToolHistoryEntry(std::string tool, std::optional<std::string> description, TimePoint timestamp, bool success,
                     std::optional<std::string> agentType = std::nullopt)
        : tool(std::move(tool)), description(std::move(description)), timestamp(timestamp), success(success),
          agentType(std::move(agentType)) {}

    bool operator==(const ToolHistoryEntry&) const = default;
};

} // namespace torvel
