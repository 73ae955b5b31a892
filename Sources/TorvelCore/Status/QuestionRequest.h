#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Status/AskUserQuestionState.h"
#include "TorvelCore/Status/QuestionResolution.h"
#include "TorvelCore/Status/Driver/StatusDriverQuestion.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// A question held until it is answered or abandoned through its own channel. Copies share the
// way back. With an AskUserQuestion state, `question` is the first item's payload.
struct QuestionRequest {
    HookEvent event;
    QuestionPayload question;
    QuestionResolution resolution;
    std::string promptId;
    bool isFromPermission = false;  // an AskUserQuestion permission ask: the reply has the permission form
    std::optional<AskUserQuestionState> askUserQuestionState;

    bool isCodexAppServer() const { return resolution.isCodexAppServer(); }
    bool isCodexCLI() const { return resolution.isCodexCLI(); }

    // Replies on the hook connection; the Codex channels take their answers elsewhere.
    void answer(std::string body) const;

    // Ends the question without an answer: a hook connection gets the deny body for a
    // permission-form ask and "{}" otherwise, the app-server channel gets no answers, and a
    // CLI question is handed to `abandonOnCodexCLI` with its prompt id.
    void abandon(const std::function<void(const std::string& promptId)>& abandonOnCodexCLI) const;

    // Hands the answers (none: abandoned) to the app-server channel; nothing for other channels.
    void resolveCodexAppServer(std::optional<QuestionResolution::Answers> answers) const;
};

static_assert(StatusDriverQuestion<QuestionRequest>);

} // namespace torvel
