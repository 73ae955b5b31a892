/*
 * Turns the app's reply into the allow or deny text a Gemini-family agent reads, trusting the
 * parsed object first and searching the raw text only when no object comes out.
 */
#include "TorvelBridge/GeminiReply.h"

#include "TorvelBridge/ReplyBehavior.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::GeminiReply {

std::string form(std::string_view response) {
    if (const std::optional<JSON> reply = JSONReading::parse(response); reply && reply->is_object()) {
        return std::string(ReplyBehavior::allows(ReplyBehavior::of(*reply)) ? allow : deny);
    }
    // Text that cannot be decoded counts as empty, so it denies.
    const bool decodable = Text::isValidUTF8(response);
    // The search wants this exact spelling, so a space after the colon gives deny.
    const bool allows = decodable && (Text::contains(response, R"("behavior":"allow")") ||
                                      Text::contains(response, R"("behavior":"always")"));
    return std::string(allows ? allow : deny);
}

} // namespace torvel::GeminiReply
