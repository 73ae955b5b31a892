/*
 * Digs texts and background task ids out of the tool response in a hook event. The response may
 * sit under several keys and be a string, an object or an array, so the containers are gathered
 * first and then walked to a limited depth. A structured id field is preferred; the prose of the
 * result is searched only for shell tools.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Status/ProseIdPattern.h"
#include "TorvelCore/Text/Text.h"

#include <array>

namespace torvel {

namespace {

constexpr std::string_view backgroundTaskIdKey = "backgroundTaskId";
// Containers are depth 0; texts up to three levels below them are read.
constexpr int deepestReadDepth = 3;

// Tried in this order: the first one that names an id wins.
const std::array<ProseIdPattern, 2>& backgroundLaunchPatterns() {
    static const std::array<ProseIdPattern, 2> patterns{
        ProseIdPattern{"running in background with ID:", false, std::nullopt},
        ProseIdPattern{"moved to the background (ID:", false, U')'},
    };
    return patterns;
}

// The trimmed "backgroundTaskId" of a response object, when it says anything.
std::optional<std::string> structuredTaskId(const JSON& response) {
    const std::optional<std::string> raw = JSONReading::string(response, backgroundTaskIdKey);
    if (!raw) return std::nullopt;
    std::string id = Text::trimmed(*raw);
    if (id.empty()) return std::nullopt;
    return id;
}

// Every text in `in` down to three levels below it, in reading order; `in` may be null.
template <typename Visit>
void eachString(const JSON* in, int depth, const Visit& visit) {
    // The container is depth 0, so in {"a":{"b":{"c":"x"}}} the text "x" sits at depth 3 and is
    // read; one more level around it would put it at 4 and it would be skipped.
    if (depth > deepestReadDepth || in == nullptr) return;
    if (in->is_string()) {
        visit(in->get_ref<const std::string&>());
        return;
    }
    if (in->is_object() || in->is_array()) {
        // Iterating over an object yields its values, so key names are never reported as text.
        // Numbers, booleans and nulls are passed over.
        for (const JSON& value : *in) eachString(&value, depth + 1, visit);
    }
}

} // namespace

const std::vector<std::string>& StatusEngine::toolResponseKeys() {
    // The order counts: containers are read in this sequence, so it decides which id is found
    // first and how the joined text runs.
    static const std::vector<std::string> keys{"tool_response", "toolResponse", "response", "output"};
    return keys;
}

const std::set<std::string>& StatusEngine::shellToolNames() {
    static const std::set<std::string> names{"bash", "execute_command", "run_command"};
    return names;
}

// Returns pointers to the event's values and not copies, so the event has to outlive the result.
std::vector<const JSON*> StatusEngine::toolResponseContainers(const HookEvent& of) {
    std::vector<const JSON*> containers;
    for (const std::string& key : toolResponseKeys()) {
        if (const JSON* value = of.member(key)) containers.push_back(value);
    }
    return containers;
}

std::vector<const JSON*> StatusEngine::toolResponse(const HookEvent& of) {
    std::vector<const JSON*> objects;
    for (const JSON* container : toolResponseContainers(of)) {
        // Strings and arrays are left out because a named field can be read only from an object.
        if (container->is_object()) objects.push_back(container);
    }
    return objects;
}

std::vector<std::string> StatusEngine::strings(const JSON* in, int depth) {
    std::vector<std::string> found;
    eachString(in, depth, [&found](const std::string& text) { found.push_back(text); });
    return found;
}

std::string StatusEngine::toolResponseText(const HookEvent& event) {
    // The texts joined by line breaks, written straight into one string.
    std::string joined;
    // A flag is used rather than testing joined for emptiness, because a first text may itself be
    // empty: "" followed by "a" gives a line break and then "a".
    bool first = true;
    for (const JSON* container : toolResponseContainers(event)) {
        eachString(container, 0, [&](const std::string& text) {
            if (!first) joined.push_back('\n');
            joined.append(text);
            first = false;
        });
    }
    return joined;
}

std::optional<std::string> StatusEngine::taskId(std::string_view inResultText) {
    for (const ProseIdPattern& pattern : backgroundLaunchPatterns()) {
        if (std::optional<std::string> id = pattern.firstId(inResultText)) return id;
    }
    return std::nullopt;
}

std::optional<std::string> StatusEngine::backgroundTaskId(const HookEvent& from) {
    for (const JSON* response : toolResponse(from)) {
        if (std::optional<std::string> id = structuredTaskId(*response)) return id;
    }
    // Other tools can return text that merely quotes a launch message, such as a file they read,
    // so their prose is not searched.
    if (from.toolName && shellToolNames().count(Text::lowercased(*from.toolName)) != 0) {
        return taskId(toolResponseText(from));
    }
    return std::nullopt;
}

// Looks at the structured field alone. An id found in prose does not count, and neither does a
// blank field.
bool StatusEngine::responseCarriesTaskIdField(const HookEvent& event) {
    for (const JSON* response : toolResponse(event)) {
        if (structuredTaskId(*response)) return true;
    }
    return false;
}

} // namespace torvel
