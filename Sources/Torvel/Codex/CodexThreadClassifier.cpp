/*
 * Sorts a Codex thread into user, helper, internal or unrecognised from its source and thread
 * source. `classify` first judges the source alone, then lets the thread source hide the thread or
 * cast doubt on a user verdict. Catalogue text is turned into JSON and takes the same path.
 * `combine` merges two verdicts, the more restrictive one winning. Labels in the verdicts keep the
 * original text or the sorted member names.
 */
#include "Torvel/Codex/CodexThreadClassifier.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <vector>

namespace torvel::CodexThreadClassifier {

namespace {

// Sorting makes labels and the fallback agent type independent of the order in which the members
// are stored.
std::vector<std::string> keysInAscendingOrder(const JSON& object) {
    std::vector<std::string> keys;
    for (auto member = object.begin(); member != object.end(); ++member) keys.push_back(member.key());
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string sortedKeys(const JSON& object) { return Text::join(keysInAscendingOrder(object), ","); }

// Depth first; an object's own member under `key` wins over anything nested in it.
std::optional<std::string> firstString(const JSON& value, std::string_view key) {
    if (value.is_object()) {
        // For key "k", {"a":{"k":"deep"},"k":"top"} gives "top". A blank or non-string own member
        // does not count, and the search goes on inside the members.
        if (const JSON* own = JSONReading::member(value, key); own && own->is_string()) {
            const std::string& text = own->get_ref<const std::string&>();
            if (!Text::isBlank(text)) return text;
        }
        for (const JSON& member : value) {
            if (auto found = firstString(member, key)) return found;
        }
        return std::nullopt;
    }
    if (value.is_array()) {
        for (const JSON& element : value) {
            if (auto found = firstString(element, key)) return found;
        }
    }
    return std::nullopt;
}

// Objects are described by their member names alone, so {"b":1,"a":2} becomes "a,b"; other values
// that are not strings give only their type name.
std::string describe(const JSON& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object()) return sortedKeys(value);
    return value.type_name();
}

// A helper needs a `thread_spawn` object with a parent thread id that is not blank. Anything else
// is internal: the string "review" becomes "subagent:review".
CodexThreadKind classifySubagent(const JSON& subagent) {
    if (subagent.is_object() && !subagent.empty()) {
        const JSON* spawn = JSONReading::member(subagent, "thread_spawn");
        if (spawn && spawn->is_object()) {
            if (auto parent = firstString(*spawn, "parent_thread_id")) {
                // Role and nickname are searched in the whole subagent object, not just in the
                // spawn part. `front()` has a key to return because empty objects were turned away
                // above.
                std::optional<std::string> agentType = firstString(subagent, "agent_role");
                if (!agentType) agentType = keysInAscendingOrder(subagent).front();
                return CodexThreadKind::helper({std::move(*parent), std::move(agentType),
                                                firstString(subagent, "agent_nickname")});
            }
        }
    }
    return CodexThreadKind::internal("subagent:" + describe(subagent));
}

CodexThreadKind classifySource(const JSON* source) {
    if (!source || source->is_null()) return CodexThreadKind::user();
    if (source->is_string()) {
        const std::string& text = source->get_ref<const std::string&>();
        const std::string word = normalizedWord(text);
        // Tested on the normalized word, so "Sub-Agent_x" matches as "subagentx", while the
        // verdict keeps the text as written.
        if (word.starts_with("internal") || word.starts_with("subagent")) return CodexThreadKind::internal(text);
        // A blank source counts as a user thread, just as a missing or null one does.
        if (word.empty() || userSources().contains(word)) return CodexThreadKind::user();
        return CodexThreadKind::unrecognised(text);
    }
    if (source->is_object()) {
        // The subagent member is looked at first, so it decides when an object has both.
        if (const JSON* subagent = JSONReading::member(*source, "subagent")) return classifySubagent(*subagent);
        if (const JSON* internal = JSONReading::member(*source, "internal")) {
            return CodexThreadKind::internal("internal:" + describe(*internal));
        }
        return CodexThreadKind::unrecognised(sortedKeys(*source));
    }
    return CodexThreadKind::unrecognised(source->type_name());
}

template <typename Case>
const CodexThreadKind* firstOf(const std::vector<const CodexThreadKind*>& kinds) {
    for (const CodexThreadKind* kind : kinds) {
        if (std::holds_alternative<Case>(kind->value)) return kind;
    }
    return nullptr;
}

} // namespace

// Entries are in the form `normalizedWord` produces, without "_" or "-"; one written as
// "app-server" would not match. The set is never freed, so the reference stays valid during
// shutdown.
const std::set<std::string>& userSources() {
    static const auto* sources =
        new std::set<std::string>{"cli", "vscode", "exec", "mcp", "appserver", "chatgpt", "custom", "unknown"};
    return *sources;
}

const std::set<std::string>& appSources() {
    static const auto* sources = new std::set<std::string>{"vscode", "appserver", "chatgpt"};
    return *sources;
}

// Trims, lowercases and drops "_" and "-", so " App_Server " becomes "appserver".
std::string normalizedWord(std::string_view word) {
    std::string lowered = Text::lowercased(Text::trimmed(word));
    std::erase_if(lowered, [](char c) { return c == '_' || c == '-'; });
    return lowered;
}

CodexThreadKind classify(const JSON* source, const JSON* threadSource) {
    CodexThreadKind kind = classifySource(source);
    // A missing, non-string or blank thread source says nothing, so the verdict from the source
    // stands.
    if (!threadSource || !threadSource->is_string()) return kind;
    const std::string& text = threadSource->get_ref<const std::string&>();
    if (Text::isBlank(text)) return kind;

    const std::string word = normalizedWord(text);
    // A hidden or internal thread stays out of sight whatever its source says, a helper included.
    if (Text::contains(word, "hidden") || Text::contains(word, "internal")) {
        return CodexThreadKind::internal("thread_source:" + text);
    }
    // From here on only a user verdict can change: a helper, internal or unrecognised one is kept
    // whatever the thread source says.
    if (!std::holds_alternative<CodexThreadKind::User>(kind.value)) return kind;
    // The second word matches "agent_created_thread" once its underscores are dropped.
    if (word == "user" || word == "agentcreatedthread") return kind;
    return CodexThreadKind::unrecognised("thread_source:" + text);
}

CodexThreadKind classifyCatalogue(const std::optional<std::string>& catalogueSource,
                                  const std::optional<std::string>& threadSource) {
    std::optional<JSON> source;
    if (catalogueSource) {
        std::string text = Text::trimmed(*catalogueSource);
        if (!text.empty()) {
            // Only text starting with "{" is tried as JSON. If that yields nothing, the whole text
            // is used as a plain string, as is a bare word such as "cli".
            if (text.starts_with("{")) source = JSONReading::parse(text);
            if (!source) source = JSON(std::move(text));
        }
    }
    const std::optional<JSON> thread = threadSource ? std::optional<JSON>(*threadSource) : std::nullopt;
    return classify(source ? &*source : nullptr, thread ? &*thread : nullptr);
}

// The order is internal, helper, unrecognised, then user. User with unrecognised gives
// unrecognised, and two empty inputs give user.
CodexThreadKind combine(const std::optional<CodexThreadKind>& first, const std::optional<CodexThreadKind>& second) {
    std::vector<const CodexThreadKind*> kinds;
    if (first) kinds.push_back(&*first);
    if (second) kinds.push_back(&*second);
    if (auto kind = firstOf<CodexThreadKind::Internal>(kinds)) return *kind;
    if (auto kind = firstOf<CodexThreadKind::Helper>(kinds)) return *kind;
    if (auto kind = firstOf<CodexThreadKind::Unrecognised>(kinds)) return *kind;
    return CodexThreadKind::user();
}

} // namespace torvel::CodexThreadClassifier
