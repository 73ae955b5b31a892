#pragma once

#include "TorvelCore/Claude/ClaudeAgentListRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel::ClaudeAgentList {

// What a background job's "needs" holds while the job waits for its very first prompt.
inline constexpr std::string_view firstPromptNeeds = "send a prompt to start";

// What a background job's own state file says about it.
struct BackgroundJobState {
    std::optional<std::string> tempo;  // the job's state word
    bool awaitsFirstPrompt = false;
    bool namesNoNeed = false;          // "needs" missing, null or empty

    bool operator==(const BackgroundJobState&) const = default;

    // Nothing for bytes that are no JSON object.
    static std::optional<BackgroundJobState> decode(std::string_view bytes);
};

// A background job that the list shows as waiting although it merely rests: it waits only for its
// first prompt, or for nothing at all, so the card shows it idle rather than needing the user.
bool isDormant(const Record& record, const std::optional<BackgroundJobState>& state);

} // namespace torvel::ClaudeAgentList
