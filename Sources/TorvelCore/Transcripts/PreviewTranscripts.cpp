#include "TorvelCore/Transcripts/PreviewTranscripts.h"

#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/FileWindow.h"

#include <algorithm>

namespace torvel::PreviewTranscripts {

namespace {

constexpr std::size_t tailWindowBytes = 262'144;
constexpr std::size_t settingsLimitBytes = 1'048'576;
constexpr std::size_t recentMessageCount = 10;

std::optional<std::string> textMember(const JSON& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return std::nullopt;
    return found->get<std::string>();
}

std::string replacingAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

std::optional<std::string> extractTextContent(const JSON* content) {
    if (!content) return std::nullopt;
    if (content->is_string()) {
        if (content->get_ref<const std::string&>().empty()) return std::nullopt;
        return content->get<std::string>();
    }
    if (!content->is_array() || !std::all_of(content->begin(), content->end(), [](const JSON& e) { return e.is_object(); })) {
        return std::nullopt;
    }
    for (const JSON& element : *content) {
        if (std::optional<std::string> text = textMember(element, "text")) return text;
        if (const auto output = element.find("output"); output != element.end() && output->is_object()) {
            if (std::optional<std::string> text = textMember(*output, "text")) return text;
        }
    }
    return std::nullopt;
}

Conversation readRecentFromFactoryTranscript(const std::string& path) {
    Conversation result{std::nullopt, ClaudeTranscriptRows::readRecentFromTranscript(path).second};
    const std::optional<Bytes> settings = FileContents::read(replacingAll(path, ".jsonl", ".settings.json"), settingsLimitBytes);
    if (!settings) return result;
    const std::optional<JSON> json = JSONReading::parse(asStringView(*settings));
    if (json && json->is_object()) result.first = textMember(*json, "model");
    return result;
}

Conversation readRecentFromCodeBuddyTranscript(const std::string& path) {
    const std::optional<Bytes> tail = FileWindow::tail(path, tailWindowBytes);
    if (!tail) return {};
    const std::string_view text = asStringView(*tail);
    if (!Text::isValidUTF8(text)) return {};
    Conversation result;
    std::vector<ChatMessage> messages;
    for (const std::string& line : Text::split(text, '\n', true)) {
        const std::optional<JSON> row = JSONReading::parse(line);
        if (!row || !row->is_object() || row->value("type", "") != "message") continue;
        const std::optional<std::string> role = textMember(*row, "role");
        if (!role) continue;
        const auto content = row->find("content");
        const std::optional<std::string> words = extractTextContent(content == row->end() ? nullptr : &*content);
        if (!words) continue;
        if (!result.first) {
            if (const auto provider = row->find("providerData"); provider != row->end() && provider->is_object()) {
                result.first = textMember(*provider, "model");
            }
        }
        if (*role == "user" || *role == "assistant") messages.emplace_back(*role == "user", *words);
    }
    const std::size_t skip = messages.size() > recentMessageCount ? messages.size() - recentMessageCount : 0;
    result.second.assign(messages.begin() + static_cast<std::ptrdiff_t>(skip), messages.end());
    return result;
}

} // namespace torvel::PreviewTranscripts
