/*
 * Parses the app's reply and maps its behavior to one of two fixed texts; the returned views point
 * at constants, so they outlive the response.
 */
#include "TorvelBridge/CopilotReply.h"

#include "TorvelBridge/ReplyBehavior.h"
#include "TorvelCore/Support/JSON.h"

namespace torvel::CopilotReply {

std::optional<std::string_view> form(std::string_view response) {
    const std::optional<JSON> reply = JSONReading::parse(response);
    if (!reply || !reply->is_object()) return std::nullopt;
    const std::optional<std::string> behavior = ReplyBehavior::of(*reply);
    if (ReplyBehavior::allows(behavior)) return allow;
    if (behavior == "deny") return deny;
    return std::nullopt;
}

} // namespace torvel::CopilotReply
