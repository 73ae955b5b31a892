/*
 * Reads typed members out of a JSON object, noting each failure through `fail()` and going on with
 * an empty or default value. Optional readers take a missing member as no value and fail on one of
 * the wrong type; required readers fail on both. Narrower readers build on wider ones: dates on
 * strings, 32-bit integers on 64-bit ones.
 */
#include "TorvelCore/Support/StoredRecordReader.h"

#include "TorvelCore/Support/ISO8601.h"

#include <limits>

namespace torvel {

// Anything but an object starts out as failed, and its members then read as missing.
StoredRecordReader::StoredRecordReader(const JSON& object) : object(object), good(object.is_object()) {}

const JSON* StoredRecordReader::optionalMember(std::string_view key) {
    if (!object.is_object()) return nullptr;
    const JSON* value = JSONReading::member(object, key);
    // A stored null counts as missing, so it satisfies an optional reader but fails a required
    // one.
    if (!value || value->is_null()) return nullptr;
    return value;
}

const JSON* StoredRecordReader::requiredMember(std::string_view key) {
    const JSON* value = optionalMember(key);
    if (!value) fail();
    return value;
}

std::optional<std::string> StoredRecordReader::optionalString(std::string_view key) {
    const JSON* value = optionalMember(key);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        fail();
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string StoredRecordReader::requiredString(std::string_view key) {
    // This lookup fails a missing member and the next call fails a wrong type, so either fault is
    // noted once; the other required readers work the same way.
    if (!requiredMember(key)) return {};
    return optionalString(key).value_or(std::string());
}

std::optional<bool> StoredRecordReader::optionalBoolean(std::string_view key) {
    const JSON* value = optionalMember(key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) {
        fail();
        return std::nullopt;
    }
    return value->get<bool>();
}

bool StoredRecordReader::requiredBoolean(std::string_view key) {
    if (!requiredMember(key)) return false;
    return optionalBoolean(key).value_or(false);
}

std::optional<std::uint64_t> StoredRecordReader::unsignedValue(const JSON& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // Unsigned numbers were taken above, so this one is signed and only its sign needs a test.
    if (value.is_number_integer()) {
        const auto signedValue = value.get<std::int64_t>();
        if (signedValue < 0) return std::nullopt;
        return static_cast<std::uint64_t>(signedValue);
    }
    if (value.is_number_float()) {
        // A whole number written with a fraction part, inside the range.
        const double d = value.get<double>();
        // The range is tested first, because converting a double outside it is undefined. The
        // limit is 2^64, as the largest 64-bit value has no exact double. 3.0 passes as 3; 3.5
        // becomes 3 on the way there and back, and is refused.
        if (d >= 0 && d < 18446744073709551616.0 && d == static_cast<double>(static_cast<std::uint64_t>(d))) {
            return static_cast<std::uint64_t>(d);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> StoredRecordReader::integerValue(const JSON& value) {
    if (value.is_number_unsigned()) {
        const auto unsignedNumber = value.get<std::uint64_t>();
        // Numbers above 2^63 - 1 are refused, not wrapped round to negative ones.
        if (unsignedNumber > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(unsignedNumber);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // -2^63 is itself a valid value and is let in; 2^63 is one past the largest and is kept
        // out.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 &&
            d == static_cast<double>(static_cast<std::int64_t>(d))) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> StoredRecordReader::optionalUnsigned(std::string_view key) {
    const JSON* value = optionalMember(key);
    if (!value) return std::nullopt;
    auto number = unsignedValue(*value);
    if (!number) fail();
    return number;
}

std::uint64_t StoredRecordReader::requiredUnsigned(std::string_view key) {
    if (!requiredMember(key)) return 0;
    return optionalUnsigned(key).value_or(0);
}

std::optional<std::int64_t> StoredRecordReader::optionalInteger(std::string_view key) {
    const JSON* value = optionalMember(key);
    if (!value) return std::nullopt;
    auto number = integerValue(*value);
    if (!number) fail();
    return number;
}

std::int64_t StoredRecordReader::requiredInteger(std::string_view key) {
    if (!requiredMember(key)) return 0;
    return optionalInteger(key).value_or(0);
}

std::optional<std::int32_t> StoredRecordReader::optionalInt32(std::string_view key) {
    const auto number = optionalInteger(key);
    if (!number) return std::nullopt;
    // 2147483648 passes the 64-bit read but is refused here, before the cast could change it.
    if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
        fail();
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*number);
}

std::optional<TimePoint> StoredRecordReader::optionalDate(std::string_view key) {
    const auto text = optionalString(key);
    if (!text) return std::nullopt;
    auto date = ISO8601::parse(*text);
    // A value that is not a string has already failed above; this covers text that does not parse
    // as a date.
    if (!date) fail();
    return date;
}

TimePoint StoredRecordReader::requiredDate(std::string_view key) {
    if (!requiredMember(key)) return TimePoint{};
    // The default time point is also a real instant, so only the noted failure tells a bad date
    // from a stored one.
    return optionalDate(key).value_or(TimePoint{});
}

} // namespace torvel
