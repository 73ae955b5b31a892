#include "TorvelCore/Codex/CodexInjectedContext.h"

#include "TorvelCore/Text/Text.h"

#include <string>

namespace torvel::CodexInjectedContext {

bool isQuestionReply(std::string_view text) {
    const std::string body = Text::trimmed(text);
    return body.starts_with(questionReplyOpenTag) && body.ends_with(questionReplyCloseTag);
}

} // namespace torvel::CodexInjectedContext
