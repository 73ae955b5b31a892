/*
 * Turns the exceptions of the library's `dump` into an empty result.
 */
#include "TorvelCore/Support/JSONWriting.h"

namespace torvel::JSONWriting {

std::optional<std::string> write(const JSON& value) {
    try {
        return value.dump();
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> writeReplacingInvalidUTF8(const JSON& value) {
    try {
        // Indent -1 keeps the text compact; `false` leaves non-ASCII characters unescaped.
        return value.dump(-1, ' ', false, JSON::error_handler_t::replace);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace torvel::JSONWriting
