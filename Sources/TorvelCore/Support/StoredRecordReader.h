#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Reads one stored record's JSON object key by key. An optional key may be missing or null;
// a required key must hold a value; a value of the wrong type, a date not in the stored form
// or an enumeration text that is no case name fails the whole record. Unknown keys are ignored.
// Every read after a failure still answers (with an empty value), so a decoder reads all its
// fields and checks `ok()` once at the end. Never throws.
class StoredRecordReader {
public:
    // A value that is not an object fails at once.
    explicit StoredRecordReader(const JSON& object);

    bool ok() const { return good; }
    void fail() { good = false; }

    std::optional<std::string> optionalString(std::string_view key);
    std::string requiredString(std::string_view key);
    std::optional<bool> optionalBoolean(std::string_view key);
    bool requiredBoolean(std::string_view key);
    std::optional<std::uint64_t> optionalUnsigned(std::string_view key);
    std::uint64_t requiredUnsigned(std::string_view key);
    std::optional<std::int64_t> optionalInteger(std::string_view key);
    std::int64_t requiredInteger(std::string_view key);
    std::optional<std::int32_t> optionalInt32(std::string_view key);
    std::optional<TimePoint> optionalDate(std::string_view key);
    TimePoint requiredDate(std::string_view key);
    // The member's value when present and not null; a required one that is missing fails.
    const JSON* optionalMember(std::string_view key);
    const JSON* requiredMember(std::string_view key);

    template <typename E>
    std::optional<E> optionalRaw(std::string_view key) {
        const auto text = optionalString(key);
        if (!text) return std::nullopt;
        auto value = fromRaw<E>(*text);
        if (!value) fail();
        return value;
    }

    template <typename E>
    E requiredRaw(std::string_view key, E placeholder) {
        const auto text = optionalString(key);
        if (!text) {
            fail();
            return placeholder;
        }
        auto value = fromRaw<E>(*text);
        if (!value) fail();
        return value.value_or(placeholder);
    }

    // Single values, for the elements of arrays and maps.
    static std::optional<std::uint64_t> unsignedValue(const JSON& value);
    static std::optional<std::int64_t> integerValue(const JSON& value);

    // An object read as a map through `decode`; nothing when it is not an object or any value
    // does not decode.
    template <typename T, typename Decode>
    static std::optional<std::map<std::string, T>> mapValue(const JSON& value, Decode decode) {
        if (!value.is_object()) return std::nullopt;
        std::map<std::string, T> result;
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::optional<T> element = decode(it.value());
            if (!element) return std::nullopt;
            result.emplace(it.key(), std::move(*element));
        }
        return result;
    }

    // Reads an optional member as a map; a present value that does not read fails the record.
    template <typename T, typename Decode>
    std::optional<std::map<std::string, T>> optionalMap(std::string_view key, Decode decode) {
        const JSON* value = optionalMember(key);
        if (!value) return std::nullopt;
        auto result = mapValue<T>(*value, decode);
        if (!result) fail();
        return result;
    }

    template <typename T, typename Decode>
    std::map<std::string, T> requiredMap(std::string_view key, Decode decode) {
        const JSON* value = requiredMember(key);
        if (!value) return {};
        auto result = mapValue<T>(*value, decode);
        if (!result) {
            fail();
            return {};
        }
        return std::move(*result);
    }

private:
    const JSON& object;
    bool good;
};

} // namespace torvel
