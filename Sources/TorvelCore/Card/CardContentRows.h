#pragma once

#include "TorvelCore/Card/CardContentRow.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the content column asks of the store and the card beside the snapshot.
struct CardContentFacts {
    bool isCompletion = false;
    std::optional<std::size_t> approvalQueueIndex = std::nullopt;
    bool hasChildTaskWaitHint = false;
    bool isOrphanChildTask = false;
    bool hasCoworkFolderDestination = false;
    bool hasJumpFailure = false;
    bool hasReminderLine = false;
    // Whether a Codex questions controller exists and can answer the session's question.
    bool codexQuestionUsable = false;
    bool hasClaudeDesktopHint = false;
    bool showSubagentsBox = true;
    bool subagentRailMounts = false;
};

namespace CardContentRows {

// The rows present now, in order; a row whose condition fails is left out.
std::vector<CardContentRow> rows(const SessionSnapshot& session, const CardContentFacts& facts);

// The text of the recalled question of a session that needs input, or none.
std::optional<std::string> recalledQuestion(const SessionSnapshot& session);

} // namespace CardContentRows

} // namespace torvel
