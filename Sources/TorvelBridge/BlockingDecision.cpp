#include "TorvelBridge/BlockingDecision.h"

#include "TorvelCore/Gemini/GeminiToolPolicy.h"
#include "TorvelCore/Session/PermissionNotice.h"
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

namespace {

bool isGeminiName(const std::optional<std::string>& source) {
    return source && SessionSnapshot::geminiFamilySources().contains(*source);
}

bool announcesAsk(const std::optional<std::string>& source, std::string_view normalizedEventName, const JSON& payload) {
    const std::optional<std::string> canonical = SessionSnapshot::normalizedSupportedSource(source);
    return canonical && PermissionNotice::announcesAsk(*canonical, normalizedEventName, payload);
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
    // An agent that only tells of its ask reads no answer, so nothing waits for one. Gemini has
    // no permission event of its own: its pre-tool hook is where it waits for one.
    const bool notice = announcesAsk(sourceTag, normalizedEventName, payload) ||
                        announcesAsk(effectiveSource, normalizedEventName, payload);
    decision.isPermission = (normalizedEventName == "PermissionRequest" && !notice) ||
                            (decision.isGeminiBasedSource && normalizedEventName == "PreToolUse");
    // The built-in policy only: an installed Gemini's own files are the app's to read.
    const std::optional<std::string> tool =
        decision.isGeminiPermission() && effectiveSource == "gemini" ? JSONReading::string(payload, "tool_name")
                                                                     : std::nullopt;
    decision.isGeminiCallRunWithoutAsking =
        tool && GeminiToolPolicy::builtIn().runsWithoutAsking(*tool, JSONReading::member(payload, "tool_input"));
    // Any string counts, even an empty one: the agent waits as soon as it asks.
    const bool asks = JSONReading::string(payload, "question").has_value();
    decision.isQuestion = (normalizedEventName == "Notification" || eventName == "afterAgentThought") && asks && !notice;
    return decision;
}

} // namespace torvel
