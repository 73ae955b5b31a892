#include "TorvelCore/Copilot/CopilotTurnEnd.h"

#include "TorvelCore/Copilot/CopilotSessionEvents.h"
#include "TorvelCore/Support/JSONWriting.h"

namespace torvel::CopilotTurnEnd {

namespace {

constexpr std::string_view replyKey = "last_assistant_message";

} // namespace

std::optional<std::string> replyLog(const HookEvent& event) {
    if (event.supportedSource() != "copilot" || event.normalizedName() != "Stop") return std::nullopt;
    if (event.member(replyKey) || event.member("_remote_host_id") || !event.sessionId) return std::nullopt;
    const std::string* log = event.text("transcript_path");
    if (!log || !CopilotSessionEvents::isSessionLog(*log, *event.sessionId)) return std::nullopt;
    return *log;
}

bool isLogged(const std::string& log, const HookEvent& event) {
    const std::optional<std::int64_t> timestamp = JSONReading::integer(event.member("timestamp"));
    return !timestamp || CopilotSessionEvents::logsHookStart(log, "agentStop", *timestamp);
}

std::optional<HookEvent> withReply(const HookEvent& event) {
    const std::optional<std::string> log = replyLog(event);
    if (!log) return std::nullopt;
    std::optional<std::string> reply = CopilotSessionEvents::readTurnReply(*log);
    if (!reply) return std::nullopt;
    JSON payload = event.rawJSON;
    payload[std::string(replyKey)] = std::move(*reply);
    const std::optional<std::string> bytes = JSONWriting::writeReplacingInvalidUTF8(payload);
    return bytes ? HookEvent::make(*bytes) : std::nullopt;
}

} // namespace torvel::CopilotTurnEnd
