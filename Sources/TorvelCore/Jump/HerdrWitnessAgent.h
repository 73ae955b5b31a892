#pragma once

#include <optional>
#include <string>

namespace torvel {

// A pane row of herdr's agent list as the live witness keeps it.
struct HerdrWitnessAgent {
    std::string paneID;                    // never empty
    std::optional<std::string> sessionID;  // only when the row names its session by id
    std::string workspaceID;
    std::string agentStatus = "unknown";
    std::optional<std::string> tokensProvider;
    std::optional<std::string> tokensLimit;
    std::optional<std::string> paneName;
    std::optional<std::string> tabID;
    std::optional<std::string> terminalTitleStripped;
    std::optional<std::string> agent;
    std::optional<std::string> cwd;

    bool operator==(const HerdrWitnessAgent&) const = default;
};

} // namespace torvel
