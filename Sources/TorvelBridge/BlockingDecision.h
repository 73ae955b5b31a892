#pragma once

#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Whether an agent waits on the bridge for a decision: a permission request or a question. The
// agent then reads the app's reply from the bridge's standard output.
struct BlockingDecision {
    bool isGeminiBasedSource = false;
    bool isPermission = false;
    bool isQuestion = false;
    bool isCopilotSource = false;
    // A Gemini CLI call that the built-in policy says Gemini decides without asking: the app most
    // likely lets it go at once (its answer still decides).
    bool isGeminiCallRunWithoutAsking = false;

    bool isBlocking() const { return isPermission || isQuestion; }
    // Gemini-family agents wait for a permission answer in their own form and treat silence badly.
    bool isGeminiPermission() const { return isGeminiBasedSource && isPermission; }
    // Copilot CLI reads a permission answer in its own form.
    bool isCopilotPermission() const { return isCopilotSource && isPermission; }

    // Gemini and Google Antigravity read replies in their own form.
    static bool isGeminiFamily(const std::optional<std::string>& sourceTag,
                               const std::optional<std::string>& effectiveSource);

    // `eventName` is the payload's raw event name, `normalizedEventName` its canonical form.
    static BlockingDecision decide(const JSON& payload, const std::optional<std::string>& sourceTag,
                                   const std::optional<std::string>& effectiveSource, std::string_view eventName,
                                   std::string_view normalizedEventName);

    bool operator==(const BlockingDecision&) const = default;
};

} // namespace torvel
