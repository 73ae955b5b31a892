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

// A bearer credential, an "sk-" API key, a "ghp_" classic access token, or a user name
// with a password inside a URL.
constexpr std::string_view secretValuePatternText =
    R"((?i)\bbearer\s+\S{8,})"
    R"(|\bsk-[A-Za-z0-9_-]{8,})"
    R"(|\bghp_[A-Za-z0-9]{10,})"
    R"(|://[^/\s:@]+:[^/\s@]+@)";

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
std::vector<std::pair<std::size_t, std::size_t>> matchRanges(const icu::RegexPattern& pattern, std::string_view text,
                                                             bool firstOnly) {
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
            if (firstOnly) break;
        }
    }
    matcher.reset();
    utext_close(input);
    return ranges;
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
