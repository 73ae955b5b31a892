/*
 * Scans transcript text backwards for the newest record that counts as a real interaction.
 * newestRealInteraction splits the tail into lines, uses a quick type probe to spare other records
 * a JSON parse, and hands user and assistant records to qualifies, which passes them to
 * isHumanPrompt or isAgentTurn. The scan ends at the first record that qualifies or, given a
 * horizon, at the first dated record before it. Lines that cannot be read or dated are passed
 * over.
 */
#include "TorvelCore/Status/Done/TranscriptInteraction.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <vector>

namespace torvel::TranscriptInteraction {

namespace {

constexpr std::string_view timestampMarker = "\"timestamp\":\"";

// A missing key or a value that is not a boolean, such as the string "true", counts as false.
bool isTrue(const JSON& object, std::string_view key) {
    const JSON* value = JSONReading::member(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

bool isSpaceOrBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// With `breaksToo` all ASCII whitespace is stripped, otherwise only spaces. The result is a view
// into `text` and must not outlive it.
std::string_view trimmed(std::string_view text, bool breaksToo) {
    const auto strip = [breaksToo](char c) { return breaksToo ? isSpaceOrBreak(c) : c == ' '; };
    while (!text.empty() && strip(text.front())) text.remove_prefix(1);
    while (!text.empty() && strip(text.back())) text.remove_suffix(1);
    return text;
}

// Points into the JSON value without copying, so it is valid only while that value lives
// unchanged; null when there is no string.
const std::string* textOf(const JSON* value) {
    return value && value->is_string() ? value->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::string_view> humanText(const JSON& content) {
    if (const std::string* text = textOf(&content)) {
        const std::string_view kept = trimmed(*text, true);
        if (kept.empty()) return std::nullopt;
        return kept;
    }
    if (!content.is_array()) return std::nullopt;
    // One tool result anywhere rules out the whole message, even after a text block, so this pass
    // must finish before the next one picks a text.
    for (const JSON& block : content) {
        if (block.is_object() && JSONReading::string(block, "type") == "tool_result") return std::nullopt;
    }
    for (const JSON& block : content) {
        if (!block.is_object() || JSONReading::string(block, "type") != "text") continue;
        if (const std::string* text = textOf(JSONReading::member(block, "text"))) {
            const std::string_view kept = trimmed(*text, true);
            // The first text block that is not blank stands for the whole message; later ones are
            // not looked at.
            if (!kept.empty()) return kept;
        }
    }
    return std::nullopt;
}

bool isHumanPrompt(const JSON& record, const JSON& message) {
    if (MachineStartedTurn::isMachineRecord(record)) return false;
    if (JSONReading::string(message, "role") != "user") return false;
    const JSON* content = JSONReading::member(message, "content");
    const std::optional<std::string_view> text = content ? humanText(*content) : std::nullopt;
    if (!text) return false;
    // The text is already trimmed, so leading whitespace cannot hide the prefix.
    return !MachineStartedTurn::isMachinePrompt(*text) && !text->starts_with("<local-command-");
}

bool hasAgentContent(const JSON& content) {
    if (const std::string* text = textOf(&content)) return !trimmed(*text, true).empty();
    if (!content.is_array()) return false;
    for (const JSON& block : content) {
        if (!block.is_object()) continue;
        const std::string* type = textOf(JSONReading::member(block, "type"));
        if (!type) continue;
        // A block of another type, such as a tool call, is content by its presence; text blocks
        // must also hold more than whitespace.
        if (*type != "text") return true;
        const std::string* text = textOf(JSONReading::member(block, "text"));
        if (text && !trimmed(*text, true).empty()) return true;
    }
    return false;
}

bool isAgentTurn(const JSON& message) {
    const std::string* model = textOf(JSONReading::member(message, "model"));
    if (!model) return false;
    const std::string_view name = trimmed(*model, false);
    // A name wrapped in angle brackets does not count as a real model. The empty test comes first
    // because front() and back() need at least one character.
    if (name.empty() || (name.front() == '<' && name.back() == '>')) return false;
    const JSON* content = JSONReading::member(message, "content");
    return content && hasAgentContent(*content);
}

// The lines are views into `tail`, in file order. Empty lines are dropped, and a last line without
// a line break is kept.
std::vector<std::string_view> linesOf(std::string_view tail) {
    std::vector<std::string_view> lines;
    while (!tail.empty()) {
        const std::size_t end = tail.find('\n');
        const std::string_view line = tail.substr(0, end);
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        tail.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

bool qualifies(const JSON& record) {
    if (!record.is_object() || isTrue(record, "isSidechain")) return false;
    const std::optional<std::string> type = JSONReading::string(record, "type");
    const JSON* message = JSONReading::member(record, "message");
    if (!type || !message || !message->is_object()) return false;
    if (*type == "user") return isHumanPrompt(record, *message);
    if (*type == "assistant") return isAgentTurn(*message);
    return false;
}

Newest newestRealInteraction(std::string_view tail, std::optional<TimePoint> horizon) {
    const std::vector<std::string_view> lines = linesOf(tail);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const std::size_t marker = line->find(timestampMarker);
        // The marker must match byte for byte, with no space after the colon; a line without it is
        // dropped before any parsing.
        if (marker == std::string_view::npos) continue;
        const JSONLTailer::QuickTypeKind kind = JSONLTailer::quickTypeProbe(*line, false);
        if (kind != JSONLTailer::QuickTypeKind::user && kind != JSONLTailer::QuickTypeKind::assistant) {
            // Other records give up only their time, read straight from the bytes.
            const std::size_t start = marker + timestampMarker.size();
            const std::size_t close = line->find('"', start);
            if (close == std::string_view::npos) continue;
            const std::string_view text = line->substr(start, close - start);
            // These bytes have not been through the JSON parser, so their encoding is checked
            // before the time is read.
            const std::optional<TimePoint> time =
                Text::isValidUTF8(text) ? JSONLTailer::recordTimestamp(text) : std::nullopt;
            // A record exactly at the horizon does not end the scan; only an earlier one does.
            if (time && horizon && *time < *horizon) return OlderThan{*time};
            continue;
        }
        const std::optional<JSON> record = JSONReading::parse(*line);
        if (!record || !record->is_object()) continue;
        const std::optional<std::string> stamp = JSONReading::string(*record, "timestamp");
        const std::optional<TimePoint> time =
            stamp ? JSONLTailer::recordTimestamp(std::string_view(*stamp)) : std::nullopt;
        if (!time) continue;
        // This test comes before the horizon test. With a horizon of 10:00, a human prompt from
        // 09:50 gives Found, while a tool result from 09:50 gives OlderThan.
        if (qualifies(*record)) return Found{*time};
        if (horizon && *time < *horizon) return OlderThan{*time};
    }
    // Nothing qualified and no dated record lay before the horizon, or no horizon was given.
    return Unknown{};
}

} // namespace torvel::TranscriptInteraction
