/*
 * Implements an immutable value whose variant holds scalars in place and strings, entries and
 * elements behind shared const pointers. The static makers wrap their payload in the matching
 * variant alternative, and the accessors ask the variant for it and give nothing for another kind.
 * Copying a value copies only a pointer at most, so copies share one payload that no method here
 * changes. Equality recurses through entries and elements and stops early where both sides point
 * at the same payload.
 */
#include "TorvelCore/Claudechat/V8Value.h"

#include "TorvelCore/Text/CanonicalEquivalence.h"

#include <cmath>

namespace torvel {

namespace {

// NaN never equals itself under ==, so without the second test two separately read values holding
// NaN in the same place would differ. 0.0 and -0.0 count as equal.
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

template <typename T>
bool samePointee(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    // Values sharing a payload, such as copies, are equal without a walk. The shortcut agrees with
    // a full walk only because NaN equals NaN here.
    if (a == b) return true;
    if constexpr (std::is_same_v<T, std::string>) {
        return Text::canonicallyEquivalent(*a, *b);
    } else {
        return *a == *b;
    }
}

} // namespace

// A key spelled with "é" as one code point equals the same key with "e" and a combining accent,
// whereas member() needs the exact bytes.
bool V8Value::Entry::operator==(const Entry& other) const {
    return Text::canonicallyEquivalent(key, other.key) && value == other.value;
}

V8Value V8Value::boolean(bool value) { return V8Value(Storage(value)); }
V8Value V8Value::integer(std::int64_t value) { return V8Value(Storage(value)); }
V8Value V8Value::unsignedInteger(std::uint64_t value) { return V8Value(Storage(value)); }
V8Value V8Value::floatingPoint(double value) { return V8Value(Storage(value)); }
V8Value V8Value::date(double timeValue) { return V8Value(Storage(Date{timeValue})); }
V8Value V8Value::string(std::string value) {
    return V8Value(Storage(std::make_shared<const std::string>(std::move(value))));
}
V8Value V8Value::object(Entries entries) {
    return V8Value(Storage(std::make_shared<const Entries>(std::move(entries))));
}
V8Value V8Value::array(Elements elements) {
    return V8Value(Storage(std::make_shared<const Elements>(std::move(elements))));
}
V8Value V8Value::undefined() { return V8Value(); }
V8Value V8Value::null() { return V8Value(Storage(Null{})); }

// The table is indexed by the variant's position, not by the order of the Kind enum: a date sits
// at index 6 of Storage, so kinds[6] must be Kind::date. Reordering or adding a Storage
// alternative needs the same change here.
V8Value::Kind V8Value::kind() const {
    static constexpr Kind kinds[] = {Kind::undefined,       Kind::null,          Kind::boolean, Kind::integer,
                                     Kind::unsignedInteger, Kind::floatingPoint, Kind::date,    Kind::string,
                                     Kind::object,          Kind::array};
    return kinds[storage.index()];
}

std::optional<bool> V8Value::boolValue() const {
    if (const bool* value = std::get_if<bool>(&storage)) return *value;
    return std::nullopt;
}

const std::string* V8Value::stringValue() const {
    if (const auto* value = std::get_if<std::shared_ptr<const std::string>>(&storage)) return value->get();
    return nullptr;
}

const V8Value::Entries* V8Value::objectEntries() const {
    if (const auto* value = std::get_if<std::shared_ptr<const Entries>>(&storage)) return value->get();
    return nullptr;
}

const V8Value::Elements* V8Value::arrayElements() const {
    if (const auto* value = std::get_if<std::shared_ptr<const Elements>>(&storage)) return value->get();
    return nullptr;
}

std::optional<std::int64_t> V8Value::integerValue() const {
    if (const auto* value = std::get_if<std::int64_t>(&storage)) return *value;
    return std::nullopt;
}

std::optional<std::uint64_t> V8Value::unsignedValue() const {
    if (const auto* value = std::get_if<std::uint64_t>(&storage)) return *value;
    return std::nullopt;
}

std::optional<double> V8Value::doubleValue() const {
    if (const auto* value = std::get_if<double>(&storage)) return *value;
    if (const auto* value = std::get_if<Date>(&storage)) return value->timeValue;
    return std::nullopt;
}

const V8Value* V8Value::member(std::string_view key) const {
    const Entries* entries = objectEntries();
    if (!entries) return nullptr;
    for (const Entry& entry : *entries) {
        // The scan runs from the front and stops at the first match, so a repeated key's later
        // entries can only be reached through objectEntries().
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 comes back as 9007199254740992. Use
// integerValue() or unsignedValue() where the exact number matters.
std::optional<double> V8Value::numberValue() const {
    if (const auto value = integerValue()) return static_cast<double>(*value);
    if (const auto value = unsignedValue()) return static_cast<double>(*value);
    return doubleValue();
}

bool V8Value::operator==(const V8Value& other) const {
    // Kinds are not converted, so integer 1 differs from floatingPoint 1.0. This test must come
    // first: std::get below throws when the other side holds a different alternative.
    if (storage.index() != other.storage.index()) return false;
    return std::visit(
        [&](const auto& mine) -> bool {
            using T = std::decay_t<decltype(mine)>;
            const T& theirs = std::get<T>(other.storage);
            if constexpr (std::is_same_v<T, Undefined> || std::is_same_v<T, Null>) {
                return true;
            } else if constexpr (std::is_same_v<T, double>) {
                return sameNumber(mine, theirs);
            } else if constexpr (std::is_same_v<T, Date>) {
                return sameNumber(mine.timeValue, theirs.timeValue);
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> ||
                                 std::is_same_v<T, std::uint64_t>) {
                return mine == theirs;
            } else {
                // Vectors compare element by element in order, so two objects with the same
                // entries in another order are unequal.
                return samePointee(mine, theirs);
            }
        },
        storage);
}

} // namespace torvel
