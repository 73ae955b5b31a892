/*
 * Turns a session snapshot and a few flags into a card's display decisions: colours, state word,
 * account tag place and frame. The `CardRules` functions keep no state and several build on
 * `asking`. `CardFacts::make` stores the results the frame depends on, and `frame` maps the stored
 * regime to metrics, so a changed session needs a new `make`.
 */
#include "TorvelCore/Card/CardFacts.h"

#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelCore/Transcripts/TranscriptNoise.h"

#include <algorithm>

namespace torvel {

namespace CardRules {

bool asking(const SessionSnapshot& session) {
    return session.status == AgentActivity::needsInput || session.reminderHasRung();
}

bool drawsStateWord(const SessionSnapshot& session, bool isSealed) {
    if (session.claudeAgentListSuppressesStateWord() && !isSealed) return false;
    // Comes before the seal is considered: a sealed card whose reminder has rung still draws no
    // word.
    if (session.reminderHasRung()) return false;
    if (session.source == "cowork") {
        // An unsealed Cowork session follows the general rule only when it is audit-driven;
        // otherwise its word waits for the seal.
        if (session.coworkAuditDriven && !isSealed) return session.status != AgentActivity::needsInput;
        return isSealed;
    }
    return isSealed || session.status != AgentActivity::needsInput;
}

ThemeColor statusNameColor(const SessionSnapshot& session) {
    // Tested before the status, so a session that is working again keeps the error colour while
    // its failure is unseen.
    if (session.holdsUnseenFailure()) return errorColor;
    switch (session.status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground:
        return TorvelTheme::working;
    case AgentActivity::needsInput:
        return needsYouColor;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle:
        break;
    }
    return session.interrupted ? errorColor : ThemeColor(1, 1, 1, 1);
}

ThemeColor borderColor(const SessionSnapshot& session, bool isPinned) {
    if (!isPinned) return TorvelTheme::cardEdge;
    return (session.holdsUnseenFailure() ? errorColor : needsYouColor).withAlpha(0.55);
}

bool askTakesTheLaneBack(const SessionSnapshot& session, bool isCompletion, bool codexQuestionUsable,
                         bool hasClaudeDesktopHint) {
    if (!asking(session) || isCompletion) return false;
    // A Codex question takes the lane only when it cannot be answered through the controller; a
    // usable one leaves the decision to the desktop hint.
    if (session.isWaitingOnQuestion() && session.codexQuestionHeader && !codexQuestionUsable) return true;
    return hasClaudeDesktopHint;
}

bool conversationPreviewEligible(const SessionSnapshot& session, bool isCompletion, bool wellEnabled) {
    if (session.claudeAgentListOnly || !wellEnabled || session.source == "cowork" || isCompletion) return false;
    // One message that is not mechanical is enough; an empty list gives false.
    return std::any_of(session.recentMessages.begin(), session.recentMessages.end(),
                       [](const ChatMessage& message) { return !TranscriptNoise::isMechanical(message.text); });
}

AccountTagSlot accountTagSlot(const SessionSnapshot& session, bool hasWords, bool wellOpen) {
    if (!hasWords) return AccountTagSlot::none;
    // Tested before the well, so a stalled session's tag stays under the creature even with the
    // well open.
    if (session.limitStall && !session.failure && session.status != AgentActivity::needsInput &&
        !session.reminderHasRung()) {
        return AccountTagSlot::underCreature;
    }
    return wellOpen ? AccountTagSlot::besideWell : AccountTagSlot::none;
}

} // namespace CardRules

CardFacts CardFacts::make(const SessionSnapshot& session, bool isCompletion, bool isSealed, bool onJustDonePlate,
                          bool isJustDone) {
    CardFacts facts;
    facts.asking = CardRules::asking(session);
    // A completion is never in the ask state, yet `asking` stays true for it and still switches
    // `momentLive` off.
    facts.askState = facts.asking && !isCompletion;
    facts.momentLive = isJustDone && !facts.asking;
    facts.drawsStateWord = CardRules::drawsStateWord(session, isSealed);
    // The ask state outranks the plate: an asking card on the plate uses the ask frame, unless it
    // is a completion, which keeps the plate's.
    facts.regime = facts.askState ? CardRegime::askState
                   : onJustDonePlate ? CardRegime::justDonePlate
                                     : CardRegime::plain;
    return facts;
}

CardFrameMetrics CardFacts::frame() const {
    switch (regime) {
    case CardRegime::askState:
        return {14, 4, 0, false};
    case CardRegime::justDonePlate:
        return {14, 6, 0, false};
    case CardRegime::plain:
        break;
    }
    return {13, 8, 6, true};
}

} // namespace torvel
