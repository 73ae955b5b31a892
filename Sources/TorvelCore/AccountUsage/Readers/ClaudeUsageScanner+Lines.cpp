/*
 * Picks assistant replies with token usage out of transcript lines without building a JSON
 * document for them. A plain text search drops most lines; a cursor then walks each remaining one
 * once, going from record to message to usage and filling fields as their keys pass. The parsing
 * steps share that cursor and the nesting depth, and a step that fails ends the whole walk, so
 * neither is restored afterwards. The fields are judged after the closing brace, because a later
 * duplicate key may still change them, and the timestamp is parsed last.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"

#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/TextDecoding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace torvel::ClaudeUsageScanner {

namespace {

// The bytes a string's text runs over without a closer look: printable ASCII but the quote and
// the backslash.
constexpr std::array<bool, 256> plainBytes() {
    // Bytes from 0x80 up stay false, so UTF-8 sequences leave the fast run and get checked. 0x7F
    // is true: JSON forbids unescaped control characters only below 0x20.
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return table;
}
// Index it with an unsigned char: where char is signed, a byte of 0x80 or more would give a
// negative index.
constexpr std::array<bool, 256> plain = plainBytes();

// A transcript line is mostly message text, and building a whole document of it for five small
// fields costs most of a scan. This reader walks the line once, checking it is one JSON object
// (strict grammar, valid UTF-8, nesting as deep as the JSON reader allows) and keeping only the
// fields an assistant record's usage needs.
class LineReader {
public:
    // Keeps pointers into the line and no copy, so the text must outlive the reader.
    explicit LineReader(std::string_view line) : at(line.data()), end(line.data() + line.size()) {}

    // Good for one call: it uses up the cursor and moves the id out.
    std::optional<AssistantUsage> read() {
        skipSpace();
        if (at >= end || *at != '{' || !object(Level::record)) return std::nullopt;
        skipSpace();
        // The cursor must have reached the end, so a second value after the object rejects the
        // line. Absent counts are no reason to reject: they stay 0.
        if (at != end || type != "assistant" || !timestamp || !messageIsObject || !id || !usageIsObject) return std::nullopt;
        const std::optional<TimePoint> time = parseISO8601(*timestamp);
        if (!time) return std::nullopt;
        // The last 1 is the message count, so adding up totals also counts replies.
        return AssistantUsage{*time, std::move(*id), ClaudeUsageTotals{input, output, cacheCreation, cacheRead, 1}};
    }

private:
    // Says which keys matter in the object being read. Under `other` none do, so a "usage" nested
    // in some unrelated object is checked for grammar but never taken for the reply's usage.
    enum class Level { record, message, usage, other };

    // Expects the cursor on the opening brace and leaves it just past the closing one. Objects and
    // arrays share one depth count, which also bounds the recursion through `value`.
    bool object(Level level) {
        if (++depth > JSONReading::maximumDepth) return false;
        ++at;   // '{'
        skipSpace();
        if (at < end && *at == '}') {
            ++at;
            --depth;
            return true;
        }
        while (true) {
            std::string key;
            skipSpace();
            // A key is required after each comma too, so a trailing comma as in {"a":1,} fails
            // here.
            if (at >= end || *at != '"' || !string(&key)) return false;
            skipSpace();
            if (at >= end || *at != ':') return false;
            ++at;
            skipSpace();
            if (!member(level, key)) return false;
            skipSpace();
            if (at >= end) return false;
            if (*at == '}') {
                ++at;
                --depth;
                return true;
            }
            if (*at != ',') return false;
            ++at;
        }
    }

    // A later duplicate of a key replaces the earlier value, as the JSON reader does.
    bool member(Level level, const std::string& key) {
        if (level == Level::record) {
            if (key == "type") return textValue(type);
            if (key == "timestamp") return textValue(timestamp);
            if (key == "message") return objectValue(Level::message, messageIsObject);
        } else if (level == Level::message) {
            if (key == "id") return textValue(id);
            if (key == "usage") return objectValue(Level::usage, usageIsObject);
        } else if (level == Level::usage) {
            if (key == "input_tokens") return count(input);
            if (key == "output_tokens") return count(output);
            if (key == "cache_creation_input_tokens") return count(cacheCreation);
            if (key == "cache_read_input_tokens") return count(cacheRead);
        }
        return value(nullptr);
    }

    bool textValue(std::optional<std::string>& into) {
        // Cleared before the new value is looked at, so a later duplicate that is no string
        // removes the earlier text: "id":"a" followed by "id":null leaves no id.
        into.reset();
        if (at < end && *at == '"') {
            std::string text;
            if (!string(&text)) return false;
            into = std::move(text);
            return true;
        }
        return value(nullptr);
    }

    bool objectValue(Level level, bool& isObject) {
        // Set on every occurrence, so a later "usage":null undoes an earlier usage object and the
        // line is rejected.
        isObject = at < end && *at == '{';
        if (!isObject) return value(nullptr);
        // A repeated object starts its fields afresh.
        if (level == Level::message) {
            // Id and usage belong to the message, so those of an earlier "message" must not mix
            // with the new one's. A repeated "usage" leaves the id alone.
            id.reset();
            usageIsObject = false;
        }
        // Needed at both levels: a second usage object that names only "input_tokens" must not
        // keep the output count of the first.
        input = output = cacheCreation = cacheRead = 0;
        return object(level);
    }

    // A missing or non-whole count is 0.
    bool count(std::int64_t& into) {
        // Stays empty unless `number` fills it, so a string, null or object in a count's place
        // gives 0 and the line still counts. Malformed JSON fails the line instead.
        std::optional<std::int64_t> whole;
        if (!value(&whole)) return false;
        into = whole.value_or(0);
        return true;
    }

    // Reads one value of any type, chosen by its first byte. `whole` may be null; it is passed on
    // to numbers alone, and the other types leave it untouched.
    bool value(std::optional<std::int64_t>* whole) {
        if (at >= end) return false;
        switch (*at) {
        case '{': return object(Level::other);
        case '[': return array();
        case '"': return string(nullptr);
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        // Any other byte is tried as a number, which rejects what does not start with a minus sign
        // or a digit, such as the ']' after a trailing comma in [1,].
        default: return number(whole);
        }
    }

    // Works like `object`, with the same depth count. Elements are checked and dropped, since no
    // wanted field lies inside an array.
    bool array() {
        if (++depth > JSONReading::maximumDepth) return false;
        ++at;   // '['
        skipSpace();
        if (at < end && *at == ']') {
            ++at;
            --depth;
            return true;
        }
        while (true) {
            skipSpace();
            if (!value(nullptr)) return false;
            skipSpace();
            if (at >= end) return false;
            if (*at == ']') {
                ++at;
                --depth;
                return true;
            }
            if (*at != ',') return false;
            ++at;
        }
    }

    bool literal(std::string_view word) {
        // The length is compared first so that a line cut off inside the word is not read past its
        // end. What follows the word is the caller's check: in "truex" the x is neither a comma
        // nor a closing bracket.
        if (static_cast<std::size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    // Checks the number's grammar first and converts it only when the caller wants the value.
    bool number(std::optional<std::int64_t>* whole) {
        const char* start = at;
        bool fraction = false;
        if (at < end && *at == '-') ++at;
        if (at >= end) return false;
        // A leading zero stands alone. In 012 the cursor stops after the 0, and the caller then
        // fails on the 1.
        if (*at == '0') {
            ++at;
        } else if (*at >= '1' && *at <= '9') {
            while (at < end && *at >= '0' && *at <= '9') ++at;
        } else {
            return false;
        }
        if (at < end && *at == '.') {
            fraction = true;
            ++at;
            if (at >= end || *at < '0' || *at > '9') return false;
            while (at < end && *at >= '0' && *at <= '9') ++at;
        }
        if (at < end && (*at == 'e' || *at == 'E')) {
            fraction = true;
            ++at;
            if (at < end && (*at == '+' || *at == '-')) ++at;
            if (at >= end || *at < '0' || *at > '9') return false;
            while (at < end && *at >= '0' && *at <= '9') ++at;
        }
        if (!whole) return true;
        std::int64_t integer = 0;
        // The exact route for plain integers, which a double could round above 2^53. An integer
        // too large for 64 bits falls through to the double below.
        if (!fraction && std::from_chars(start, at, integer).ec == std::errc{}) {
            *whole = integer;
            return true;
        }
        // As the JSON reader: a number with a fraction or out of range counts when it is whole.
        const double real = std::strtod(std::string(start, at).c_str(), nullptr);
        // The bounds lie just inside the 64-bit range of about 9.22e18, because casting a larger
        // double would be undefined. A value outside them, or one that is not whole, leaves
        // `whole` empty.
        if (real >= -9.2e18 && real <= 9.2e18 && real == std::trunc(real)) *whole = static_cast<std::int64_t>(real);
        return true;
    }

    // A string at `at` (on its opening quote), decoded into `out` when given.
    bool string(std::string* out) {
        ++at;
        while (true) {
            const char* run = at;
            while (at < end && plain[static_cast<unsigned char>(*at)]) ++at;
            // Plain bytes are appended as one run, not one at a time; the loop then handles the
            // single byte or sequence that stopped it.
            if (out) out->append(run, at);
            if (at >= end) return false;
            const unsigned char c = static_cast<unsigned char>(*at);
            if (c == '"') {
                ++at;
                return true;
            }
            // Raw control characters, tabs included, are not allowed inside a JSON string; they
            // must be escaped.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!escape(out)) return false;
            } else if (!multibyte(out)) {
                return false;
            }
        }
    }

    // Starts on the backslash and ends past the whole escape. With no `out` it still validates, so
    // skipped strings meet the same grammar as kept ones.
    bool escape(std::string* out) {
        ++at;
        if (at >= end) return false;
        const char c = *at++;
        switch (c) {
        case '"': return put(out, '"');
        case '\\': return put(out, '\\');
        case '/': return put(out, '/');
        case 'b': return put(out, '\b');
        case 'f': return put(out, '\f');
        case 'n': return put(out, '\n');
        case 'r': return put(out, '\r');
        case 't': return put(out, '\t');
        case 'u': {
            std::optional<char32_t> unit = hex4();
            if (!unit) return false;
            char32_t scalar = *unit;
            // A low surrogate with no high one before it is no character.
            if (scalar >= 0xDC00 && scalar <= 0xDFFF) return false;
            if (scalar >= 0xD800 && scalar <= 0xDBFF) {
                if (end - at < 2 || at[0] != '\\' || at[1] != 'u') return false;
                at += 2;
                const std::optional<char32_t> low = hex4();
                if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
                scalar = 0x10000 + ((scalar - 0xD800) << 10) + (*low - 0xDC00);
            }
            if (out) TextDecoding::append(*out, scalar);
            return true;
        }
        default: return false;
        }
    }

    static bool put(std::string* out, char c) {
        if (out) out->push_back(c);
        return true;
    }

    // Reads exactly four hex digits, four bits each and highest first, in either case: 00e9 gives
    // 0xE9.
    std::optional<char32_t> hex4() {
        if (end - at < 4) return std::nullopt;
        char32_t value = 0;
        for (int index = 0; index < 4; ++index) {
            const char c = *at++;
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<char32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }

    // One well-formed UTF-8 sequence of two to four bytes.
    bool multibyte(std::string* out) {
        const auto byte = [&](std::ptrdiff_t offset) { return static_cast<unsigned char>(at[offset]); };
        const unsigned char lead = byte(0);
        std::ptrdiff_t length = 0;
        // The range allowed for the second byte. Some lead bytes narrow it below; later bytes use
        // the full 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Below 0xA0 the sequence would be an overlong form of a two-byte character.
            if (lead == 0xE0) low = 0xA0;
            // Above 0x9F it would encode a surrogate, which UTF-8 does not allow.
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // Below 0x90 it would be an overlong form of a three-byte character.
            if (lead == 0xF0) low = 0x90;
            // Above 0x8F it would lie beyond U+10FFFF, the last code point.
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Must come before the later bytes are read: the line may end in the middle of a sequence.
        if (end - at < length) return false;
        if (byte(1) < low || byte(1) > high) return false;
        for (std::ptrdiff_t index = 2; index < length; ++index) {
            if (byte(index) < 0x80 || byte(index) > 0xBF) return false;
        }
        if (out) out->append(at, static_cast<std::size_t>(length));
        at += length;
        return true;
    }

    void skipSpace() {
        while (at < end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')) ++at;
    }

    // The next byte to read; `end` is one past the last, so `at` is compared with it before it is
    // read.
    const char* at;
    const char* end;
    std::size_t depth = 0;
    std::optional<std::string> type;
    std::optional<std::string> timestamp;
    bool messageIsObject = false;
    std::optional<std::string> id;
    bool usageIsObject = false;
    std::int64_t input = 0;
    std::int64_t output = 0;
    std::int64_t cacheCreation = 0;
    std::int64_t cacheRead = 0;
};

// Both keep no state, so every scan may share them.
std::optional<TimePoint> fractionalFormatter(std::string_view text) { return InternetDateTime::parse(text, true); }
std::optional<TimePoint> plainFormatter(std::string_view text) { return InternetDateTime::parse(text, false); }

} // namespace

// The closing quote is part of the search, so message text that quotes the word, stored as
// \"assistant\", does not match. A match proves nothing yet: the reader decides by where the words
// stand.
std::optional<AssistantUsage> parseAssistantUsage(std::string_view line) {
    // Most lines are no replies: skip them before reading any JSON.
    if (line.find("\"assistant\"") == std::string_view::npos || line.find("\"usage\"") == std::string_view::npos) {
        return std::nullopt;
    }
    LineReader reader(line);
    return reader.read();
}

// Gives nothing only when both forms fail.
std::optional<TimePoint> parseISO8601(std::string_view text) {
    if (std::optional<TimePoint> fractional = fractionalFormatter(text)) return fractional;
    return plainFormatter(text);
}

} // namespace torvel::ClaudeUsageScanner
