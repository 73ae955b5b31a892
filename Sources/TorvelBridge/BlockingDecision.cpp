#include "TorvelBridge/BlockingDecision.h"

namespace torvel {

namespace {

bool isGeminiName(const std::optional<std::string>& source) {
    return source == "google-antigravity" || source == "gemini";
}

} // namespace

bool BlockingDecision::isGeminiFamily(const std::optional<std::string>& sourceTag,
                                      const std::optional<std::string>& effectiveSource) {
    return isGeminiName(sourceTag) || isGeminiName(effectiveSource);
}

BlockingDecision BlockingDecision::decide(const JSON& payload, const std::optional<std::string>& sourceTag,
                                          const std::optional<std::string>& effectiveSource,
                                          std::string_view eventName, std::string_view normalizedEventName) {
    BlockingDecision decision;
    decision.isGeminiBasedSource = isGeminiFamily(sourceTag, effectiveSource);
    decision.isCopilotSource = sourceTag == "copilot" || effectiveSource == "copilot";
    // Gemini has no permission event of its own: its pre-tool hook is where it waits for one.
    decision.isPermission = normalizedEventName == "PermissionRequest" ||
                            (decision.isGeminiBasedSource && normalizedEventName == "PreToolUse");
    // Any string counts, even an empty one: the agent waits as soon as it asks.
    const bool asks = JSONReading::string(payload, "question").has_value();
    decision.isQuestion = (normalizedEventName == "Notification" || eventName == "afterAgentThought") && asks;
    return decision;
}

} // namespace torvel
