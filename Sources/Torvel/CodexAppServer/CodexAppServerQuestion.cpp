#include "Torvel/CodexAppServer/CodexAppServerQuestion.h"

#include <set>

namespace torvel::CodexAppServerQuestion {

namespace {

std::optional<std::string> text(const AnyCodableLike& object, std::string_view key) {
    const AnyCodableLike* value = object.member(key);
    return value ? value->asString() : std::nullopt;
}

std::string uniqueKey(const std::string& wanted, std::set<std::string>& used) {
    std::string key = wanted;
    for (int suffix = 2; used.contains(key); ++suffix) key = wanted + "_" + std::to_string(suffix);
    used.insert(key);
    return key;
}

// The event's JSON written out by hand, for an id the serialiser refused.
std::string handWrittenEvent(const std::string& sessionId) {
    std::string escaped;
    for (const char character : sessionId) {
        if (character == '\\') escaped += "\\\\";
        else if (character == '"') escaped += "\\\"";
        else escaped += character;
    }
    return R"({"hook_event_name":"Notification","session_id":")" + escaped + "\"}";
}

} // namespace

std::string codexAppServerQuestionPromptId(const std::string& sessionId, const CodexRequestID& requestId) {
    const std::string prefix = "codex-app-server:" + sessionId;
    if (const std::int64_t* number = requestId.asInt()) return prefix + ":" + std::to_string(*number);
    return prefix + ":s:" + *requestId.asString();
}

HookEvent makeCodexAppServerQuestionEvent(const std::string& sessionId) {
    std::string bytes;
    try {
        bytes = JSON{{"hook_event_name", "Notification"}, {"session_id", sessionId}}.dump();
    } catch (const JSON::exception&) {
        bytes = handWrittenEvent(sessionId);
    }
    if (std::optional<HookEvent> event = HookEvent::make(bytes)) return std::move(*event);
    if (std::optional<HookEvent> event = HookEvent::make(handWrittenEvent(sessionId))) return std::move(*event);
    // Only an id that is no text at all gets here; the card still gets an event of its own kind.
    return *HookEvent::make(R"({"hook_event_name":"Notification","session_id":""})");
}

AnyCodableLike codexRequestUserInputResult(const std::optional<QuestionResolution::Answers>& answersByKey) {
    AnyCodableLike::Object answers;
    if (answersByKey) {
        for (const auto& [key, texts] : *answersByKey) {
            AnyCodableLike::Array list(texts.begin(), texts.end());
            answers[key] = AnyCodableLike::Object{{"answers", std::move(list)}};
        }
    }
    return AnyCodableLike::Object{{"answers", std::move(answers)}};
}

std::vector<AskUserQuestionItem> items(const AnyCodableLike::Array& questions) {
    std::vector<AskUserQuestionItem> made;
    std::set<std::string> used;
    for (const AnyCodableLike& element : questions) {
        if (!element.asObject()) continue;
        const std::string question = text(element, "question").value_or("Question");
        const AnyCodableLike* isSecret = element.member("isSecret");

        std::optional<std::vector<std::string>> labels;
        std::optional<std::vector<std::string>> descriptions;
        bool anyDescription = false;
        if (const AnyCodableLike* options = element.member("options"); options && options->asArray()) {
            std::vector<std::string> texts, notes;
            for (const AnyCodableLike& option : *options->asArray()) {
                if (!option.asObject()) continue;
                texts.push_back(text(option, "label").value_or(""));
                notes.push_back(text(option, "description").value_or(""));
                anyDescription = anyDescription || !notes.back().empty();
            }
            if (!texts.empty()) labels = std::move(texts);
            if (anyDescription) descriptions = std::move(notes);
        }

        const std::optional<std::string> id = text(element, "id");
        AskUserQuestionItem item{
            QuestionPayload(question, std::move(labels), std::move(descriptions), text(element, "header"),
                            isSecret && isSecret->asBool().value_or(false)),
            uniqueKey(id && !id->empty() ? *id : question, used), false, true};
        made.push_back(std::move(item));
    }
    return made;
}

} // namespace torvel::CodexAppServerQuestion
