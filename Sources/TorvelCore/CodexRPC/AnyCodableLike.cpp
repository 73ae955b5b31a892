/*
 * Converts between the JSON library's values and the variant the Codex clients hold, and reads
 * single kinds back out of it. Both conversions walk arrays and objects recursively and build a
 * separate tree, so neither side refers to the other afterwards. The readers answer with nothing
 * when another kind is held; only the two number readers convert, each accepting the other's kind.
 */
#include "TorvelCore/CodexRPC/AnyCodableLike.h"

#include <cmath>

namespace torvel {

AnyCodableLike AnyCodableLike::from(const JSON* json) {
    // A missing value and a JSON null end up as the same `Null`, so callers cannot tell them apart
    // afterwards.
    if (json == nullptr) return {};
    switch (json->type()) {
    case JSON::value_t::boolean:
        return json->get<bool>();
    case JSON::value_t::number_integer:
        return json->get<std::int64_t>();
    // The JSON library parses a whole number without a minus sign as unsigned, so a plain 5
    // arrives here and still has to become an `int`.
    case JSON::value_t::number_unsigned: {
        // Past the signed range a whole number can only be kept as a double.
        const auto number = json->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(number);
        return static_cast<double>(number);
    }
    case JSON::value_t::number_float:
        return json->get<double>();
    case JSON::value_t::string:
        return json->get_ref<const std::string&>();
    case JSON::value_t::array: {
        Array array;
        array.reserve(json->size());
        for (const auto& element : *json) array.push_back(from(&element));
        return array;
    }
    case JSON::value_t::object: {
        Object object;
        for (const auto& [key, member] : json->items()) object.emplace(key, from(&member));
        return object;
    }
    // Null lands here, as do the library's kinds that have no counterpart in the variant.
    default:
        return {};
    }
}

std::optional<std::string> AnyCodableLike::asString() const {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::nullopt;
}

std::optional<bool> AnyCodableLike::asBool() const {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    return std::nullopt;
}

// The range test must come before the cast, because casting a double that does not fit is
// undefined. 2.9 gives 2 and -2.9 gives -2.
std::optional<std::int64_t> AnyCodableLike::asInt() const {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* number = std::get_if<double>(&value)) {
        // -2^63 and 2^63 are exact doubles; the range is closed below and open above.
        if (std::isfinite(*number) && *number >= -9223372036854775808.0 && *number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(*number);
        }
    }
    return std::nullopt;
}

std::optional<double> AnyCodableLike::asDouble() const {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    // Beyond 2^53 this may round: 9007199254740993 comes back as 9007199254740992.
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    return std::nullopt;
}

std::optional<JSON> AnyCodableLike::toJSON() const {
    if (const auto* flag = std::get_if<bool>(&value)) return JSON(*flag);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return JSON(*integer);
    if (const auto* number = std::get_if<double>(&value)) {
        // The JSON library would write such a number as null, changing the message silently, so
        // the conversion gives up instead.
        if (!std::isfinite(*number)) return std::nullopt;
        return JSON(*number);
    }
    if (const auto* text = std::get_if<std::string>(&value)) return JSON(*text);
    if (const auto* array = std::get_if<Array>(&value)) {
        JSON out = JSON::array();
        for (const auto& element : *array) {
            auto converted = element.toJSON();
            // One unwritable element discards the whole result; a partial array never gets out.
            if (!converted) return std::nullopt;
            out.push_back(std::move(*converted));
        }
        return out;
    }
    if (const auto* object = std::get_if<Object>(&value)) {
        JSON out = JSON::object();
        for (const auto& [key, member] : *object) {
            auto converted = member.toJSON();
            if (!converted) return std::nullopt;
            out.emplace(key, std::move(*converted));
        }
        return out;
    }
    // Only `Null` is left once the six other kinds have been tried.
    return JSON(nullptr);
}

// The pointer leads into this value's own map, so it is good only while that value lives and keeps
// the member. A member that is present but null gives a pointer to `Null`, not a null pointer.
const AnyCodableLike* AnyCodableLike::member(std::string_view key) const {
    const Object* object = asObject();
    if (object == nullptr) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &found->second;
}

} // namespace torvel
