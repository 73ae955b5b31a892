#include "TorvelCore/Transcripts/JSONLTailer.h"

namespace torvel {

namespace {

using JSONReading::member;
using JSONReading::string;

constexpr std::string_view geminiCancelledNotice = "Request cancelled.";
// How Gemini CLI answers the model for a tool call the user cancelled.
constexpr std::string_view geminiCancelledToolError = "[Operation Cancelled]";

bool isGeminiCancelledToolResponse(const JSON& record) {
    const JSON* content = member(record, "content");
    if (!content || !content->is_array()) return false;
    for (const JSON& part : *content) {
        const JSON* response = part.is_object() ? member(part, "functionResponse") : nullptr;
        const JSON* result = response && response->is_object() ? member(*response, "response") : nullptr;
        const std::optional<std::string> error = result && result->is_object() ? string(*result, "error") : std::nullopt;
        if (error && error->starts_with(geminiCancelledToolError)) return true;
    }
    return false;
}

// Copilot CLI takes back a prompt the user interrupts before the model's first words: it rewrites
// its log without the prompt and notes the rewind in the usage checkpoint it ends the log with.
bool notesCopilotRewind(const JSON& record) {
    const JSON* data = member(record, "data");
    const JSON* states = data && data->is_object() ? member(*data, "promptCacheBreakState") : nullptr;
    if (!states || !states->is_array()) return false;
    for (const JSON& state : *states) {
        const JSON* sources = state.is_object() ? member(state, "pendingRewriteSources") : nullptr;
        if (!sources || !sources->is_array()) continue;
        for (const JSON& source : *sources) {
            if (source.is_string() && source.get_ref<const std::string&>() == "rewind") return true;
        }
    }
    return false;
}

} // namespace

std::optional<TimePoint> JSONLTailer::agentInterruptAt(std::string_view type, const JSON& record) {
    bool interrupts = false;
    if (type == "info") {
        interrupts = string(record, "content") == geminiCancelledNotice;
    } else if (type == "user") {
        interrupts = isGeminiCancelledToolResponse(record);
    } else if (type == "abort") {
        // A subagent's abort ends only that subagent's work.
        interrupts = !member(record, "agentId");
    } else if (type == "session.usage_checkpoint") {
        interrupts = notesCopilotRewind(record);
    }
    if (!interrupts) return std::nullopt;
    return recordTimestamp(string(record, "timestamp"));
}

} // namespace torvel
