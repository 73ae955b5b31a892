/*
 * Shortens a question's text to a card headline by handing it to the transcript tailer's
 * sanitizer.
 */
#include "TorvelCore/CodexQuestions/CodexCLIQuestionItem.h"

#include "TorvelCore/Transcripts/JSONLTailer.h"

namespace torvel {

std::optional<std::string> CodexCLIQuestionItem::displayHeadline() const {
    return JSONLTailer::sanitizedCodexText(question, 120);
}

} // namespace torvel
