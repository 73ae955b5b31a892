#pragma once

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// Reads the title the agent itself gave a session (Codex thread names, Claude Code custom and
// generated titles) into the card.
struct ProviderTitles {
    std::function<void(const std::string& sessionId, const std::optional<std::string>& providerSessionId,
                       bool readNow)>
        refresh;

    // Until titles are read a card keeps the title its own fields give it.
    static ProviderTitles standIn();
};

} // namespace torvel
