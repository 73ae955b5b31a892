/*
 * Turns the end of a transcript file into text, JSON objects or message previews. A read takes a
 * byte window from FileWindow, checks it as UTF-8 and then either copies it out or splits it into
 * object lines. Failures come back as an empty result, and no state is kept between calls.
 */
#include "TorvelCore/Transcripts/AgentTranscripts.h"

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/FileWindow.h"

#include <algorithm>
#include <cstdint>

namespace torvel::AgentTranscripts {

namespace {

// Accepts null, so a member lookup can be passed straight in. Text made only of spaces counts as
// non-empty.
std::optional<std::string> nonEmptyText(const JSON* value) {
    if (!value || !value->is_string()) return std::nullopt;
    const std::string& text = value->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace

std::optional<std::string> extractTextContent(const JSON* content) {
    if (std::optional<std::string> text = nonEmptyText(content)) return text;
    if (!content || !content->is_array()) return std::nullopt;
    // Only a list of objects is a content list; one stray value makes it none.
    if (!std::all_of(content->begin(), content->end(), [](const JSON& element) { return element.is_object(); })) {
        return std::nullopt;
    }
    // An element's own "text" wins over its "output"; an empty list falls through to no text.
    for (const JSON& element : *content) {
        if (std::optional<std::string> text = nonEmptyText(JSONReading::member(element, "text"))) return text;
        const JSON* output = JSONReading::member(element, "output");
        if (output && output->is_object()) {
            if (std::optional<std::string> text = nonEmptyText(JSONReading::member(*output, "text"))) return text;
        }
    }
    return std::nullopt;
}

std::vector<JSON> objectLines(std::string_view text) {
    std::vector<JSON> objects;
    for (const std::string& line : Text::split(text, '\n', true)) {
        std::optional<JSON> parsed = JSONReading::parse(line);
        if (parsed && parsed->is_object()) objects.push_back(std::move(*parsed));
    }
    return objects;
}

// The result is a view into the caller's bytes, which must outlive it.
std::optional<std::string_view> utf8Text(const Bytes& bytes) {
    const std::string_view text = asStringView(bytes);
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::vector<JSON> tailObjectLines(const std::string& path) {
    const std::optional<Bytes> bytes = FileWindow::tail(path, tailWindowBytes);
    if (!bytes) return {};
    const std::optional<std::string_view> text = utf8Text(*bytes);
    if (!text) return {};
    return objectLines(*text);
}

std::optional<std::string> readTranscriptTail(const std::string& path, std::uint64_t maxBytes) {
    // The clamp keeps a 64-bit limit from wrapping to a small number where size_t is narrower.
    const std::optional<Bytes> bytes = FileWindow::tail(path, static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, SIZE_MAX)));
    if (!bytes) return std::nullopt;
    const std::optional<std::string_view> text = utf8Text(*bytes);
    if (!text) return std::nullopt;
    // Copied because the view would dangle once the local bytes are destroyed.
    return std::string(*text);
}

void appendRecent(std::vector<ChatMessage>& messages, bool isUser, std::string text) {
    messages.emplace_back(isUser, std::move(text));
    const auto window = static_cast<std::size_t>(SessionSnapshot::recentMessageWindow);
    // Drops the oldest from the front, however many are over the limit.
    if (messages.size() > window) messages.erase(messages.begin(), messages.end() - static_cast<std::ptrdiff_t>(window));
}

} // namespace torvel::AgentTranscripts
