#pragma once

#include "TorvelCore/Claudechat/ClaudechatDerivedState.h"
#include "TorvelCore/Claudechat/DecodedConversation.h"

#include <optional>
#include <string>
#include <string_view>

// What a desktop chat card shows of a decoded conversation.
namespace torvel::ClaudechatState {

ClaudechatDerivedState derive(const DecodedConversation& conversation);
// The one cleaner of the desktop app's short texts (`CoworkAuditState::sanitizedQuestionHeader`).
std::optional<std::string> sanitizedTitle(std::string_view title);

} // namespace torvel::ClaudechatState
