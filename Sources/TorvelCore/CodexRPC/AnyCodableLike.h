#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace torvel {

// The JSON value the Codex clients hold once a message has been read: one case per JSON kind,
// compared by value. An `int` 1 and a `double` 1.0 are different values; a NaN equals nothing.
class AnyCodableLike {
public:
    struct Null {
        bool operator==(const Null&) const = default;
    };
    using Array = std::vector<AnyCodableLike>;
    using Object = std::map<std::string, AnyCodableLike, std::less<>>;
    using Value = std::variant<bool, std::int64_t, double, std::string, Array, Object, Null>;

    AnyCodableLike() : value(Null{}) {}
    AnyCodableLike(std::nullptr_t) : value(Null{}) {}
    AnyCodableLike(Null) : value(Null{}) {}
    AnyCodableLike(bool flag) : value(flag) {}
    // Every integer type is an `int`; without this a `char const*` or an `int` could pick `bool`.
    template <typename Integer,
              std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>, int> = 0>
    AnyCodableLike(Integer number) : value(static_cast<std::int64_t>(number)) {}
    AnyCodableLike(double number) : value(number) {}
    AnyCodableLike(std::string text) : value(std::move(text)) {}
    AnyCodableLike(std::string_view text) : value(std::string(text)) {}
    AnyCodableLike(const char* text) : value(std::string(text)) {}
    AnyCodableLike(Array array) : value(std::move(array)) {}
    AnyCodableLike(Object object) : value(std::move(object)) {}

    // A value as the JSON reader delivers it; no value at all is `null`. Never fails.
    static AnyCodableLike from(const JSON* json);
    static AnyCodableLike from(const JSON& json) { return from(&json); }

    const Object* asObject() const { return std::get_if<Object>(&value); }
    const Array* asArray() const { return std::get_if<Array>(&value); }
    std::optional<std::string> asString() const;
    std::optional<bool> asBool() const;
    // A `double` that is finite and within the 64-bit range, truncated toward zero, also answers.
    std::optional<std::int64_t> asInt() const;
    std::optional<double> asDouble() const;
    bool isNull() const { return std::holds_alternative<Null>(value); }

    // The value for the JSON writer; nothing when it holds a number JSON cannot write (a NaN or
    // an infinity), at any depth.
    std::optional<JSON> toJSON() const;

    // The member `key` of an object; nothing for a missing key or a value that is no object.
    const AnyCodableLike* member(std::string_view key) const;

    bool operator==(const AnyCodableLike&) const = default;

    Value value;
};

} // namespace torvel
