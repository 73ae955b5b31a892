/*
 * Saves an unsent answer as JSON and reads it back, and tells whether it holds anything worth
 * keeping. The reader judges all three fields together, so a draft comes back complete or not at
 * all.
 */
#include "Torvel/Persistence/PromptDraft.h"

#include "TorvelCore/Support/StoredRecordReader.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {
constexpr std::string_view textKey = "text";
constexpr std::string_view answersKey = "answers";
constexpr std::string_view questionIndexKey = "questionIndex";

// Rejects a non-string answer by returning nothing, where get would throw.
std::optional<std::string> stringValue(const JSON& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}
} // namespace

// Whitespace alone counts as nothing typed, but a single chosen answer makes the draft non-empty.
bool PromptDraft::isEmpty() const { return Text::trimmed(text).empty() && answers.empty(); }

JSON PromptDraft::toJSON() const {
    JSON json = JSON::object();
    json[textKey] = text;
    // An explicit object keeps the required "answers" key a map even when nothing was chosen.
    JSON chosen = JSON::object();
    for (const auto& [position, answer] : answers) chosen[position] = answer;
    json[answersKey] = std::move(chosen);
    json[questionIndexKey] = questionIndex;
    return json;
}

std::optional<PromptDraft> PromptDraft::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    PromptDraft draft;
    draft.text = reader.requiredString(textKey);
    draft.answers = reader.requiredMap<std::string>(answersKey, stringValue);
    draft.questionIndex = reader.requiredInteger(questionIndexKey);
    if (!reader.ok()) return std::nullopt;
    return draft;
}

} // namespace torvel
