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

// A secret by its form: a bearer credential, an "sk-" API key, a GitHub, Google, AWS, Slack or
// Hugging Face token, a JSON web token, the value after a command line's secret flag, a user name
// with a password inside a URL, or the first line of a private key. Where a group is set only it
// is the secret: the words around it stay readable.
constexpr std::string_view secretValuePatternText =
    R"((?i:\bbearer\s+)(\S{8,}))"
    R"(|(?i:\bsk-[A-Za-z0-9_-]{8,}))"
    R"(|(?i:\bgh[opsu]_[A-Za-z0-9]{10,}))"
    R"(|\bgithub_pat_[A-Za-z0-9_]{22,})"
    R"(|\bAIza[A-Za-z0-9_-]{30,})"
    R"(|\bAKIA[0-9A-Z]{16}\b)"
    R"(|\bxox[abprs]-[A-Za-z0-9-]{10,})"
    R"(|\bhf_[A-Za-z0-9]{20,})"
    R"(|\beyJ[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]{4,}\.[A-Za-z0-9_-]*)"
    R"(|(?<![A-Za-z0-9-])(?i:--(?:token|api-key|password))(?:=|[ \t]+)("[^"\n]*"|'[^'\n]*'|[^\s"']\S*))"
    R"(|://[^/\s:@]+:([^/\s@]+)@)"
    R"(|-----BEGIN (?:[A-Z0-9]+ )*PRIVATE KEY-----)";
constexpr int secretGroupCount = 3;

constexpr std::string_view privateKeyBegin = "-----BEGIN ";
constexpr std::string_view privateKeyLabelEnd = "PRIVATE KEY-----";

std::unique_ptr<icu::RegexPattern> compiled(std::string_view patternText) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(icu::StringPiece(patternText.data(), static_cast<int32_t>(patternText.size()))),
        0, parseError, status));
    if (U_FAILURE(status)) return nullptr;
    return pattern;
}

// Compiled once and never freed: the pattern is immutable and shared by every thread.
const icu::RegexPattern* secretValuePattern() {
    static const icu::RegexPattern* pattern = compiled(secretValuePatternText).release();
    return pattern;
}

// The byte ranges of every match, found over the UTF-8 text itself so that the bytes
// around a match (even invalid ones) stay exactly as they were.
// With `secretGroups`, a match whose secret group is set gives that group's range instead.
std::vector<std::pair<std::size_t, std::size_t>> matchRanges(const icu::RegexPattern& pattern, std::string_view text,
                                                             bool firstOnly, int secretGroups = 0) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    UErrorCode status = U_ZERO_ERROR;
    UText* input = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) return ranges;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
    if (U_SUCCESS(status) && matcher) {
        matcher->reset(input);
        while (matcher->find(status) && U_SUCCESS(status)) {
            int64_t start = matcher->start64(status);
            int64_t end = matcher->end64(status);
            for (int group = 1; group <= secretGroups && U_SUCCESS(status); ++group) {
                if (const int64_t groupStart = matcher->start64(group, status); groupStart >= 0) {
                    start = groupStart;
                    end = matcher->end64(group, status);
                    break;
                }
            }
            if (U_FAILURE(status)) break;
            ranges.emplace_back(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
            if (firstOnly) break;
        }
    }
    matcher.reset();
    utext_close(input);
    return ranges;
}

// Each range of the text replaced by the marker.
void appendRedacted(std::string& out, std::string_view text, const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
    std::size_t copied = 0;
    for (const auto& [start, end] : ranges) {
        out.append(text.substr(copied, start - copied));
        out += marker;
        copied = end;
    }
    out.append(text.substr(copied));
}

// "RSA " of "-----BEGIN RSA PRIVATE KEY-----": words of capitals and digits, each with its space.
std::optional<std::string_view> privateKeyLabel(std::string_view afterBegin) {
    std::size_t at = 0;
    while (true) {
        if (afterBegin.substr(at).starts_with(privateKeyLabelEnd)) return afterBegin.substr(0, at);
        const std::size_t wordStart = at;
        while (at < afterBegin.size() &&
               ((afterBegin[at] >= 'A' && afterBegin[at] <= 'Z') || (afterBegin[at] >= '0' && afterBegin[at] <= '9'))) {
            ++at;
        }
        if (at == wordStart || at >= afterBegin.size() || afterBegin[at] != ' ') return std::nullopt;
        ++at;
    }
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
    const auto ranges = matchRanges(*pattern, text, false);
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
    const icu::RegexPattern* pattern = secretValuePattern();
    if (!pattern) return keyless;
    const std::string_view rest(keyless);
    std::string result;
    result.reserve(rest.size());
    std::size_t lineStart = 0;
    while (lineStart < rest.size()) {
        const std::size_t newline = rest.find('\n', lineStart);
        const std::size_t lineEnd = newline == std::string_view::npos ? rest.size() : newline + 1;
        const std::string_view line = rest.substr(lineStart, lineEnd - lineStart);
        appendRedacted(result, line, matchRanges(*pattern, line, false, secretGroupCount));
        lineStart = lineEnd;
    }
    return result;
}

bool looksSecret(std::string_view key) { return containsNeedle(Text::lowercased(key)); }

bool isEnvironmentBlock(std::string_view key) {
    const std::string lowered = Text::lowercased(key);
    return std::find(environmentBlockKeys.begin(), environmentBlockKeys.end(), lowered) != environmentBlockKeys.end();
}

bool hasSecretValuePattern() { return secretValuePattern() != nullptr; }

bool looksLikeSecretValue(std::string_view text) {
    const icu::RegexPattern* pattern = secretValuePattern();
    return pattern && !matchRanges(*pattern, text, true).empty();
}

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
