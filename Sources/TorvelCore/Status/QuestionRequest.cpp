/*
 * Sends a question's answer or its abandonment along the one channel its resolution holds: a reply
 * on the hook slot, a call of the app-server callback, or the caller's handler for a CLI question.
 */
#include "TorvelCore/Status/QuestionRequest.h"

#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <utility>

namespace torvel {

void QuestionRequest::answer(std::string body) const {
    if (const ReplySlot* slot = resolution.hookSlot()) slot->send(std::move(body));
}

void QuestionRequest::abandon(const std::function<void(const std::string& promptId)>& abandonOnCodexCLI) const {
    if (const ReplySlot* slot = resolution.hookSlot()) {
        slot->send(isFromPermission ? StatusReplies::deny() : StatusReplies::noDecision());
    } else if (resolution.isCodexAppServer()) {
        resolveCodexAppServer(std::nullopt);
    } else if (resolution.isCodexCLI() && abandonOnCodexCLI) {
        abandonOnCodexCLI(promptId);
    }
}

void QuestionRequest::resolveCodexAppServer(std::optional<QuestionResolution::Answers> answers) const {
    const QuestionResolution::CodexAppServerAnswer* deliver = resolution.codexAppServerAnswer();
    // Two checks, as the pointer is null for another channel and the function it points to may
    // itself be empty, in which case calling it would throw.
    if (deliver && *deliver) (*deliver)(std::move(answers));
}

} // namespace torvel
