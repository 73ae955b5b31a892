#include "TorvelCore/Session/HookEvent.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <cstddef>
#include <cstdint>

namespace torvel {

namespace {

constexpr std::size_t genericCommandLength = 60;
constexpr std::size_t promptLength = 40;
constexpr std::size_t hostlessURLLength = 40;

// The text under `key`, untrimmed; nothing when the key is absent or holds another type.
const std::string* textAt(const JSON& input, std::string_view key) {
    const JSON* value = JSONReading::member(input, key);
    return value ? value->get_ptr<const std::string*>() : nullptr;
}

// The text of `preferred` when the input holds that key at all, else the text of `other`:
// a present key of another type hides the second one.
const std::string* textOfEither(const JSON& input, std::string_view preferred, std::string_view other) {
    const JSON* value = JSONReading::member(input, preferred);
    return value ? value->get_ptr<const std::string*>() : textAt(input, other);
}

// Trimmed at both ends, line breaks inside kept; nothing when blank.
std::optional<std::string> normalizedMultilineString(const std::string* text) {
    if (!text) return std::nullopt;
    std::string trimmedText = Text::trimmed(*text);
    if (trimmedText.empty()) return std::nullopt;
    return trimmedText;
}

// --- A strict reading of "scheme://authority...": enough to tell a fetched address by its host.

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Every character passes `allowed` or starts a well-formed percent escape.
template <typename Allowed>
bool consistsOf(std::string_view text, Allowed allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
        } else if (!allowed(text[i])) {
            return false;
        }
    }
    return true;
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(scheme.front())) return false;
    for (char c : scheme) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool isValidPort(std::string_view port) {
    for (char c : port) {
        if (!isDigit(c)) return false;
    }
    return true;
}

std::optional<std::string> urlHost(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !isValidScheme(text.substr(0, colon))) return std::nullopt;
    if (text.substr(colon + 1, 2) != "//") return std::nullopt;

    const std::string_view afterScheme = text.substr(colon + 3);
    const std::size_t authorityEnd = afterScheme.find_first_of("/?#");
    const std::string_view authority = afterScheme.substr(0, authorityEnd);
    const std::string_view rest =
        authorityEnd == std::string_view::npos ? std::string_view() : afterScheme.substr(authorityEnd);
    const bool restIsValid = consistsOf(rest, [](char c) {
        return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '?' || c == '#';
    });
    if (!restIsValid) return std::nullopt;

    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const bool userInfoIsValid = consistsOf(authority.substr(0, at), [](char c) {
            return isUnreserved(c) || isSubDelimiter(c) || c == ':';
        });
        if (!userInfoIsValid) return std::nullopt;
    }
    const std::string_view hostAndPort = at == std::string_view::npos ? authority : authority.substr(at + 1);

    std::string_view host;
    std::string_view afterHost;
    if (!hostAndPort.empty() && hostAndPort.front() == '[') {
        const std::size_t close = hostAndPort.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = hostAndPort.substr(1, close - 1);
        const bool literalIsValid = consistsOf(host, [](char c) { return isHexDigit(c) || c == ':' || c == '.'; });
        if (!literalIsValid || host.find('%') != std::string_view::npos) return std::nullopt;
        afterHost = hostAndPort.substr(close + 1);
    } else {
        const std::size_t portColon = hostAndPort.find(':');
        host = hostAndPort.substr(0, portColon);
        if (!consistsOf(host, [](char c) { return isUnreserved(c) || isSubDelimiter(c); })) return std::nullopt;
        afterHost = portColon == std::string_view::npos ? std::string_view() : hostAndPort.substr(portColon);
    }
    if (!afterHost.empty() && (afterHost.front() != ':' || !isValidPort(afterHost.substr(1)))) return std::nullopt;
    if (host.empty()) return std::nullopt;
    return std::string(host);
}

// --- Rules per tool kind. Nothing means: describe the event from its payload instead.

std::optional<std::string> shellDescription(const JSON& input) {
    std::optional<std::string> description = normalizedMultilineString(textAt(input, "description"));
    std::optional<std::string> command = normalizedMultilineString(textOfEither(input, "CommandLine", "command"));
    if (description && command) {
        // A description that already shows the command says it all.
        if (Text::contains(*description, *command)) return description;
        description->append("\nCommand:\n").append(*command);
        return description;
    }
    if (description) return description;
    return command;
}

std::optional<std::string> readDescription(const JSON& input) {
    const std::string* path = textOfEither(input, "AbsolutePath", "file_path");
    if (!path) return std::nullopt;
    std::string description = PathString::lastPathComponent(*path);
    const std::optional<std::int64_t> startLine = JSONReading::integer(input, "StartLine");
    const std::optional<std::int64_t> endLine = JSONReading::integer(input, "EndLine");
    if (startLine && endLine) {
        description += ":" + std::to_string(*startLine) + "-" + std::to_string(*endLine);
    } else if (const std::optional<std::int64_t> offset = JSONReading::integer(input, "offset")) {
        description += ":" + std::to_string(*offset);
    }
    return description;
}

std::optional<std::string> fileNameDescription(const JSON& input) {
    const std::string* path = textOfEither(input, "TargetFile", "file_path");
    if (!path) return std::nullopt;
    return PathString::lastPathComponent(*path);
}

std::optional<std::string> searchDescription(const JSON& input) {
    const std::string* query = textOfEither(input, "Query", "pattern");
    if (!query) return std::nullopt;
    if (const std::string* path = textOfEither(input, "SearchPath", "path"))
        return *query + " in " + PathString::lastPathComponent(*path);
    return *query;
}

std::optional<std::string> wholeText(const JSON& input, std::string_view key) {
    const std::string* text = textAt(input, key);
    if (!text) return std::nullopt;
    return *text;
}

std::optional<std::string> fetchDescription(const JSON& input) {
    const std::string* url = textAt(input, "url");
    if (!url) return std::nullopt;
    if (std::optional<std::string> host = urlHost(*url)) return host;
    return Text::graphemePrefix(*url, hostlessURLLength);
}

std::optional<std::string> prefixOfText(const JSON& input, std::string_view key, std::size_t length) {
    const std::string* text = textAt(input, key);
    if (!text) return std::nullopt;
    return Text::graphemePrefix(*text, length);
}

std::optional<std::string> taskDescription(const JSON& input) {
    // A blank description is still the agent's own description.
    const std::string* description = textAt(input, "description");
    if (description && !description->empty()) return *description;
    return prefixOfText(input, "prompt", promptLength);
}

std::optional<std::string> genericDescription(const JSON& input) {
    if (const std::string* path = textAt(input, "file_path")) return PathString::lastPathComponent(*path);
    if (const std::string* pattern = textAt(input, "pattern")) return *pattern;
    if (auto command = prefixOfText(input, "command", genericCommandLength)) return command;
    return prefixOfText(input, "prompt", promptLength);
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}

std::optional<std::string> inputDescription(std::string_view toolName, const JSON& input) {
    if (isOneOf(toolName, {"Bash", "execute_command", "run_command"})) return shellDescription(input);
    if (isOneOf(toolName, {"Read", "read_file", "view_file"})) return readDescription(input);
    if (isOneOf(toolName, {"Edit", "apply_diff", "replace_file_content", "multi_replace_file_content", "Write",
                           "write_to_file"}))
        return fileNameDescription(input);
    if (isOneOf(toolName, {"Grep", "search_files", "grep_search"})) return searchDescription(input);
    if (toolName == "Glob") return wholeText(input, "pattern");
    if (toolName == "WebSearch") return wholeText(input, "query");
    if (toolName == "WebFetch") return fetchDescription(input);
    if (isOneOf(toolName, {"Task", "Agent"})) return taskDescription(input);
    if (toolName == "TodoWrite") return std::string(HookEvent::todoWriteDescription);
    return genericDescription(input);
}

} // namespace

std::optional<std::string> HookEvent::toolDescription() const {
    if (toolInput) {
        std::optional<std::string> fromInput =
            toolName ? inputDescription(*toolName, *toolInput) : genericDescription(*toolInput);
        if (fromInput) return fromInput;
    }

    // Events without a usable input still say something about themselves.
    if (auto said = firstString(rawJSON, {"message", "text", "summary", "status", "detail", "content"}, payloadKeys))
        return said;
    if (auto said = firstStringInNestedDictionary(rawJSON, {"payload", "data"},
                                                  {"message", "text", "summary", "status", "detail", "content"},
                                                  payloadKeys))
        return said;
    if (const std::string* agentType = text("agent_type")) return *agentType;
    if (const std::string* prompt = text("prompt")) return Text::graphemePrefix(*prompt, promptLength);
    return std::nullopt;
}

} // namespace torvel
