/*
 * Turns a request id into its JSON value and reads one back from a received value.
 */
#include "TorvelCore/CodexRPC/CodexRequestID.h"

namespace torvel {

AnyCodableLike CodexRequestID::jsonValue() const {
    if (const auto* number = asInt()) return *number;
    // The variant holds one of two types, so what is not an integer is a text.
    return *asString();
}

std::optional<CodexRequestID> CodexRequestID::decode(const AnyCodableLike* value) {
    if (value == nullptr) return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&value->value)) return integer(*flag ? 1 : 0);
    if (const auto number = value->asInt()) return integer(*number);
    if (const auto* string = std::get_if<std::string>(&value->value)) return text(*string);
    return std::nullopt;
}

} // namespace torvel
