#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexRequestID.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/AskUserQuestionItem.h"
#include "TorvelCore/Status/QuestionResolution.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The pieces of a desktop-app question ("item/tool/requestUserInput") as the panel holds it.
namespace CodexAppServerQuestion {

// "codex-app-server:<card>:<n>" for an integer request id, "codex-app-server:<card>:s:<text>".
std::string codexAppServerQuestionPromptId(const std::string& sessionId, const CodexRequestID& requestId);
// A "Notification" event of the card, with no tool; always an event.
HookEvent makeCodexAppServerQuestionEvent(const std::string& sessionId);
// {"answers": {key: {"answers": [texts]}}}; nothing gives an empty "answers" object.
AnyCodableLike codexRequestUserInputResult(const std::optional<QuestionResolution::Answers>& answersByKey);
// The items of the request's "questions", answer keys made unique; non-objects are skipped.
std::vector<AskUserQuestionItem> items(const AnyCodableLike::Array& questions);

} // namespace CodexAppServerQuestion

} // namespace torvel
