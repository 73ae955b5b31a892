#include "TorvelBridge/ReplyBehavior.h"

namespace torvel::ReplyBehavior {

std::optional<std::string> of(const JSON& reply) {
    const JSON* output = JSONReading::member(reply, "hookSpecificOutput");
    const JSON* decision = output ? JSONReading::member(*output, "decision") : nullptr;
    return decision ? JSONReading::string(*decision, "behavior") : std::nullopt;
}

bool allows(const std::optional<std::string>& behavior) { return behavior == "allow" || behavior == "always"; }

} // namespace torvel::ReplyBehavior
