/*
 * Derives the pending-question signal from role lines. applyCursorRoleLine takes the role and
 * message of one line and overwrites the signal in the delta, so the last user or assistant line
 * applied decides. For an assistant message, cursorQuestionPrompt looks for the first
 * question-tool block, and cursorQuestionText builds its label from the tool input.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>

namespace torvel {

namespace {

using JSONReading::member;
using JSONReading::string;

// Case, underscores and hyphens are ignored: "Ask_User-Question" becomes "askuserquestion" and
// matches.
bool isQuestionToolName(std::string_view name) {
    std::string normalised;
    for (char c : Text::lowercased(name)) {
        if (c != '_' && c != '-') normalised += c;
    }
    static const std::array<std::string_view, 4> names{"askquestion", "askquestions", "askuserquestion",
                                                       "askfollowupquestion"};
    return std::find(names.begin(), names.end(), normalised) != names.end();
}

// A null pointer gives false, but an empty array passes, so callers must cope with zero elements.
bool isListOfObjects(const JSON* value) {
    return value && value->is_array() &&
           std::all_of(value->begin(), value->end(), [](const JSON& element) { return element.is_object(); });
}

} // namespace

void JSONLTailer::applyCursorRoleLine(std::string_view role, const JSON& message, Delta& into) {
    if (role == "user") {
        into.cursorQuestion = CursorQuestionSignal::cleared();
    } else if (role == "assistant") {
        if (auto prompt = cursorQuestionPrompt(member(message, "content"))) {
            into.cursorQuestion = CursorQuestionSignal::pending(std::move(*prompt));
        } else {
            // An assistant message without a question also ends an earlier one; other roles leave
            // the signal as it was.
            into.cursorQuestion = CursorQuestionSignal::cleared();
        }
    }
}

// nullopt means no question block was found, while an empty string means a question is pending
// without usable text.
std::optional<std::string> JSONLTailer::cursorQuestionPrompt(const JSON* content) {
    if (!isListOfObjects(content)) return std::nullopt;
    for (const JSON& block : *content) {
        if (string(block, "type") != "tool_use") continue;
        const auto name = string(block, "name");
        if (!name || !isQuestionToolName(*name)) continue;
        const JSON* input = member(block, "input");
        const bool hasInput = input && input->is_object();
        // A question flagged as async is passed over, but a later block can still supply the
        // prompt.
        if (hasInput && (JSONReading::boolean(*input, "run_async") == true ||
                         JSONReading::boolean(*input, "runAsync") == true)) {
            continue;
        }
        return cursorQuestionText(hasInput ? input : nullptr);
    }
    return std::nullopt;
}

std::string JSONLTailer::cursorQuestionText(const JSON* input) {
    if (!input) return "";
    const JSON* questions = member(*input, "questions");
    if (isListOfObjects(questions)) {
        std::vector<std::string> kept;
        for (const JSON& question : *questions) {
            std::optional<std::string> text = string(question, "prompt");
            // Tried when "prompt" gives no string, not when it is blank.
            if (!text) text = string(question, "question");
            if (!text) continue;
            std::string trimmed = Text::trimmed(*text);
            if (!trimmed.empty()) kept.push_back(std::move(trimmed));
        }
        if (kept.size() == 1) return kept.front();
        // Prompts "Which port?", " " and "Retry?" keep two texts and give "Which port? (+1)".
        if (kept.size() > 1) return kept.front() + " (+" + std::to_string(kept.size() - 1) + ")";
    }
    if (const auto title = string(*input, "title")) {
        std::string trimmed = Text::trimmed(*title);
        if (!trimmed.empty()) return trimmed;
    }
    // Unlike a blank title, a blank "question" is returned as it is, so "prompt" is not consulted
    // then.
    if (const auto question = string(*input, "question")) return Text::trimmed(*question);
    if (const auto prompt = string(*input, "prompt")) return Text::trimmed(*prompt);
    return "";
}

} // namespace torvel
