#include "TorvelCore/CodexRPC/AnyCodableLikeReader.h"

#include "TorvelCore/Support/JSON.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace torvel::AnyCodableLikeReader {

namespace {

// Builds the value as the parser walks the text: each open container waits on the stack, with
// the key its next member goes under.
class Builder {
public:
    explicit Builder(Numbers numbers) : numbers(numbers) {}

    bool null() { return place(AnyCodableLike()); }
    bool boolean(bool value) { return place(AnyCodableLike(value)); }
    bool number_integer(JSON::number_integer_t value) { return place(AnyCodableLike(static_cast<std::int64_t>(value))); }
    bool number_unsigned(JSON::number_unsigned_t value) {
        if (value <= static_cast<JSON::number_unsigned_t>(INT64_MAX)) return place(AnyCodableLike(static_cast<std::int64_t>(value)));
        return place(AnyCodableLike(static_cast<double>(value)));
    }
    bool number_float(JSON::number_float_t value, const JSON::string_t& text) {
        // Digits alone reach here only when they overflow 64 bits: those stay a double. -2^63 and
        // 2^63 are exact doubles; the 64-bit range is closed below and open above.
        const bool written = text.find_first_of(".eE") != JSON::string_t::npos;
        if (numbers == Numbers::wholeAsInt && written && std::trunc(value) == value && value >= -9223372036854775808.0 &&
            value < 9223372036854775808.0) {
            return place(AnyCodableLike(static_cast<std::int64_t>(value)));
        }
        return place(AnyCodableLike(static_cast<double>(value)));
    }
    bool string(JSON::string_t& value) { return place(AnyCodableLike(std::move(value))); }
    bool binary(JSON::binary_t&) { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(AnyCodableLike::Object{}); }
    bool key(JSON::string_t& name) {
        stack.back().key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(AnyCodableLike::Array{}); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) { return fail(error.what()); }

    std::optional<AnyCodableLike> result;
    std::string failure;

private:
    struct Open {
        AnyCodableLike container;
        std::string key;
    };

    bool fail(std::string description) {
        if (failure.empty()) failure = std::move(description);
        return false;
    }

    bool open(AnyCodableLike container) {
        if (stack.size() >= JSONReading::maximumDepth) return fail("the text is nested too deeply");
        stack.push_back(Open{std::move(container), {}});
        return true;
    }

    bool close() {
        AnyCodableLike done = std::move(stack.back().container);
        stack.pop_back();
        return place(std::move(done));
    }

    bool place(AnyCodableLike value) {
        if (stack.empty()) {
            result = std::move(value);
            return true;
        }
        Open& top = stack.back();
        if (auto* array = std::get_if<AnyCodableLike::Array>(&top.container.value)) {
            array->push_back(std::move(value));
        } else {
            // A repeated key keeps its last value.
            std::get<AnyCodableLike::Object>(top.container.value).insert_or_assign(std::move(top.key), std::move(value));
        }
        return true;
    }

    Numbers numbers;
    std::vector<Open> stack;
};

} // namespace

std::variant<AnyCodableLike, Failure> read(std::string_view bytes, Numbers numbers) {
    Builder builder(numbers);
    const bool parsed = JSON::sax_parse(bytes.begin(), bytes.end(), &builder, JSON::input_format_t::json, true);
    if (!parsed || !builder.result) {
        return Failure{builder.failure.empty() ? std::string("the text is not JSON") : builder.failure};
    }
    return std::move(*builder.result);
}

} // namespace torvel::AnyCodableLikeReader
