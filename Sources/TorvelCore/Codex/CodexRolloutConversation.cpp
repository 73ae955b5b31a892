#include "TorvelCore/Codex/CodexRolloutConversation.h"

#include "TorvelCore/Codex/CodexInjectedContext.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/FileWindow.h"

#include <algorithm>

namespace torvel::CodexRolloutConversation {

namespace {

struct Positioned {
    std::size_t at = 0;
    bool isUser = false;
    std::string text;
};

std::optional<std::string> nonEmptyText(const JSON& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::string> trimmedModel(const JSON& payload) {
    const std::optional<std::string> model = nonEmptyText(payload, "model");
    if (!model) return std::nullopt;
    std::string trimmed = Text::trimmed(*model);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// The summary Codex has the model write when it compacts the conversation: it stands for the
// conversation in the model's context and is nothing the agent said to the user.
bool isCompactionOutput(const JSON& record) {
    const auto metadata = record.find("metadata");
    return metadata != record.end() && JSONReading::boolean(*metadata, "compaction_output") == true;
}

bool isListOfObjects(const JSON& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const JSON& each) { return each.is_object(); });
}

// The first input text the user typed: by the harness's own kinds when it lists them, else by
// leaving out what it injects.
std::optional<std::string> responseUserText(const JSON& payload, const JSON& content) {
    std::optional<std::vector<std::string>> kinds;
    if (const auto meta = payload.find("internal_chat_message_metadata_passthrough");
        meta != payload.end() && meta->is_object()) {
        if (const auto listed = meta->find("content_item_kinds");
            listed != meta->end() && listed->is_array() && listed->size() == content.size() &&
            std::all_of(listed->begin(), listed->end(), [](const JSON& kind) { return kind.is_string(); })) {
            kinds = listed->get<std::vector<std::string>>();
        }
    }
    for (std::size_t index = 0; index < content.size(); ++index) {
        const JSON& element = content[index];
        const auto type = element.find("type");
        if (type == element.end() || *type != "input_text") continue;
        const std::optional<std::string> text = nonEmptyText(element, "text");
        if (!text || CodexInjectedContext::isQuestionReply(*text)) continue;
        const bool typed = kinds ? (*kinds)[index].starts_with("user.") : !CodexInjectedContext::isInjectedWrapper(*text);
        if (typed) return text;
    }
    return std::nullopt;
}

} // namespace

Conversation fromRolloutText(std::string_view text) {
    std::optional<std::string> turnModel;
    std::optional<std::string> sessionModel;
    std::vector<Positioned> eventUsers;
    std::vector<Positioned> responseUsers;
    std::vector<Positioned> agents;
    std::size_t position = 0;
    for (const std::string& line : Text::split(text, '\n', true)) {
        const std::optional<JSON> record = JSONReading::parse(line);
        if (!record || !record->is_object()) continue;
        const std::size_t at = position++;
        const auto typeField = record->find("type");
        const auto payloadField = record->find("payload");
        if (typeField == record->end() || !typeField->is_string() || payloadField == record->end() ||
            !payloadField->is_object()) {
            continue;
        }
        const std::string& type = typeField->get_ref<const std::string&>();
        const JSON& payload = *payloadField;
        if (type == "turn_context") {
            if (std::optional<std::string> model = trimmedModel(payload)) turnModel = std::move(model);
        } else if (type == "session_meta") {
            if (!sessionModel) sessionModel = trimmedModel(payload);
        } else if (type == "event_msg") {
            const std::optional<std::string> kind = nonEmptyText(payload, "type");
            if (kind == "user_message") {
                const std::optional<std::string> message = nonEmptyText(payload, "message");
                if (!message) continue;
                if (const auto plain = payload.find("kind"); plain != payload.end() && plain->is_string() && *plain != "plain") continue;
                if (!CodexInjectedContext::isInjectedWrapper(*message)) eventUsers.push_back({at, true, *message});
            } else if (kind == "agent_message") {
                if (std::optional<std::string> message = nonEmptyText(payload, "message")) agents.push_back({at, false, *message});
            } else if (kind == "item_completed") {
                const auto item = payload.find("item");
                if (item == payload.end() || !item->is_object() || item->value("type", "") != "UserMessage") continue;
                const auto content = item->find("content");
                if (content == item->end() || !isListOfObjects(*content)) continue;
                for (const JSON& element : *content) {
                    if (element.value("type", "") != "text") continue;
                    const std::optional<std::string> words = nonEmptyText(element, "text");
                    if (!words) continue;
                    if (!CodexInjectedContext::isInjectedWrapper(*words)) eventUsers.push_back({at, true, *words});
                    break;
                }
            }
        } else if (type == "response_item") {
            const std::optional<std::string> role = nonEmptyText(payload, "role");
            const auto content = payload.find("content");
            if (!role || content == payload.end() || !isListOfObjects(*content) || isCompactionOutput(*record)) continue;
            if (*role == "user") {
                if (std::optional<std::string> typed = responseUserText(payload, *content)) responseUsers.push_back({at, true, *typed});
            } else if (*role == "assistant") {
                const auto first = std::find_if(content->begin(), content->end(),
                                                [](const JSON& element) { return nonEmptyText(element, "text").has_value(); });
                if (first == content->end() || first->value("type", "") != "output_text") continue;
                std::string words = *nonEmptyText(*first, "text");
                if (!agents.empty() && agents.back().text == words) continue;
                agents.push_back({at, false, std::move(words)});
            }
        }
    }
    std::vector<Positioned> all = eventUsers.empty() ? responseUsers : eventUsers;
    all.insert(all.end(), agents.begin(), agents.end());
    std::stable_sort(all.begin(), all.end(), [](const Positioned& a, const Positioned& b) { return a.at < b.at; });
    Conversation result{turnModel ? turnModel : sessionModel, {}};
    const std::size_t skip = all.size() > recentMessageCount ? all.size() - recentMessageCount : 0;
    for (std::size_t index = skip; index < all.size(); ++index) result.second.emplace_back(all[index].isUser, all[index].text);
    return result;
}

Conversation readRecentFromCodexTranscript(const std::string& path) {
    const std::optional<Bytes> tail = FileWindow::tail(path, tailWindowBytes);
    if (!tail) return {};
    const std::string_view text(reinterpret_cast<const char*>(tail->data()), tail->size());
    if (!Text::isValidUTF8(text)) return {};
    return fromRolloutText(text);
}

} // namespace torvel::CodexRolloutConversation
