/*
 * Builds a conversation preview, a model name paired with recent messages, for two transcript
 * formats. One reader takes its messages from the Claude row reader and its model from a settings
 * file; the other gathers both in a single walk over the rows at the end of one file. In either
 * case a missing model leaves the messages intact.
 */
#include "TorvelCore/Transcripts/PreviewTranscripts.h"

#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Text/Text.h"


namespace torvel::PreviewTranscripts {

namespace {

constexpr std::size_t settingsLimitBytes = 1'048'576;

// A missing key, a non-string value and an empty string all give nothing, so callers test one
// condition.
std::optional<std::string> textMember(const JSON& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return std::nullopt;
    return found->get<std::string>();
}

} // namespace

Conversation readRecentFromFactoryTranscript(const std::string& path) {
    // Only the messages are taken over; a model found by the Claude reader is dropped.
    Conversation result{std::nullopt, ClaudeTranscriptRows::readRecentFromTranscript(path).second};
    // For example, "/s/a.jsonl" leads to "/s/a.settings.json".
    const std::optional<Bytes> settings = FileContents::read(Text::replacingAll(path, ".jsonl", ".settings.json"), settingsLimitBytes);
    if (!settings) return result;
    const std::optional<JSON> json = JSONReading::parse(asStringView(*settings));
    if (json && json->is_object()) result.first = textMember(*json, "model");
    return result;
}

Conversation readRecentFromCodeBuddyTranscript(const std::string& path) {
    Conversation result;
    for (const JSON& row : AgentTranscripts::tailObjectLines(path)) {
        if (JSONReading::string(row, "type") != "message") continue;
        const std::optional<std::string> role = textMember(row, "role");
        if (!role) continue;
        std::optional<std::string> words = AgentTranscripts::extractTextContent(JSONReading::member(row, "content"));
        if (!words) continue;
        // This comes before the role filter, so a row of another role can still supply the model,
        // provided it has text.
        if (!result.first) {
            if (const JSON* provider = JSONReading::member(row, "providerData"); provider && provider->is_object()) {
                result.first = textMember(*provider, "model");
            }
        }
        if (*role == "user" || *role == "assistant") {
            AgentTranscripts::appendRecent(result.second, *role == "user", std::move(*words));
        }
    }
    return result;
}

} // namespace torvel::PreviewTranscripts
