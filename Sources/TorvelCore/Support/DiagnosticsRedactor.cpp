#include "TorvelCore/Support/DiagnosticsRedactor.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace torvel::DiagnosticsRedactor {

namespace {

constexpr std::string_view privateKeyBegin = "-----BEGIN ";
constexpr std::string_view privateKeyLabelEnd = "PRIVATE KEY-----";

using Range = std::pair<std::size_t, std::size_t>;

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isTokenCharacter(char c) { return isWordCharacter(c) || c == '-'; }
bool isUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view lowercase) {
    if (at + lowercase.size() > text.size()) return false;
    for (std::size_t i = 0; i < lowercase.size(); ++i) {
        if (lowered(text[at + i]) != lowercase[i]) return false;
    }
    return true;
}

// The end of the run of characters from `at` that `accepted` takes.
template <typename Accepted>
std::size_t runEnd(std::string_view text, std::size_t at, Accepted accepted) {
    while (at < text.size() && accepted(text[at])) ++at;
    return at;
}

// "RSA " of "-----BEGIN RSA PRIVATE KEY-----": words of capitals and digits, each with its space.
std::optional<std::string_view> privateKeyLabel(std::string_view afterBegin) {
    std::size_t at = 0;
    while (true) {
        if (afterBegin.substr(at).starts_with(privateKeyLabelEnd)) return afterBegin.substr(0, at);
        const std::size_t wordEnd = runEnd(afterBegin, at, isUpperOrDigit);
        if (wordEnd == at || wordEnd >= afterBegin.size() || afterBegin[wordEnd] != ' ') return std::nullopt;
        at = wordEnd + 1;
    }
}

// A secret of one form starting at `at`: the whole match, and the part that is the secret.
struct Found {
    std::size_t end = 0;
    Range secret;
};

// A token from `at` whose body, from `bodyStart`, is at least `minimum` characters of its alphabet.
template <typename Alphabet>
std::optional<Found> tokenBody(std::string_view text, std::size_t at, std::size_t bodyStart, Alphabet alphabet,
                               std::size_t minimum) {
    const std::size_t end = runEnd(text, bodyStart, alphabet);
    if (end - bodyStart < minimum) return std::nullopt;
    return Found{end, {at, end}};
}

template <typename Alphabet>
std::optional<Found> prefixed(std::string_view text, std::size_t at, std::string_view prefix, bool ignoringCase,
                              Alphabet alphabet, std::size_t minimum) {
    const bool hasPrefix = ignoringCase ? startsWithIgnoringCase(text, at, prefix) : text.substr(at).starts_with(prefix);
    if (!hasPrefix) return std::nullopt;
    return tokenBody(text, at, at + prefix.size(), alphabet, minimum);
}

// An AWS access key id: "AKIA" and exactly sixteen capitals or digits, as a whole word.
std::optional<Found> awsKey(std::string_view text, std::size_t at) {
    if (!text.substr(at).starts_with("AKIA")) return std::nullopt;
    const std::size_t end = at + 20;
    if (runEnd(text, at + 4, isUpperOrDigit) < end) return std::nullopt;
    if (end < text.size() && isWordCharacter(text[end])) return std::nullopt;
    return Found{end, {at, end}};
}

// "Bearer " and a credential of at least eight characters; only the credential is the secret.
std::optional<Found> bearer(std::string_view text, std::size_t at) {
    if (!startsWithIgnoringCase(text, at, "bearer")) return std::nullopt;
    const std::size_t spaceEnd = runEnd(text, at + 6, isSpace);
    if (spaceEnd == at + 6) return std::nullopt;
    const std::size_t end = runEnd(text, spaceEnd, [](char c) { return !isSpace(c); });
    // Characters, not bytes: a UTF-8 continuation byte does not count.
    std::size_t characters = 0;
    for (std::size_t i = spaceEnd; i < end; ++i) characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (characters < 8) return std::nullopt;
    return Found{end, {spaceEnd, end}};
}

// "xyz.xyz.xyz" of a JSON web token, whose first part always reads "eyJ".
std::optional<Found> webToken(std::string_view text, std::size_t at) {
    if (!text.substr(at).starts_with("eyJ")) return std::nullopt;
    const std::size_t firstEnd = runEnd(text, at + 3, isTokenCharacter);
    if (firstEnd - (at + 3) < 4 || firstEnd >= text.size() || text[firstEnd] != '.') return std::nullopt;
    const std::size_t secondEnd = runEnd(text, firstEnd + 1, isTokenCharacter);
    if (secondEnd - (firstEnd + 1) < 4 || secondEnd >= text.size() || text[secondEnd] != '.') return std::nullopt;
    const std::size_t end = runEnd(text, secondEnd + 1, isTokenCharacter);
    return Found{end, {at, end}};
}

// "--token", "--api-key" or "--password", then "=" or blanks, then the value: quoted, or up to
// the next white space. Only the value is the secret.
std::optional<Found> secretFlag(std::string_view text, std::size_t at) {
    if (at > 0 && (isAlphanumeric(text[at - 1]) || text[at - 1] == '-')) return std::nullopt;
    if (!text.substr(at).starts_with("--")) return std::nullopt;
    std::size_t nameEnd = 0;
    for (const std::string_view name : {"token", "api-key", "password"}) {
        if (startsWithIgnoringCase(text, at + 2, name)) nameEnd = at + 2 + name.size();
    }
    if (nameEnd == 0 || nameEnd >= text.size()) return std::nullopt;
    std::size_t valueStart = nameEnd + 1;
    if (text[nameEnd] != '=') {
        valueStart = runEnd(text, nameEnd, [](char c) { return c == ' ' || c == '\t'; });
        if (valueStart == nameEnd) return std::nullopt;
    }
    if (valueStart >= text.size()) return std::nullopt;
    const char first = text[valueStart];
    if (first == '"' || first == '\'') {
        const std::size_t closing = runEnd(text, valueStart + 1, [first](char c) { return c != first && c != '\n'; });
        if (closing >= text.size() || text[closing] != first) return std::nullopt;
        return Found{closing + 1, {valueStart, closing + 1}};
    }
    if (isSpace(first)) return std::nullopt;
    const std::size_t end = runEnd(text, valueStart, [](char c) { return !isSpace(c); });
    return Found{end, {valueStart, end}};
}

// "://user:password@": only the password is the secret.
std::optional<Found> urlPassword(std::string_view text, std::size_t at) {
    if (!text.substr(at).starts_with("://")) return std::nullopt;
    const std::size_t userEnd = runEnd(text, at + 3, [](char c) { return c != '/' && c != ':' && c != '@' && !isSpace(c); });
    if (userEnd == at + 3 || userEnd >= text.size() || text[userEnd] != ':') return std::nullopt;
    const std::size_t passwordEnd = runEnd(text, userEnd + 1, [](char c) { return c != '/' && c != '@' && !isSpace(c); });
    if (passwordEnd == userEnd + 1 || passwordEnd >= text.size() || text[passwordEnd] != '@') return std::nullopt;
    return Found{passwordEnd + 1, {userEnd + 1, passwordEnd}};
}

std::optional<Found> privateKeyLine(std::string_view text, std::size_t at) {
    if (!text.substr(at).starts_with(privateKeyBegin)) return std::nullopt;
    const std::optional<std::string_view> label = privateKeyLabel(text.substr(at + privateKeyBegin.size()));
    if (!label) return std::nullopt;
    const std::size_t end = at + privateKeyBegin.size() + label->size() + privateKeyLabelEnd.size();
    return Found{end, {at, end}};
}

// The secret at `at`, in the order the forms are tried when several could start there.
std::optional<Found> secretAt(std::string_view text, std::size_t at) {
    const char c = text[at];
    // Every token form starts a word.
    if (isWordCharacter(c) && at > 0 && isWordCharacter(text[at - 1])) return std::nullopt;
    switch (c) {
    case 'b':
    case 'B': return bearer(text, at);
    case 's':
    case 'S': return prefixed(text, at, "sk-", true, isTokenCharacter, 8);
    case 'g':
    case 'G':
        // "ghp_", "gho_", "ghs_" or "ghu_" in any case.
        if (at + 3 < text.size() && lowered(text[at + 1]) == 'h' && text[at + 3] == '_' &&
            std::string_view("opsu").find(lowered(text[at + 2])) != std::string_view::npos) {
            return tokenBody(text, at, at + 4, isAlphanumeric, 10);
        }
        return prefixed(text, at, "github_pat_", false, isWordCharacter, 22);
    case 'A':
        if (auto google = prefixed(text, at, "AIza", false, isTokenCharacter, 30)) return google;
        return awsKey(text, at);
    case 'x':
        // Slack's "xoxa-", "xoxb-", "xoxp-", "xoxr-" and "xoxs-".
        if (at + 4 < text.size() && text.substr(at).starts_with("xox") &&
            std::string_view("abprs").find(text[at + 3]) != std::string_view::npos && text[at + 4] == '-') {
            return tokenBody(text, at, at + 5, [](char t) { return isAlphanumeric(t) || t == '-'; }, 10);
        }
        return std::nullopt;
    case 'h': return prefixed(text, at, "hf_", false, isAlphanumeric, 20);
    case 'e': return webToken(text, at);
    case '-':
        if (auto flag = secretFlag(text, at)) return flag;
        return privateKeyLine(text, at);
    case ':': return urlPassword(text, at);
    default: return std::nullopt;
    }
}

// The secrets of the text, leftmost first and not overlapping, each as the range to redact.
std::vector<Range> secretRanges(std::string_view text, bool firstOnly) {
    std::vector<Range> ranges;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::optional<Found> found = secretAt(text, at)) {
            ranges.push_back(found->secret);
            if (firstOnly) break;
            at = std::max(found->end, at + 1);
        } else {
            ++at;
        }
    }
    return ranges;
}

std::unique_ptr<icu::RegexPattern> compiled(std::string_view patternText) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(icu::StringPiece(patternText.data(), static_cast<int32_t>(patternText.size()))),
        0, parseError, status));
    if (U_FAILURE(status)) return nullptr;
    return pattern;
}

// The byte ranges of every match, found over the UTF-8 text itself so that the bytes
// around a match (even invalid ones) stay exactly as they were.
std::vector<Range> matchRanges(const icu::RegexPattern& pattern, std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    UErrorCode status = U_ZERO_ERROR;
    UText* input = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return ranges;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
    if (U_SUCCESS(status) && matcher) {
        matcher->reset(input);
        while (matcher->find(status) && U_SUCCESS(status)) {
            const int64_t start = matcher->start64(status);
            const int64_t end = matcher->end64(status);
            if (U_FAILURE(status)) break;
            ranges.emplace_back(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
        }
    }
    matcher.reset();
    utext_close(input);
    return ranges;
}

// Each range of the text replaced by the marker.
void appendRedacted(std::string& out, std::string_view text, const std::vector<Range>& ranges) {
    std::size_t copied = 0;
    for (const auto& [start, end] : ranges) {
        out.append(text.substr(copied, start - copied));
        out += marker;
        copied = end;
    }
    out.append(text.substr(copied));
}

// Private key blocks, BEGIN line to END line, become the marker; a block that never ends takes
// the rest of the text with it.
std::string withoutPrivateKeys(std::string_view text) {
    std::string out;
    std::size_t copied = 0;
    std::size_t searchFrom = 0;
    while (true) {
        const std::size_t begin = text.find(privateKeyBegin, searchFrom);
        if (begin == std::string_view::npos) break;
        const std::optional<std::string_view> label = privateKeyLabel(text.substr(begin + privateKeyBegin.size()));
        if (!label) {
            searchFrom = begin + 1;
            continue;
        }
        const std::string endLine = "-----END " + std::string(*label) + std::string(privateKeyLabelEnd);
        const std::size_t endAt = text.find(endLine, begin);
        const std::size_t blockEnd = endAt == std::string_view::npos ? text.size() : endAt + endLine.size();
        out.append(text.substr(copied, begin - copied));
        out += marker;
        copied = searchFrom = blockEnd;
    }
    if (copied == 0) return std::string(text);
    out.append(text.substr(copied));
    return out;
}

std::string normalizedHome(std::string_view home) {
    while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    if (home == "/") return {};
    return std::string(home);
}

// ASCII punctuation is quoted with a backslash; letters, digits and non-ASCII stand for themselves.
std::string escapedForPattern(std::string_view piece) {
    std::string escaped;
    for (char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

bool containsNeedle(const std::string& lowered) {
    return std::any_of(secretKeyNeedles.begin(), secretKeyNeedles.end(),
                       [&](std::string_view needle) { return Text::contains(lowered, needle); });
}

} // namespace

std::string redactHome(std::string_view text, std::string_view home) {
    const std::string normalized = normalizedHome(home);
    if (normalized.empty()) return std::string(text);

    constexpr std::string_view separator = R"((?:/|\\/))";
    std::string patternText = R"((?:file:(?:/|\\/)(?:/|\\/))?)";
    const auto pieces = Text::split(normalized, '/', false);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) patternText += separator;
        patternText += escapedForPattern(pieces[i]);
    }
    patternText += R"((?![A-Za-z0-9._@%+-]))";

    const auto pattern = compiled(patternText);
    if (!pattern) return std::string(text);
    const auto ranges = matchRanges(*pattern, text);
    if (ranges.empty()) return std::string(text);
    std::string result;
    std::size_t copied = 0;
    for (const auto& [start, end] : ranges) {
        result.append(text.substr(copied, start - copied));
        result += '~';
        copied = end;
    }
    result.append(text.substr(copied));
    return result;
}

std::string redactSecretSpans(std::string_view text) {
    const std::string keyless = withoutPrivateKeys(text);
    const std::string_view rest(keyless);
    std::string result;
    result.reserve(rest.size());
    for (std::size_t lineStart = 0; lineStart < rest.size();) {
        const std::size_t newline = std::min(rest.find('\n', lineStart), rest.size());
        const std::string_view line = rest.substr(lineStart, newline - lineStart);
        appendRedacted(result, line, secretRanges(line, false));
        if (newline < rest.size()) result += '\n';
        lineStart = newline + 1;
    }
    return result;
}

bool looksSecret(std::string_view key) { return containsNeedle(Text::lowercased(key)); }

bool isEnvironmentBlock(std::string_view key) {
    const std::string lowered = Text::lowercased(key);
    return std::find(environmentBlockKeys.begin(), environmentBlockKeys.end(), lowered) != environmentBlockKeys.end();
}

bool looksLikeSecretValue(std::string_view text) { return !secretRanges(text, true).empty(); }

JSON redactSecrets(const JSON& value) {
    if (value.is_object()) {
        JSON result = JSON::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            if (looksSecret(key)) {
                result[key] = marker;
            } else if (isEnvironmentBlock(key) && it.value().is_object()) {
                JSON block = JSON::object();
                for (auto variable = it.value().begin(); variable != it.value().end(); ++variable) {
                    block[variable.key()] = marker;
                }
                result[key] = std::move(block);
            } else {
                result[key] = redactSecrets(it.value());
            }
        }
        return result;
    }
    if (value.is_array()) {
        JSON result = JSON::array();
        for (const auto& element : value) result.push_back(redactSecrets(element));
        return result;
    }
    if (value.is_string() && looksLikeSecretValue(value.get_ref<const std::string&>())) return marker;
    return value;
}

std::optional<std::string> basename(std::optional<std::string_view> path) {
    if (!path) return std::nullopt;
    return PathString::lastPathComponent(*path);
}

JSON redactSession(const JSON& session) {
    if (!session.is_object()) return session;
    JSON result = session;
    for (const auto key : droppedSessionKeys) result.erase(std::string(key));
    for (const auto key : basenamedSessionKeys) {
        const auto found = result.find(key);
        if (found != result.end() && found->is_string()) *found = *basename(found->get_ref<const std::string&>());
    }
    if (const auto identity = result.find("claudeAgentListIdentity");
        identity != result.end() && identity->is_object()) {
        identity->erase("profile");
    }
    return result;
}

JSON redactSessionArray(const JSON& value) {
    if (!value.is_array()) return value;
    JSON result = JSON::array();
    for (const auto& session : value) result.push_back(redactSession(session));
    return result;
}

} // namespace torvel::DiagnosticsRedactor
