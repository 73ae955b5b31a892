#include "TorvelCore/ClaudeWindow/ClaudeWindowReadFailure.h"

#include "TorvelCore/Claudechat/SystemClaudechatStoreReader.h"

namespace torvel {

std::string rawValue(ClaudeWindowReadFailure failure) {
    switch (failure) {
    case ClaudeWindowReadFailure::noArea: return "no " + std::string(SystemClaudechatStoreReader::webHost) + " area";
    case ClaudeWindowReadFailure::noTail: return "no document tail";
    case ClaudeWindowReadFailure::searchFailed: return "button search failed";
    case ClaudeWindowReadFailure::nameUncounted: return "the stop's name uncounted";
    case ClaudeWindowReadFailure::stopUnread: return "a possible stop unread";
    case ClaudeWindowReadFailure::waitUnknown: return "the permission card unknown";
    case ClaudeWindowReadFailure::overBudget: return "the poll out of time";
    }
    return "no document tail";
}

template <>
std::optional<ClaudeWindowReadFailure> fromRaw<ClaudeWindowReadFailure>(std::string_view raw) {
    for (ClaudeWindowReadFailure failure : allClaudeWindowReadFailures) {
        if (rawValue(failure) == raw) return failure;
    }
    return std::nullopt;
}

} // namespace torvel
