/*
 * Picks the rows of a card's content column from the session snapshot and the facts its caller
 * gathered. `rows` starts with the identity row and then tests one condition per row; nothing is
 * sorted afterwards, so the order of the `add` calls is the drawing order and must match the enum.
 * `recalledQuestion` both supplies a row's text and decides, inside `rows`, whether that row has
 * anything to show.
 */
#include "TorvelCore/Card/CardContentRows.h"

#include "TorvelCore/Card/CardFacts.h"
#include "TorvelCore/Card/CardRecall.h"

namespace torvel {

// The switch has no default, so compilers can warn when a new row lacks a name; the last return
// covers values outside the enum.
std::string_view rawValue(CardContentRow row) {
    switch (row) {
    case CardContentRow::identity: return "identity";
    case CardContentRow::agentListCaption: return "agentListCaption";
    case CardContentRow::childTaskLine: return "childTaskLine";
    case CardContentRow::coworkFolderDoor: return "coworkFolderDoor";
    case CardContentRow::approval: return "approval";
    case CardContentRow::cursorQuestion: return "cursorQuestion";
    case CardContentRow::failureNotice: return "failureNotice";
    case CardContentRow::jumpFailureBanner: return "jumpFailureBanner";
    case CardContentRow::recalledQuestion: return "recalledQuestion";
    case CardContentRow::reminderLine: return "reminderLine";
    case CardContentRow::codexQuestionHint: return "codexQuestionHint";
    case CardContentRow::claudeDesktopHint: return "claudeDesktopHint";
    case CardContentRow::lastPrompt: return "lastPrompt";
    case CardContentRow::messageList: return "messageList";
    case CardContentRow::serverWaitNotice: return "serverWaitNotice";
    case CardContentRow::limitStallNotice: return "limitStallNotice";
    case CardContentRow::subagentProgress: return "subagentProgress";
    }
    return "identity";
}

namespace CardContentRows {

// The first source present wins, from the most specific to the last prompt. Presence is what
// counts, so a header that is set but empty still hides the sources below it.
std::optional<std::string> recalledQuestion(const SessionSnapshot& session) {
    if (session.coworkQuestionHeader) return session.coworkQuestionHeader;
    if (session.codexQuestionHeader) return session.codexQuestionHeader;
    if (session.coworkPendingToolName) return session.coworkPendingToolName;
    if (auto reply = CardRecall::recalledReply(session.recentMessages)) return reply->text;
    return session.lastUserPrompt;
}

std::vector<CardContentRow> rows(const SessionSnapshot& session, const CardContentFacts& facts) {
    const bool asking = CardRules::asking(session);
    const bool needsInput = session.status == AgentActivity::needsInput;
    const bool cowork = session.source == "cowork";
    const bool working =
        session.status == AgentActivity::working || session.status == AgentActivity::workingBackground;
    const bool questionWait = session.isWaitingOnQuestion();

    std::vector<CardContentRow> out{CardContentRow::identity};
    // `present` is a plain bool: an optional converts to it inside `&&` but not as a bare
    // argument, hence `has_value()` for the failure row.
    const auto add = [&](bool present, CardContentRow row) {
        if (present) out.push_back(row);
    };
    add(session.claudeAgentListOnly, CardContentRow::agentListCaption);
    add(facts.hasChildTaskWaitHint || (needsInput && facts.isOrphanChildTask), CardContentRow::childTaskLine);
    add(cowork, CardContentRow::coworkFolderDoor);
    // Tests that an index exists, not its value, so index 0, the queue's head, still shows the
    // row.
    add(session.isWaitingOnPermission() && facts.approvalQueueIndex, CardContentRow::approval);
    add(questionWait && session.cursorPendingQuestion, CardContentRow::cursorQuestion);
    add(session.failure.has_value(), CardContentRow::failureNotice);
    add(facts.hasJumpFailure, CardContentRow::jumpFailureBanner);
    // A failure takes this row's place, and a Cowork completion shows none even while its status
    // is needs-input.
    add(!session.claudeAgentListOnly && needsInput && (!cowork || !facts.isCompletion) && !session.failure &&
            recalledQuestion(session),
        CardContentRow::recalledQuestion);
    // Tests the status rather than `asking`, so a reminder that has rung does not hide its own
    // line.
    add(!needsInput && facts.hasReminderLine, CardContentRow::reminderLine);
    add(questionWait && session.codexQuestionHeader && !facts.codexQuestionUsable,
        CardContentRow::codexQuestionHint);
    add(facts.hasClaudeDesktopHint, CardContentRow::claudeDesktopHint);
    // Stands in only until the first message arrives. An ordinary working session with a prompt
    // and no messages gets both this row and the message list.
    add(!asking && session.lastUserPrompt && session.recentMessages.empty(), CardContentRow::lastPrompt);
    add(!session.claudeAgentListOnly && !cowork && !asking && (working || !session.recentMessages.empty()),
        CardContentRow::messageList);
    // Failure outranks a limit stall, which outranks a server wait, so at most one of the three
    // notices shows.
    add(session.serverWait && session.serverWait->sentence() && !session.failure && !session.limitStall && !asking,
        CardContentRow::serverWaitNotice);
    add(session.limitStall && !session.failure && !asking, CardContentRow::limitStallNotice);
    add(!cowork && facts.showSubagentsBox && facts.subagentRailMounts, CardContentRow::subagentProgress);
    return out;
}

} // namespace CardContentRows

} // namespace torvel
