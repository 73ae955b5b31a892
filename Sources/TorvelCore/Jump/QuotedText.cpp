/*
 * Builds a double-quoted copy of a text in one pass over its bytes, escaping what would end the
 * quotes or break the line.
 */
#include "TorvelCore/Jump/QuotedText.h"

#include <cstdio>

namespace torvel::QuotedText {

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': result += "\\\""; break;
        case '\\': result += "\\\\"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                result += escaped;
            } else {
                result += c;
            }
        }
    }
    result += '"';
    return result;
}

} // namespace torvel::QuotedText
