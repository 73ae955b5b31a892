/*
 * Reads JSON text into values and gives an empty result instead of throwing. Text passes a nesting
 * check, then goes to the library parser through an iterator that shortens white space; the
 * lenient route first repairs lone surrogate escapes and then takes the same path. Array reading
 * cuts the text into elements and sends each down the lenient route on its own. The typed lookups
 * build on `member`, whose null result for a missing key they turn into an empty optional.
 */
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "TorvelCore/Support/ISO8601.h"

namespace torvel::JSONReading {

namespace {

// The bytes with every run of white space outside strings read as one space. The parser keeps
// each character it reads between two tokens, so a long run of white space would otherwise cost
// as much memory as the run is long; one space separates tokens just as well.
class CollapsedWhitespace {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CollapsedWhitespace() = default;
    CollapsedWhitespace(const char* at, const char* end) : at(at), end(end) {}

    // White space inside a string comes through unchanged, so the parser still sees, and refuses,
    // a raw tab or newline there.
    const char& operator*() const {
        static constexpr char space = ' ';
        return !inString && isSpace(*at) ? space : *at;
    }
    // Outside a string one step crosses a whole run of white space, so "1,", three newlines and
    // "2" reach the parser as "1, 2". Inside a string each step is one byte, and `escaped` keeps
    // the quote in \" from ending the string.
    CollapsedWhitespace& operator++() {
        if (inString) {
            if (escaped) escaped = false;
            else if (*at == '\\') escaped = true;
            else if (*at == '"') inString = false;
            ++at;
        } else if (isSpace(*at)) {
            while (at != end && isSpace(*at)) ++at;
        } else {
            inString = *at == '"';
            ++at;
        }
        return *this;
    }
    CollapsedWhitespace operator++(int) {
        CollapsedWhitespace before = *this;
        ++*this;
        return before;
    }
    // Position alone decides equality, so the end iterator matches whatever string state the
    // moving one has reached.
    bool operator==(const CollapsedWhitespace& other) const { return at == other.at; }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    const char* at = nullptr;
    const char* end = nullptr;
    bool inString = false;
    bool escaped = false;
};

// Counts brackets in a flat loop, using no stack of its own, so it can run ahead of any parsing.
// Brackets inside strings don't count. The kinds are not matched against each other; that is left
// to the parser.
bool nestingWithinLimit(std::string_view bytes) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // 512 open brackets pass and the 513th is refused.
            if (++depth > maximumDepth) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The `depth > 0` test keeps a stray closing bracket from wrapping the unsigned count
            // around to a huge number.
            --depth;
        }
    }
    return true;
}

// The UTF-16 unit of the four hex digits at `at`, or nothing.
std::optional<unsigned> hexUnit(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return std::nullopt;
    unsigned unit = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = bytes[i];
        // Each digit shifts the earlier ones up four bits, so "00e9" ends as 0xE9.
        unit <<= 4;
        if (c >= '0' && c <= '9') unit |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') unit |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') unit |= static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
    }
    return unit;
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The text with the hex digits of every lone surrogate escape inside a string made "fffd" (so the
// length stays), or nothing when it holds none. Anything else malformed is left for the parser to refuse.
std::optional<std::string> mendedLoneSurrogates(std::string_view bytes) {
    std::optional<std::string> mended;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            // A plain toggle is enough, because escaped quotes are skipped below and never reach
            // this test.
            inString = !inString;
            continue;
        }
        if (!inString || c != '\\') continue;
        if (i + 1 >= bytes.size()) break;
        if (bytes[i + 1] != 'u') {
            ++i;  // a one-character escape, "\"" among them
            continue;
        }
        const std::optional<unsigned> unit = hexUnit(bytes, i + 2);
        // Too few or wrong hex digits: the scan goes on after the backslash and the text stays as
        // it is.
        if (!unit) continue;
        bool lone = isLowSurrogate(*unit);
        if (isHighSurrogate(*unit)) {
            const bool paired = i + 7 < bytes.size() && bytes[i + 6] == '\\' && bytes[i + 7] == 'u' &&
                                isLowSurrogate(hexUnit(bytes, i + 8).value_or(0));
            if (paired) {
                // Together with the loop's own step this passes all 12 characters of the pair;
                // otherwise its second half would be taken for a lone one.
                i += 11;
                continue;
            }
            lone = true;
        }
        if (lone) {
            // The copy is made at the first repair only. Replacing four characters with four keeps
            // the offsets in `bytes` valid for `mended`.
            if (!mended) mended.emplace(bytes);
            mended->replace(i + 2, 4, "fffd");
        }
        i += 5;
    }
    return mended;
}

} // namespace

// The depth check must come first, as the parser would otherwise build the deep value before it
// could be refused.
std::optional<JSON> parse(std::string_view bytes) {
    if (!nestingWithinLimit(bytes)) return std::nullopt;
    const char* end = bytes.data() + bytes.size();
    JSON value = JSON::parse(CollapsedWhitespace(bytes.data(), end), CollapsedWhitespace(end, end), nullptr,
                             /*allow_exceptions=*/false);
    // With exceptions off, the library reports a syntax error as a discarded value, which must not
    // reach callers.
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<JSON> parseLenient(std::string_view bytes) {
    if (const std::optional<std::string> mended = mendedLoneSurrogates(bytes)) return parse(*mended);
    return parse(bytes);
}

// Finds element borders by tracking strings and depth only, so damage inside one element shows up
// when that element is parsed. "[1,,2]" gives 1, nothing, 2. Text after the closing bracket is not
// looked at.
std::optional<std::vector<std::optional<JSON>>> parseArrayElements(std::string_view bytes) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t at = 0;
    while (at < bytes.size() && isSpace(bytes[at])) ++at;
    if (at == bytes.size() || bytes[at] != '[') return std::nullopt;
    std::vector<std::optional<JSON>> elements;
    std::size_t start = ++at;
    std::size_t depth = 0;
    bool inString = false;
    // Each element ends at a comma or the closing bracket outside every string and nesting.
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (inString) {
            // Skips the escaped character. A backslash at the very end moves `at` past the size,
            // which the loop's `<` test still stops.
            if (c == '\\') ++at;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A stray "}" at depth 0 matches no branch and stays in its element, which then fails
            // to parse alone.
            --depth;
        } else if ((c == ',' || c == ']') && depth == 0) {
            const std::string_view element = bytes.substr(start, at - start);
            const bool blank = std::all_of(element.begin(), element.end(), isSpace);
            // "[]" gives no elements, but "[1,]" gives two, the second one empty: a blank piece is
            // dropped only when it is all the array holds.
            if (!(blank && c == ']' && elements.empty())) elements.push_back(parseLenient(element));
            start = at + 1;
            if (c == ']') return elements;
        }
    }
    // A text cut short: what it holds of its last element is read too.
    elements.push_back(parseLenient(bytes.substr(start)));
    return elements;
}

// The pointer leads into `object` itself, so it holds only while that object lives and keeps the
// member.
const JSON* member(const JSON& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> string(const JSON* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> string(const JSON& object, std::string_view key) { return string(member(object, key)); }

std::optional<std::string> nonEmptyText(const JSON& object, std::string_view key) {
    std::optional<std::string> text = string(object, key);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

std::optional<bool> boolean(const JSON* value) {
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<bool> boolean(const JSON& object, std::string_view key) { return boolean(member(object, key)); }

std::optional<std::int64_t> integer(const JSON* value) {
    if (!value) return std::nullopt;
    // Unsigned values are tested first because the library also counts them as integers; read as
    // signed, one above INT64_MAX would turn negative.
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // The bounds lie just inside the 64-bit range and must be tested before the cast, which is
        // undefined for a double that does not fit. 3.0 gives 3, while 3.5 changes in the round
        // trip and gives nothing.
        if (d >= -9.2e18 && d <= 9.2e18 && d == static_cast<double>(static_cast<std::int64_t>(d))) return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::int64_t> integer(const JSON& object, std::string_view key) { return integer(member(object, key)); }

std::optional<double> number(const JSON& object, std::string_view key) {
    const JSON* value = member(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    // Integers are converted too, and those beyond 2^53 may be rounded.
    return value->get<double>();
}

std::optional<TimePoint> date(const JSON& object, std::string_view key) {
    const auto text = string(object, key);
    if (!text) return std::nullopt;
    return ISO8601::parse(*text);
}

} // namespace torvel::JSONReading
