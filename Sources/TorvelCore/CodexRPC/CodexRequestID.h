#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace torvel {

// A JSON-RPC request id, integer or text: the key of every table of pending requests. An `int` 1
// and a `string` "1" are different ids.
struct CodexRequestID {
    std::variant<std::int64_t, std::string> value;

    static CodexRequestID integer(std::int64_t number) { return {number}; }
    static CodexRequestID text(std::string text) { return {std::move(text)}; }

    const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&value); }
    const std::string* asString() const { return std::get_if<std::string>(&value); }

    // The id as it is written back: a number for `int`, a text for `string`.
    AnyCodableLike jsonValue() const;

    // The lenient reading of the line protocol: a number gives its integer value (a fraction
    // truncated, true and false 1 and 0), a text itself; anything else, or no value, nothing.
    static std::optional<CodexRequestID> decode(const AnyCodableLike* value);

    auto operator<=>(const CodexRequestID&) const = default;
    bool operator==(const CodexRequestID&) const = default;
};

} // namespace torvel

template <>
struct std::hash<torvel::CodexRequestID> {
    std::size_t operator()(const torvel::CodexRequestID& id) const noexcept {
        if (const auto* number = id.asInt()) return std::hash<std::int64_t>{}(*number);
        return std::hash<std::string>{}(*id.asString()) ^ 0x9e3779b97f4a7c15ull;
    }
};
