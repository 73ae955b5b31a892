/*
 * Tells machine-written turns apart in two independent ways: by how a prompt's text opens, and by
 * the fields of its transcript record. The text check trims the prompt, steps over a leading stamp
 * and compares what follows with a fixed list of tags. The record check looks at two flags first
 * and then at the origin. Neither way calls the other, so a caller holding both a record and its
 * text has to ask both.
 */
#include "TorvelCore/Claude/MachineStartedTurn.h"

#include "TorvelCore/Text/Text.h"

#include <array>
#include <string>

namespace torvel::MachineStartedTurn {

namespace {

// The tags Claude Code itself tells from a person's message, as their wrappers open.
constexpr std::array<std::string_view, 7> machineWrapperTags = {
    "wake",          "relay", "system-reminder", "system-note", "task-notification", "cross-session-message",
    "agent-message",
};
constexpr std::size_t longestStamp = 80;

// After a stamp such as "[10:04] " that may stand before the wrapper.
std::string_view afterStamp(std::string_view text) {
    if (!text.starts_with('[')) return text;
    const std::size_t close = text.find(']');
    // The brackets must hold 1 to 80 characters: "[10:04]" closes at index 6 and is skipped, while
    // "[]" closes at 1 and the text is returned unchanged.
    if (close == std::string_view::npos || close < 2 || close > longestStamp + 1) return text;
    text.remove_prefix(close + 1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

bool opensWrapper(std::string_view text, std::string_view tag) {
    if (!text.starts_with('<') || text.substr(1, tag.size()) != tag) return false;
    const std::string_view rest = text.substr(1 + tag.size());
    // The tag name has to end here, so "<wake>" and "<wake id" match but "<wakeful>" does not.
    // Text that stops right after the name matches too.
    return rest.empty() || rest.front() == '>' || rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\n' ||
           rest.front() == '\r';
}

} // namespace

bool isTaskNotification(std::string_view prompt) {
    // A person's prompt, which nearly every one is, lacks the tag anywhere: told without a copy.
    if (prompt.find(backgroundTaskEnvelopePrefix) == std::string_view::npos) return false;
    return Text::trimmed(prompt).starts_with(backgroundTaskEnvelopePrefix);
}

bool isMachinePrompt(std::string_view prompt) {
    if (prompt.find('<') == std::string_view::npos) return false;
    const std::string trimmed = Text::trimmed(prompt);
    const std::string_view text = afterStamp(trimmed);
    for (std::string_view tag : machineWrapperTags) {
        if (opensWrapper(text, tag)) return true;
    }
    return false;
}

bool isHarnessRecord(const JSON& record) {
    return JSONReading::boolean(record, "isMeta") == true || JSONReading::boolean(record, "isCompactSummary") == true;
}

bool isMachineRecord(const JSON& record) {
    if (isHarnessRecord(record)) return true;
    const JSON* origin = JSONReading::member(record, "origin");
    if (!origin || !origin->is_object()) return false;
    const std::optional<std::string> kind = JSONReading::string(*origin, "kind");
    // An origin object that names no kind is not taken for a machine's.
    return kind && *kind != "human";
}

} // namespace torvel::MachineStartedTurn
