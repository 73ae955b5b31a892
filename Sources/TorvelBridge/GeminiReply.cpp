#include "TorvelBridge/GeminiReply.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::GeminiReply {

namespace {

bool allowsBehavior(const JSON& reply) {
    const JSON* output = JSONReading::member(reply, "hookSpecificOutput");
    const JSON* decision = output ? JSONReading::member(*output, "decision") : nullptr;
    const std::optional<std::string> behavior = decision ? JSONReading::string(*decision, "behavior") : std::nullopt;
    return behavior == "allow" || behavior == "always";
}

} // namespace

std::string form(std::string_view response) {
    if (const std::optional<JSON> reply = JSONReading::parse(response); reply && reply->is_object()) {
        return std::string(allowsBehavior(*reply) ? allow : deny);
    }
    // Text that cannot be decoded counts as empty, so it denies.
    const bool decodable = Text::isValidUTF8(response);
    const bool allows = decodable && (Text::contains(response, R"("behavior":"allow")") ||
                                      Text::contains(response, R"("behavior":"always")"));
    return std::string(allows ? allow : deny);
}

} // namespace torvel::GeminiReply
