#pragma once

#include <string_view>

namespace torvel {

// The rows of a card's content column, in the one order they are drawn.
enum class CardContentRow {
    identity,
    agentListCaption,
    childTaskLine,
    coworkFolderDoor,
    approval,
    cursorQuestion,
    failureNotice,
    jumpFailureBanner,
    recalledQuestion,
    reminderLine,
    codexQuestionHint,
    claudeDesktopHint,
    lastPrompt,
    messageList,
    serverWaitNotice,
    limitStallNotice,
    subagentProgress,
};

// The name a view finds the row by.
std::string_view rawValue(CardContentRow row);

} // namespace torvel
