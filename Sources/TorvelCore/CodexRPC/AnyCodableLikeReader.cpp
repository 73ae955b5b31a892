/*
 * Reads one JSON text into an `AnyCodableLike` tree in a single forward pass, by recursive
 * descent. `read` makes a parser for each call; `document` takes the one value and refuses
 * anything but white space after it. The parse methods share the cursor `at`: each starts on the
 * first byte of its piece and leaves the cursor just past it. An empty optional, or false from
 * `unicodeEscape`, means failure and is passed straight up, and `failure` carries the reason to
 * the caller.
 */
#include "TorvelCore/CodexRPC/AnyCodableLikeReader.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace torvel::AnyCodableLikeReader {

namespace {

// A reader of JSON text (RFC 8259, as strict as the JSON library: no comments, no trailing
// commas, no leading zeros, no lone surrogates, UTF-8 only) written for speed: an app-server can
// write hundreds of megabytes of messages, most of their bytes inside strings, which are scanned
// a run at a time rather than a character at a time.
class Parser {
public:
    // Holds pointers into the caller's text without copying it, so the text must outlive the
    // parser.
    Parser(std::string_view text, Numbers numbers) : at(text.data()), end(text.data() + text.size()), numbers(numbers) {}

    // Good for one call per parser, since the cursor is never set back.
    std::optional<AnyCodableLike> document() {
        // A byte order mark may open the text, as the JSON library allows.
        if (end - at >= 3 && std::string_view(at, 3) == "\xEF\xBB\xBF") at += 3;
        skipSpace();
        auto value = parseValue(0);
        if (!value) return std::nullopt;
        skipSpace();
        // Without this, `1 2` would pass as the number 1.
        if (at != end) return fail("unexpected text after the value");
        return value;
    }

    // Empty until something is refused; `read` takes the reason from here.
    std::string failure;

private:
    std::nullopt_t fail(const char* description) {
        refuse(description);
        return std::nullopt;
    }
    // Keeps the first reason, the one closest to the fault. It returns false for methods that
    // answer with a bool, while `fail` wraps it for those that return an optional.
    bool refuse(const char* description) {
        if (failure.empty()) failure = description;
        return false;
    }

    void skipSpace() {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) ++at;
    }

    // The cursor moves only when the whole word matches. In `truex` the word matches, and the
    // caller then refuses the `x` as it looks for a separator or the end.
    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    // `depth` is the number of arrays and objects around this value. The caller has already
    // skipped white space, so the first byte alone decides the kind.
    std::optional<AnyCodableLike> parseValue(std::size_t depth) {
        if (at == end) return fail("the text ends where a value should be");
        switch (*at) {
        case '{': return parseObject(depth);
        case '[': return parseArray(depth);
        case '"': {
            auto text = parseString();
            if (!text) return std::nullopt;
            return AnyCodableLike(std::move(*text));
        }
        case 't':
            if (literal("true")) return AnyCodableLike(true);
            break;
        case 'f':
            if (literal("false")) return AnyCodableLike(false);
            break;
        case 'n':
            if (literal("null")) return AnyCodableLike();
            break;
        default:
            if (*at == '-' || (*at >= '0' && *at <= '9')) return parseNumber();
        }
        return fail("the text holds something that is not a JSON value");
    }

    std::optional<AnyCodableLike> parseObject(std::size_t depth) {
        // Bounds the recursion, so that deeply nested text cannot exhaust the stack. The outermost
        // container has depth 0, so exactly `maximumDepth` containers may be nested.
        if (depth >= JSONReading::maximumDepth) return fail("the text is nested too deeply");
        ++at;
        AnyCodableLike::Object object;
        skipSpace();
        // Only an object with no members may close here. After a comma the loop insists on a name,
        // which is how `{"a":1,}` is refused.
        if (at != end && *at == '}') {
            ++at;
            return AnyCodableLike(std::move(object));
        }
        for (;;) {
            skipSpace();
            if (at == end || *at != '"') return fail("an object's member has no name");
            auto key = parseString();
            if (!key) return std::nullopt;
            skipSpace();
            if (at == end || *at != ':') return fail("an object's member name is not followed by a colon");
            ++at;
            skipSpace();
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            // A repeated name keeps its last value.
            object.insert_or_assign(std::move(*key), std::move(*value));
            skipSpace();
            if (at == end) return fail("the text ends inside an object");
            if (*at == '}') {
                ++at;
                return AnyCodableLike(std::move(object));
            }
            if (*at != ',') return fail("an object's members are not separated by commas");
            ++at;
        }
    }

    std::optional<AnyCodableLike> parseArray(std::size_t depth) {
        if (depth >= JSONReading::maximumDepth) return fail("the text is nested too deeply");
        ++at;
        AnyCodableLike::Array array;
        skipSpace();
        // The empty array is taken before the loop. Inside it a value must follow each comma, so
        // `[1,]` fails in `parseValue` on the bracket.
        if (at != end && *at == ']') {
            ++at;
            return AnyCodableLike(std::move(array));
        }
        for (;;) {
            skipSpace();
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
            skipSpace();
            if (at == end) return fail("the text ends inside an array");
            if (*at == ']') {
                ++at;
                return AnyCodableLike(std::move(array));
            }
            if (*at != ',') return fail("an array's elements are not separated by commas");
            ++at;
        }
    }

    // From the opening quote to just past the closing one.
    std::optional<std::string> parseString() {
        ++at;
        std::string out;
        for (;;) {
            // A run stops at a quote, a backslash, a control character or the end. The cast to
            // unsigned matters where `char` is signed: bytes from 0x80 up would be negative and
            // would end the run as if they were control characters.
            const char* run = at;
            while (at != end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20) ++at;
            const std::string_view plain(run, static_cast<std::size_t>(at - run));
            // Checking run by run is enough: the bytes that stop a run are ASCII and never occur
            // inside a valid multi-byte sequence, so no valid character is split between two runs.
            if (!Text::isValidUTF8(plain)) return fail("a string is not valid UTF-8");
            out.append(plain);
            if (at == end) return fail("the text ends inside a string");
            if (*at == '"') {
                ++at;
                return out;
            }
            // Neither a quote nor a backslash stopped the run, so what remains is a raw byte below
            // 0x20, which JSON allows only in escaped form.
            if (*at != '\\') return fail("a string holds a control character");
            ++at;
            if (at == end) return fail("the text ends inside a string");
            // Steps past the escape letter as it reads it, so `hexQuad` starts on the first digit.
            switch (*at++) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u':
                if (!unicodeEscape(out)) return std::nullopt;
                break;
            default: return fail("a string holds an unknown escape");
            }
        }
    }

    // Reads exactly four hex digits in either case, four bits each: `00e9` gives 0xE9. The cursor
    // may stop midway on a bad digit, which does no harm because the callers then abandon the
    // parse.
    std::optional<std::uint32_t> hexQuad() {
        if (end - at < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int index = 0; index < 4; ++index) {
            const char c = *at++;
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }

    // After "\u": one escaped character, a surrogate pair taken together.
    bool unicodeEscape(std::string& out) {
        auto unit = hexQuad();
        if (!unit) return refuse("a string holds a broken unicode escape");
        std::uint32_t scalar = *unit;
        // The second half of a pair cannot come first.
        if (scalar >= 0xDC00 && scalar <= 0xDFFF) return refuse("a string holds a lone surrogate");
        if (scalar >= 0xD800 && scalar <= 0xDBFF) {
            if (end - at < 2 || at[0] != '\\' || at[1] != 'u') return refuse("a string holds a lone surrogate");
            at += 2;
            const auto low = hexQuad();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return refuse("a string holds a lone surrogate");
            scalar = 0x10000 + ((scalar - 0xD800) << 10) + (*low - 0xDC00);
        }
        if (scalar < 0x80) {
            out.push_back(static_cast<char>(scalar));
        } else if (scalar < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
            out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
        } else if (scalar < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
            out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
            out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
        }
        return true;
    }

    // First walks the number by JSON's grammar, then converts the bytes between `start` and the
    // cursor. The walk is needed because `std::from_chars` is looser and would accept `1.`, for
    // instance.
    std::optional<AnyCodableLike> parseNumber() {
        const char* start = at;
        const auto digits = [this] {
            const char* first = at;
            while (at != end && *at >= '0' && *at <= '9') ++at;
            return at != first;
        };
        if (*at == '-') ++at;
        // A leading zero stands alone: in `01` the number ends after the 0, and the caller refuses
        // the 1 as stray text.
        if (at != end && *at == '0') {
            ++at;
        } else if (!digits()) {
            return fail("a number has no digits");
        }
        bool written = false;   // with a fraction or an exponent
        if (at != end && *at == '.') {
            ++at;
            written = true;
            if (!digits()) return fail("a number's fraction has no digits");
        }
        if (at != end && (*at == 'e' || *at == 'E')) {
            ++at;
            written = true;
            if (at != end && (*at == '+' || *at == '-')) ++at;
            if (!digits()) return fail("a number's exponent has no digits");
        }
        if (!written) {
            std::int64_t integer = 0;
            // Whole numbers are tried as integers first, since a double cannot hold every one
            // above 2^53 exactly.
            if (std::from_chars(start, at, integer).ec == std::errc()) return AnyCodableLike(integer);
            // Past the 64-bit range a whole number can only be kept as a double.
        }
        double value = 0;
        const auto parsed = std::from_chars(start, at, value);
        // The same error covers too large and too small and leaves `value` untouched, so `strtod`
        // settles which it was: 1e-400 gives 0, 1e400 gives infinity. It needs a terminated
        // string, hence the copy.
        if (parsed.ec == std::errc::result_out_of_range) {
            // Tiny numbers round to zero; huge ones have no finite value and are refused.
            value = std::strtod(std::string(start, at).c_str(), nullptr);
        }
        if (!std::isfinite(value)) return fail("a number is too large");
        // With `wholeAsInt`, `1.0` becomes 1 and `1e3` becomes 1000, while `1.5` stays a double.
        // The `written` test keeps plain integers past the range as doubles: -9223372036854775809
        // rounds to exactly -2^63 and would otherwise pass the range test as a different integer.
        if (numbers == Numbers::wholeAsInt && written && std::trunc(value) == value && value >= -9223372036854775808.0 &&
            value < 9223372036854775808.0) {
            // -2^63 and 2^63 are exact doubles; the 64-bit range is closed below and open above.
            return AnyCodableLike(static_cast<std::int64_t>(value));
        }
        return AnyCodableLike(value);
    }

    // The next unread byte; it only moves forward and never passes `end`.
    const char* at;
    const char* end;
    Numbers numbers;
};

} // namespace

// The returned tree owns its strings, so `bytes` need not outlive the call.
std::variant<AnyCodableLike, Failure> read(std::string_view bytes, Numbers numbers) {
    Parser parser(bytes, numbers);
    auto value = parser.document();
    if (!value) return Failure{parser.failure.empty() ? std::string("the text is not JSON") : parser.failure};
    return std::move(*value);
}

} // namespace torvel::AnyCodableLikeReader
