/*
 * Turns one decoded store read of a chat into changes on its card. applyClaudechatState first
 * weighs the read's age against what the Claude window reported and when the current turn or ask
 * began, then picks the activity to land, if there is one. landClaudechatActivity applies it to a
 * copy of the card, stores the copy and then runs the host's follow-up steps. The time maps keyed
 * by card carry the evidence from one read to the next, so they must change only in the order used
 * here.
 */
#include "Torvel/ClaudeApp/ClaudechatCards.h"

#include "Torvel/ClaudeApp/AppSignals.h"
#include "TorvelCore/Claudechat/ClaudechatState.h"
#include "TorvelCore/Cowork/CoworkCloudTask.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// Empty when no prompt is open, which callers treat as having no reference time.
std::optional<TimePoint> earliestOpening(const SessionSnapshot& card) {
    std::optional<TimePoint> earliest;
    for (const OpenPrompt& prompt : card.openPrompts) {
        if (!earliest || prompt.openedAt < *earliest) earliest = prompt.openedAt;
    }
    return earliest;
}

std::optional<TimePoint> found(const std::map<std::string, TimePoint>& in, const std::string& key) {
    const auto entry = in.find(key);
    return entry == in.end() ? std::nullopt : std::optional(entry->second);
}

} // namespace

// Null for a missing card and for a card of another source. The pointer refers into the host's
// collection, so do not keep it across a call that may change the cards.
const SessionSnapshot* ClaudechatCards::chatCard(const std::string& sessionId) const {
    const auto card = host.sessions().find(sessionId);
    if (card == host.sessions().end() || card->second.source != "claudechat") return nullptr;
    return &card->second;
}

bool ClaudechatCards::holdsOpenPrompt(const std::string& sessionId, const std::string& promptId) const {
    const auto card = host.sessions().find(sessionId);
    if (card == host.sessions().end()) return false;
    return std::ranges::any_of(card->second.openPrompts, [&](const OpenPrompt& p) { return p.id == promptId; });
}

// Judges the conversation just read by its linked ids, while claudechatCardIsFused relies on the
// links already recorded for the card.
bool ClaudechatCards::claudechatConversationIsFused(const DecodedConversation& conversation) {
    return std::ranges::any_of(conversation.linkedSessionIds, [](const std::string& linked) {
        return CoworkCloudTask::isCardId("cowork:" + linked);
    });
}

bool ClaudechatCards::claudechatCardIsFused(const std::string& sessionId) const {
    if (!sessionId.starts_with(cardKeyPrefix)) return false;
    return claudechatCloudLinks.contains(Text::lowercased(std::string_view(sessionId).substr(cardKeyPrefix.size())));
}

// The read's title and activity time reach the card even when its status is too old to use.
// Without readStartedAt the age checks against the window are skipped.
void ClaudechatCards::applyClaudechatState(const ClaudechatDerivedState& state, const std::string& sessionId,
                                           const DecodedConversation& conversation,
                                           std::optional<TimePoint> readStartedAt) {
    const std::string& key = sessionId;
    const bool existedBefore = host.sessions().contains(key);
    if (!existedBefore) {
        DiscoveredSession record;
        record.sessionId = key;
        record.modifiedAt = conversation.lastActivityAt;
        record.source = "claudechat";
        host.integrateDiscovered({record});
        // The host may decline the record; then no state is kept for the chat.
        if (!host.sessions().contains(key)) return;
    }
    const SessionSnapshot& card = host.sessions().at(key);
    const TimePoint now = host.now();

    const auto* asking = std::get_if<ClaudechatActivity::NeedsYou>(&state.activity.value);
    const std::optional<PromptKind> askKind = asking ? std::optional(asking->kind) : std::nullopt;
    const bool settled = std::holds_alternative<ClaudechatActivity::YourTurn>(state.activity.value) ||
                         std::holds_alternative<ClaudechatActivity::Idle>(state.activity.value);
    const bool working = std::holds_alternative<ClaudechatActivity::Working>(state.activity.value);
    // Set only for a working card, while askingSince below is set only for one that needs input,
    // so the two never exist together.
    const std::optional<TimePoint> turnRef =
        isWorking(card.status) ? found(claudechatTurnStartedAt, key) : std::nullopt;
    std::optional<TimePoint> askingSince;
    if (card.status == AgentActivity::needsInput) {
        const std::optional<TimePoint> turnStarted = found(claudechatTurnStartedAt, key);
        const std::optional<TimePoint> opened = earliestOpening(card);
        // The later time wins: a turn started at 100 with a prompt opened at 120 gives 120, so a
        // read settled at 110 cannot end that ask.
        if (turnStarted && opened) askingSince = std::max(*turnStarted, *opened);
        else askingSince = turnStarted ? turnStarted : opened;
    }

    // A read older than what the window saw says nothing new about a working or asking chat.
    bool behind = false;
    if ((working || askKind) && readStartedAt) {
        const std::optional<TimePoint> ended = found(claudechatWindowEndedAt, key);
        const std::optional<TimePoint> resumed = found(claudechatWindowResumedAt, key);
        // An equal time counts as behind. If the window saw the answer end at 100, a read started
        // at 95 that reports working is ignored. A resumed answer only outdates asking reads,
        // since a working read agrees with it.
        behind = (ended && *readStartedAt <= *ended) || (askKind && resumed && *readStartedAt <= *resumed);
    }
    bool askHolds = false;
    // A chat fused with a cloud task may read settled while its task still works.
    if (settled && claudechatConversationIsFused(conversation)) {
        const std::optional<TimePoint> reference = turnRef ? turnRef : askingSince;
        const bool early = readStartedAt && reference && *readStartedAt < *reference;
        if (!turnRef) {
            behind = behind || early;
        } else {
            // For a turn started at 100 the limit is 95: a chat settled at 96 may end the turn,
            // one settled at 94 may not. A missing settle time counts as unsettled.
            const bool unsettled =
                !conversation.settledAt || *conversation.settledAt < addingSeconds(*turnRef, -settleSlack);
            behind = behind || early || unsettled;
        }
        // Applies the same slack to the ask. It is separate from behind, so the read is still
        // recorded although it may not end the ask.
        askHolds = askingSince &&
                   (!conversation.settledAt || *conversation.settledAt < addingSeconds(*askingSince, -settleSlack));
    }
    // Taken before asks are resolved and the activity lands, as both can change the status.
    const bool cardNotAsking = card.status != AgentActivity::needsInput;

    std::optional<ClaudechatActivity> landing;
    // A read that settled before the card's ask began is older than the ask: it neither ends it
    // nor lands.
    if (!behind && !askHolds) {
        // An ask of the kind still reported stays open and the others are resolved. With no kind
        // reported, all of them are.
        resolveClaudechatStoreAsks(key, askKind);
        landing = state.activity;
    }
    // A chat the window shows as active counts as working whatever the read says, even when the
    // read is behind.
    if (claudechatWindowStreaming.contains(key)) landing = ClaudechatActivity::working();
    // Must be worked out before landing, which changes the status and erases the mark this check
    // depends on.
    const bool endsUnobserved = claudechatStoreEndsTheAnswerTheWindowLost(state, conversation, key);

    if (!behind) {
        // When the ask holds, the settled result is recorded as working, so the stored activity
        // does not claim that the chat has come to rest.
        claudechatStoreActivity.insert_or_assign(key, askHolds ? ClaudechatActivity::working() : state.activity);
        claudechatStoreReadAt.insert_or_assign(key, readStartedAt.value_or(now));
        if (conversation.transcriptActivityAt) {
            claudechatStoreTranscriptAt.insert_or_assign(key, *conversation.transcriptActivityAt);
        } else {
            // Clears the previous read's time so it is not paired with this read's activity.
            claudechatStoreTranscriptAt.erase(key);
        }
    }
    const std::optional<std::string> title = ClaudechatState::sanitizedTitle(state.title);
    const TimePoint lastActivity = conversation.lastActivityAt;
    // Called even with no activity to land, so that the display edit still happens.
    landClaudechatActivity(landing, key, endsUnobserved, [&](SessionSnapshot& edited) {
        edited.claudechatTitle = title;
        edited.claudechatLastActivityAt = lastActivity;
        edited.lastActivity = now;
    });
    // Landing a needs-you activity changes no status, so the ask is opened here, afterwards. The
    // last argument is true only for a card that existed before this read and was not already
    // asking.
    if (!behind && askKind && !claudechatWindowStreaming.contains(key)) {
        openClaudechatStoreAsk(key, *askKind, now, existedBefore && cardNotAsking);
    }
}

void ClaudechatCards::landClaudechatActivity(const std::optional<ClaudechatActivity>& activity,
                                             const std::string& sessionId, bool endsUnobservedTurn,
                                             const Display& display) {
    const auto stored = host.sessions().find(sessionId);
    if (stored == host.sessions().end()) return;
    const AgentActivity before = stored->second.status;
    // All edits go to a copy, and the host sees none of them until storeSession.
    SessionSnapshot card = stored->second;
    const StatusEngine& engine = host.statusEngine();
    StatusEngine::Effects effects;
    const TimePoint now = host.now();
    if (activity) {
        std::visit(
            [&](const auto& payload) {
                using Case = std::decay_t<decltype(payload)>;
                if constexpr (std::is_same_v<Case, ClaudechatActivity::YourTurn>) {
                    if (endsUnobservedTurn) {
                        effects = engine.apply(StatusInput::unobservedTurnEnded(), card);
                        // The mark is spent here, so a later read cannot end the same lost answer
                        // again.
                        claudechatWindowLostAnswerSince.erase(sessionId);
                    } else {
                        engine.applyTurnEnd(card, false);
                    }
                    card.claudechatEndsWithQuestion = payload.endsWithQuestion;
                } else if constexpr (std::is_same_v<Case, ClaudechatActivity::Working>) {
                    engine.applyTurnStart(card, true);
                    // A chat that yields to a cloud task keeps its manual done mark, because the
                    // task's card speaks for the work.
                    const bool yields =
                        sessionId.starts_with(cardKeyPrefix) &&
                        claudechatChatYieldsToCloudTask(sessionId.substr(cardKeyPrefix.size()));
                    if (!yields) card.liftManualDoneOnTurnStart(before);
                    card.claudechatEndsWithQuestion = false;
                    // Only a card at rest starts a new turn time. If an idle card lands working at
                    // 100 and again at 130 while still working, the reference stays 100.
                    if (before == AgentActivity::finishedFlare || before == AgentActivity::idle) {
                        claudechatTurnStartedAt.insert_or_assign(sessionId, now);
                    }
                    claudechatWindowLostAnswerSince.erase(sessionId);
                } else if constexpr (std::is_same_v<Case, ClaudechatActivity::Idle>) {
                    engine.applyTurnEnd(card, false);
                    card.claudechatEndsWithQuestion = false;
                }
                // A chat that needs the user changes no status here: its asks open it.
            },
            activity->value);
    }
    // Runs after the status change, so its edits win where both touch the same field.
    if (display) display(card);
    host.storeSession(sessionId, std::move(card));
    host.settleArchiveUndoIfStale();
    // Effects run after the card is stored, so they act on its new state. Only the unobserved end
    // fills this list.
    for (const SideEffect& effect : effects) host.executeEffect(effect, sessionId);
    host.refreshDerivedState(now);
    host.noteAppTurnEnded(sessionId, before);
    if (endsUnobservedTurn) noteClaudechatLostAnswerEnded(sessionId, before);
}

// True when the store shows the end of an answer the window lost sight of. The card must still be
// idle with its unobserved rest pending; a card that has moved on has nothing left to end.
bool ClaudechatCards::claudechatStoreEndsTheAnswerTheWindowLost(const ClaudechatDerivedState& state,
                                                                const DecodedConversation& conversation,
                                                                const std::string& sessionId) const {
    const std::optional<TimePoint> lostSince = found(claudechatWindowLostAnswerSince, sessionId);
    if (!lostSince || claudechatWindowStreaming.contains(sessionId)) return false;
    const auto card = host.sessions().find(sessionId);
    if (card == host.sessions().end() || card->second.status != AgentActivity::idle ||
        !card->second.unobservedRestPending) {
        return false;
    }
    // Activity must be strictly later than the loss: lost at 200, a transcript time of 200 proves
    // nothing, while 201 does.
    return std::holds_alternative<ClaudechatActivity::YourTurn>(state.activity.value) &&
           conversation.transcriptActivityAt && *conversation.transcriptActivityAt > *lostSince;
}

// Compares the status from before landing with the card as stored now, so it must be called after
// storeSession.
void ClaudechatCards::noteClaudechatLostAnswerEnded(const std::string& sessionId, AgentActivity before) {
    const auto card = host.sessions().find(sessionId);
    if (card == host.sessions().end() || !AppSignals::appTurnEndEarnsCompletion(before, card->second)) return;
    host.claudeWindowDiagnostics("claude window: the store read the end of an answer the window lost; announced once");
    const bool wasResting = before == AgentActivity::needsInput || before == AgentActivity::finishedFlare ||
                            before == AgentActivity::idle;
    if (wasResting && !host.hiddenSessionIds().contains(sessionId)) host.armSettleGrace(sessionId);
}

// Moves the reference forward only: a turn at 100 with its oldest ask at 120 becomes 120, while
// one at 130 stays. Once the card works again, a settled read from before the ask is then still
// recognised as too old.
void ClaudechatCards::adoptClaudechatTurnReference(const std::string& sessionId) {
    if (!claudechatCardIsFused(sessionId)) return;
    const SessionSnapshot* card = chatCard(sessionId);
    if (!card) return;
    const std::optional<TimePoint> opened = earliestOpening(*card);
    if (!opened) return;
    const auto started = claudechatTurnStartedAt.find(sessionId);
    if (started == claudechatTurnStartedAt.end() || started->second < *opened) {
        claudechatTurnStartedAt.insert_or_assign(sessionId, *opened);
    }
}

} // namespace torvel
