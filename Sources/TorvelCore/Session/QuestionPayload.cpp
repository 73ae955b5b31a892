/*
 * Builds a question for the user from a hook event's JSON. A text under "question" is required,
 * while "options" is taken whole or not at all, and the descriptions and header stay absent on
 * this path.
 */
#include "TorvelCore/Session/QuestionPayload.h"

#include "TorvelCore/Session/HookEvent.h"

#include <utility>

namespace torvel {

QuestionPayload::QuestionPayload(std::string question, std::optional<std::vector<std::string>> options,
                                 std::optional<std::vector<std::string>> descriptions,
                                 std::optional<std::string> header, bool isSecret)
    : question(std::move(question)), options(std::move(options)), descriptions(std::move(descriptions)),
      header(std::move(header)), isSecret(isSecret) {}

std::optional<QuestionPayload> QuestionPayload::from(const HookEvent& event) {
    std::optional<std::string> question = JSONReading::string(event.rawJSON, "question");
    if (!question) return std::nullopt;

    std::optional<std::vector<std::string>> options;
    const JSON* list = JSONReading::member(event.rawJSON, "options");
    if (list && list->is_array()) {
        std::vector<std::string> texts;
        texts.reserve(list->size());
        for (const JSON& element : *list) {
            // Stopping early leaves `texts` shorter than the list, which the size check below
            // turns into absent options: ["a", 2, "b"] gives 1 against 3. The question itself is
            // still returned.
            if (!element.is_string()) break;
            texts.push_back(element.get<std::string>());
        }
        // A list with anything but text in it is no list of answers.
        if (texts.size() == list->size()) options = std::move(texts);
    }

    return QuestionPayload(std::move(*question), std::move(options), std::nullopt, std::nullopt, false);
}

} // namespace torvel
