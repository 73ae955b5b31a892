#pragma once

#include "Torvel/L10n/TextLookup.h"

#include <string>

namespace torvel {

// The notice in the session list that the Claude desktop app's chat store cannot be read.
struct ClaudeBlindNoticePlan {
    std::string title(const TextLookup& string) const { return string("claude_blind_title"); }
    std::string sentence(const TextLookup& string) const { return string("claude_blind_sentence"); }
    // The title, ". " and the sentence, spoken as one.
    std::string spokenStatement(const TextLookup& string) const { return title(string) + ". " + sentence(string); }
    std::string dismissLabel(const TextLookup& string) const { return string("limit_box_dismiss"); }
    // The close button in full while the pointer is on it.
    static double closeOpacity(bool hovering) { return hovering ? 1.0 : 0.8; }

    bool operator==(const ClaudeBlindNoticePlan&) const = default;
};

} // namespace torvel
