#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace torvel {

// One value of the desktop app's store as V8 serialised it: the subset of script values that
// JSON-like data needs. Objects, arrays and strings are shared, not copied, between the values
// that hold them, so a value that refers back to an earlier one costs no memory of its own.
class V8Value {
public:
    enum class Kind { boolean, integer, unsignedInteger, floatingPoint, date, string, object, array, undefined, null };

    struct Entry;
    using Entries = std::vector<Entry>;   // in the order read; a repeated key gives a further entry
    using Elements = std::vector<V8Value>;

    V8Value() = default;  // undefined

    static V8Value boolean(bool value);
    static V8Value integer(std::int64_t value);
    static V8Value unsignedInteger(std::uint64_t value);
    static V8Value floatingPoint(double value);
    static V8Value date(double timeValue);  // milliseconds since 1970, as stored
    static V8Value string(std::string value);
    static V8Value object(Entries entries);
    static V8Value array(Elements elements);
    static V8Value undefined();
    static V8Value null();

    Kind kind() const;
    bool isObject() const { return kind() == Kind::object; }
    bool isArray() const { return kind() == Kind::array; }

    std::optional<bool> boolValue() const;
    // The text of a string value; none for any other kind.
    const std::string* stringValue() const;
    const Entries* objectEntries() const;
    const Elements* arrayElements() const;
    // The payload of an integer, unsigned, double or date value, as it is.
    std::optional<std::int64_t> integerValue() const;
    std::optional<std::uint64_t> unsignedValue() const;
    std::optional<double> doubleValue() const;  // floatingPoint and date

    // The value of the first entry named `key` of an object; none for another kind or no such entry.
    const V8Value* member(std::string_view key) const;
    // An integer, unsigned, double or date value read as a double; none for any other kind.
    std::optional<double> numberValue() const;

    // Same kind and equal payloads; doubles and dates compare as numbers with NaN equal to NaN.
    bool operator==(const V8Value& other) const;

private:
    struct Undefined {};
    struct Null {};
    struct Date {
        double timeValue = 0;
    };
    using Storage = std::variant<Undefined, Null, bool, std::int64_t, std::uint64_t, double, Date,
                                 std::shared_ptr<const std::string>, std::shared_ptr<const Entries>,
                                 std::shared_ptr<const Elements>>;
    explicit V8Value(Storage storage) : storage(std::move(storage)) {}

    Storage storage;
};

struct V8Value::Entry {
    std::string key;
    V8Value value;
    bool operator==(const Entry& other) const;
};

} // namespace torvel
