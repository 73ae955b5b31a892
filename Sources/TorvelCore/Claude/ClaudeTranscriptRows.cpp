/*
 * Turns the end of a JSONL transcript into a model name and a short list of chat messages. Both
 * file readers go through readGrowingTails, which reads ever larger tails of one file and hands
 * each parsed result to a callback that says when to stop. Every window is parsed again in full
 * from its own start, so two reads are never merged: one caller keeps the read with more messages,
 * the other overwrites its value. The parser itself touches no file and works on whatever lines it
 * is given.
 */
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"
#include "TorvelCore/Transcripts/TranscriptNoise.h"

#include <algorithm>
#include <functional>

namespace torvel::ClaudeTranscriptRows {

namespace {

// An empty string counts as absent, which lets a caller fall back to another key or element.
std::optional<std::string> textMember(const JSON& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return std::nullopt;
    return found->get<std::string>();
}

// One element that is not an object rules out the whole list, because the lookup by key in
// firstTextElement needs objects. An empty array passes and then yields no text.
bool isListOfObjects(const JSON& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const JSON& each) { return each.is_object(); });
}

std::optional<std::string> firstTextElement(const JSON& content) {
    for (const JSON& element : content) {
        if (element.value("type", "") != "text") continue;
        // A text element with empty text is passed over, and the search goes on to the next one.
        if (std::optional<std::string> text = textMember(element, "text")) return text;
    }
    return std::nullopt;
}

std::optional<std::string> userText(const JSON& message) {
    const auto content = message.find("content");
    if (content == message.end()) return std::nullopt;
    if (content->is_string()) {
        std::string_view text = content->get_ref<const std::string&>();
        constexpr std::string_view open = "<USER_REQUEST>", close = "</USER_REQUEST>";
        // Only the words between the tags are kept: in "<USER_REQUEST>fix it</USER_REQUEST> more"
        // the opening tag takes 14 characters and the closing one is found at 20, so substr(14, 6)
        // gives "fix it". Without a closing tag the text stays whole.
        if (const std::size_t start = text.find(open); start != std::string_view::npos) {
            if (const std::size_t end = text.find(close, start + open.size()); end != std::string_view::npos) {
                text = text.substr(start + open.size(), end - start - open.size());
            }
        }
        return Text::trimmed(text);
    }
    if (isListOfObjects(*content)) return firstTextElement(*content);
    return std::nullopt;
}

// The "thinking" member is read only when "content" is missing or has neither accepted shape. An
// empty string or a list without text ends the lookup there, with no fallback.
std::optional<std::string> agentText(const JSON& message) {
    const auto content = message.find("content");
    if (content != message.end() && content->is_string()) return Text::trimmed(content->get_ref<const std::string&>());
    if (content != message.end() && isListOfObjects(*content)) return firstTextElement(*content);
    const auto thinking = message.find("thinking");
    if (thinking != message.end() && thinking->is_string()) return Text::trimmed(thinking->get_ref<const std::string&>());
    return std::nullopt;
}

// Such a name must not replace a real model that an earlier row gave.
bool isPlaceholderModel(const std::string& model) {
    const std::string trimmed = Text::trimmedSpacesAndTabs(model);
    return trimmed.starts_with('<') && trimmed.ends_with('>');
}

} // namespace

Conversation parseTranscriptTailRows(std::string_view text) {
    Conversation result;
    std::vector<ChatMessage> messages;
    for (const std::string& line : Text::split(text, '\n', true)) {
        // A line that does not parse, such as one still being written, costs only itself.
        const std::optional<JSON> row = JSONReading::parse(line);
        if (!row || !row->is_object()) continue;
        if (MachineStartedTurn::isMachineRecord(*row)) continue;
        if (JSONLTailer::isErrorRecord(*row)) continue;
        const auto nested = row->find("message");
        // The role, model and content may sit in a nested "message" object or directly in the row,
        // so the row stands in when there is none.
        const JSON& message = nested != row->end() && nested->is_object() ? *nested : *row;
        std::optional<std::string> role = textMember(message, "role");
        if (!role) role = textMember(*row, "type");
        if (!role) continue;
        // Taken before the role is checked and the words are read, so a row that adds no message
        // can still name the model. Later rows overwrite earlier ones, which leaves the last.
        if (std::optional<std::string> model = textMember(message, "model"); model && !isPlaceholderModel(*model)) {
            result.first = std::move(model);
        }
        const std::string lowered = Text::lowercased(*role);
        const bool user = lowered == "user" || lowered == "user_input";
        const bool agent = lowered == "assistant" || lowered == "planner_response";
        if (!user && !agent) continue;
        const std::optional<std::string> words = user ? userText(message) : agentText(message);
        if (!words || words->empty() || TranscriptNoise::isMechanical(*words)) continue;
        // Asked only of user rows: an agent's answer that opens with such a wrapper stays a
        // message.
        if (user && MachineStartedTurn::isMachinePrompt(*words)) continue;
        messages.emplace_back(user, *words);
    }
    // With 13 messages the first 3 are skipped; with ten or fewer the test avoids an unsigned
    // subtraction below zero.
    const std::size_t skip = messages.size() > recentMessageCount ? messages.size() - recentMessageCount : 0;
    result.second.assign(std::make_move_iterator(messages.begin() + static_cast<std::ptrdiff_t>(skip)),
                         std::make_move_iterator(messages.end()));
    return result;
}

namespace {

// Parses growing tails of the file (the cut first line dropped) until `enough` takes a read, the
// file is covered or the largest window was read. A read that is not UTF-8 ends the search.
void readGrowingTails(const RegularFileReader& file, const std::function<bool(Conversation)>& enough) {
    if (!file || file.size() == 0) return;
    // The steps are 262,144, then 1,048,576, then 4 times that, cut to 2,097,152.
    for (std::size_t window = firstWindowBytes;; window = std::min(4 * window, largestWindowBytes)) {
        const std::uint64_t length = std::min<std::uint64_t>(window, file.size());
        const std::optional<Bytes> bytes = file.read(file.size() - length, static_cast<std::size_t>(length));
        if (!bytes) return;
        std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // Must come before the UTF-8 check, since the window may also start inside a multi-byte
        // character. A window without a newline becomes empty text, and the callback still gets
        // its empty result.
        if (length < file.size()) {
            // The first line is cut by the window.
            const std::size_t newline = text.find('\n');
            text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        }
        if (!Text::isValidUTF8(text)) return;
        if (enough(parseTranscriptTailRows(text))) return;
        // A file of 300,000 bytes is read twice: its last 262,144 bytes, then all of it.
        if (length >= file.size() || window >= largestWindowBytes) return;
    }
}

} // namespace

Conversation readRecentFromTranscript(const std::string& path) {
    Conversation best;
    readGrowingTails(RegularFileReader(path), [&](Conversation read) {
        if (read.second.size() > best.second.size()) best = std::move(read);
        return best.second.size() >= recentMessageCount;
    });
    return best;
}

std::optional<std::string> readModelFromTail(const RegularFileReader& file) {
    std::optional<std::string> model;
    readGrowingTails(file, [&](Conversation read) {
        // A read without a model sets this back to none, so it holds a value only when the search
        // stopped on it.
        model = std::move(read.first);
        return model.has_value();
    });
    return model;
}

} // namespace torvel::ClaudeTranscriptRows
