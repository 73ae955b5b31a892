/*
 * Folds the window observer's reports into the chat cards. A report is reduced to three sets of
 * card keys (shown, active and asking), which are compared with the sets kept from the report
 * before; the differences go through four steps in a fixed order. The steps weigh the window
 * against the store's last known activity, since either can learn of an ask or of an answer's end
 * before the other. A window ask has a prompt id of its own, apart from the store's asks, so each
 * can be closed separately.
 */
#include "Torvel/ClaudeApp/ClaudechatCards.h"

#include "TorvelCore/Cowork/CoworkCloudTask.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <iterator>

namespace torvel {

namespace {

constexpr std::string_view answerHintKey = "claudechat_permission_answer_hint";

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// set_difference needs sorted input, which std::set provides: {a, b} minus {b, c} gives {a}.
std::vector<std::string> minus(const std::set<std::string>& from, const std::set<std::string>& taking) {
    std::vector<std::string> out;
    std::ranges::set_difference(from, taking, std::back_inserter(out));
    return out;
}

std::string windowAskId(const std::string& sessionId) {
    return SessionSnapshot::legacyPromptId(PromptKind::permission, sessionId);
}

bool holds(const SessionSnapshot& card, const std::string& promptId) {
    return std::ranges::any_of(card.openPrompts, [&](const OpenPrompt& p) { return p.id == promptId; });
}

// Why an answer's end was lost, by the report that lost it.
std::string_view lostCause(const ClaudeWindowReport& report) {
    if (report.is<ClaudeWindowReport::Closed>()) return "the gate closed";
    if (report.is<ClaudeWindowReport::Warming>()) return "the window warming up";
    if (report.is<ClaudeWindowReport::Disabled>()) return "window observation tripped off";
    return "no reading of the chat";
}

} // namespace

ClaudeWindowAppFacts ClaudechatCards::claudeWindowAppFacts(TimePoint now) const {
    ClaudeWindowAppFacts facts;
    facts.sourceEnabled = host.chatsEnabled();
    for (const auto& [key, card] : host.sessions()) {
        if (!isFreshChatCard(card, now)) continue;
        facts.hasFreshChatCard = true;
        const auto activity = claudechatStoreActivity.find(key);
        // Any fresh chat card raises the flag above, but only chats the store last called working
        // are listed here, in lower case and without the key prefix.
        if (activity != claudechatStoreActivity.end() && activity->second == ClaudechatActivity::working() &&
            key.starts_with(cardKeyPrefix)) {
            facts.answeringChats.insert(Text::lowercased(std::string_view(key).substr(cardKeyPrefix.size())));
        }
    }
    return facts;
}

// Finds the card for a conversation id read from a window, by exact key first and then ignoring
// case. The key is returned as the sessions spell it, so the sets and maps keyed by it agree.
// There is none for a chat that yields to a cloud task, has no card or whose card is no longer
// fresh.
std::optional<std::string> ClaudechatCards::claudechatCardKey(const std::string& conversationId, TimePoint now) const {
    if (claudechatChatYieldsToCloudTask(conversationId)) return std::nullopt;
    std::optional<std::string> key = std::string(cardKeyPrefix) + conversationId;
    if (!host.sessions().contains(*key)) {
        const std::string lowered = Text::lowercased(*key);
        key.reset();
        for (const auto& [id, card] : host.sessions()) {
            if (id.starts_with(cardKeyPrefix) && Text::lowercased(id) == lowered) {
                key = id;
                break;
            }
        }
    }
    if (!key) return std::nullopt;
    const auto card = host.sessions().find(*key);
    if (card == host.sessions().end() || !isFreshChatCard(card->second, now)) return std::nullopt;
    return key;
}

void ClaudechatCards::applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now) {
    if (!host.chatsEnabled()) {
        // The asking set is emptied before any input goes out, and observation ends just for the
        // cards whose window ask was really open.
        const std::set<std::string> wereAsking = std::exchange(claudechatWindowAsking, {});
        claudechatWindowStreaming.clear();
        claudechatWindowShown.clear();
        claudechatWindowLostAnswerSince.clear();
        for (const std::string& key : wereAsking) {
            if (clearClaudechatWindowAsk(key)) host.promptInput(StatusInput::observationEnded(), key);
        }
        return;
    }

    // A report that is not observed shows no window: every open window ask and answer ends.
    std::set<std::string> seen;
    std::set<std::string> active;
    std::set<std::string> asking;
    if (const std::vector<ClaudeWindowReading>* readings = report.readings()) {
        for (const ClaudeWindowReading& reading : *readings) {
            if (!reading.conversationId) continue;
            const std::optional<std::string> key = claudechatCardKey(*reading.conversationId, now);
            if (!key) continue;
            seen.insert(*key);
            // A chat waiting for permission counts as active too, so pausing for an ask is not
            // taken for the end of the answer.
            if (reading.streaming || reading.awaitingPermission) active.insert(*key);
            if (reading.awaitingPermission) asking.insert(*key);
        }
    }
    // Taken before the steps below move any card: a move can renew enteredBucketAt, and the last
    // step needs the time from before this report.
    std::map<std::string, TimePoint> priorBucket;
    for (const std::string& key : claudechatWindowStreaming) {
        const auto card = host.sessions().find(key);
        if (card != host.sessions().end()) priorBucket.emplace(key, card->second.enteredBucketAt);
    }
    // All three sets are replaced before the steps run, so whatever they call sees this report's
    // window; the old sets live on as locals for the comparisons.
    const std::set<std::string> oldActive = std::exchange(claudechatWindowStreaming, active);
    const std::set<std::string> oldAsking = std::exchange(claudechatWindowAsking, asking);
    const std::set<std::string> oldShown = std::exchange(claudechatWindowShown, seen);

    // The order matters. A chat going from idle straight to asking is first landed as working and
    // then gets its ask; the other way round, working would land on top of the ask. A chat that
    // asked and then left the window passes the first step, which clears the ask, and then the
    // last, which settles its answer.
    applyWindowKeysThatStoppedAsking(minus(oldAsking, asking), seen, active, now);
    applyWindowKeysThatStartedAnswering(minus(active, oldActive), asking, now);
    applyWindowKeysThatStartedAsking(minus(asking, oldAsking), oldShown, now);
    applyWindowKeysThatStoppedAnswering(minus(oldActive, active), seen, oldShown, oldAsking, priorBucket, report, now);
}

void ClaudechatCards::applyWindowKeysThatStoppedAsking(const std::vector<std::string>& keys,
                                                        const std::set<std::string>& seen,
                                                        const std::set<std::string>& active, TimePoint now) {
    for (const std::string& key : keys) {
        const bool cleared = clearClaudechatWindowAsk(key);
        // The store's side is touched only while the chat is still in view. A chat that left the
        // window may still be waiting for its permission, so nothing is concluded from its
        // absence.
        if (seen.contains(key)) {
            resolveClaudechatStoreAsks(key, PromptKind::question);
            const auto activity = claudechatStoreActivity.find(key);
            // The stored permission dates from before the window showed it gone, so it is
            // replaced: by working when the chat is active or fused, otherwise by idle.
            if (activity != claudechatStoreActivity.end() &&
                activity->second == ClaudechatActivity::needsYou(PromptKind::permission)) {
                activity->second = active.contains(key) || claudechatCardIsFused(key) ? ClaudechatActivity::working()
                                                                                       : ClaudechatActivity::idle();
                claudechatWindowResumedAt.insert_or_assign(key, now);
            }
        }
        // Fetched only now, because the inputs above may have changed or removed the card.
        const SessionSnapshot* card = chatCard(key);
        if (!card) continue;
        if (active.contains(key)) {
            // A card still in needsInput has something else open, such as the question kept above,
            // and is not landed as working over it.
            if (card->status != AgentActivity::working && card->status != AgentActivity::needsInput) {
                landClaudechatActivity(ClaudechatActivity::working(), key, false);
            }
        } else if (cleared && !isFreshChatCard(*card, now)) {
            // A card that is no longer fresh is passed over by
            // applyWindowKeysThatStoppedAnswering, so its observation is ended here.
            host.promptInput(StatusInput::observationEnded(), key);
        }
    }
}

void ClaudechatCards::applyWindowKeysThatStartedAnswering(const std::vector<std::string>& keys,
                                                           const std::set<std::string>& asking, TimePoint now) {
    for (const std::string& key : keys) {
        // For a chat that asks as well, the store's asks are left to the next step, which must
        // still find an open permission ask there to know that the ask is not new.
        if (!asking.contains(key)) {
            const bool resolved = resolveClaudechatStoreAsks(key, std::nullopt);
            const auto activity = claudechatStoreActivity.find(key);
            // Either trace of a store ask, the stored activity or a prompt just resolved, marks
            // the chat as resumed. With neither, this is simply a new answer and no resume time is
            // written.
            if (activity != claudechatStoreActivity.end() &&
                std::holds_alternative<ClaudechatActivity::NeedsYou>(activity->second.value)) {
                activity->second = ClaudechatActivity::working();
                claudechatWindowResumedAt.insert_or_assign(key, now);
            } else if (resolved) {
                claudechatWindowResumedAt.insert_or_assign(key, now);
            }
        }
        landClaudechatActivity(ClaudechatActivity::working(), key, false);
    }
}

void ClaudechatCards::applyWindowKeysThatStartedAsking(const std::vector<std::string>& keys,
                                                        const std::set<std::string>& oldShown, TimePoint now) {
    for (const std::string& key : keys) {
        // Looked up before the window's ask opens. An ask the store had already raised, or one
        // present when the chat first came into view, was not watched arriving and is not
        // announced.
        const bool storePermission = holdsOpenPrompt(key, storeAskId(PromptKind::permission, key));
        // Opened before the store's ask is resolved, so a card that passes from one to the other
        // has no moment without an open prompt.
        openClaudechatWindowAsk(key, now, oldShown.contains(key) && !storePermission);
        // The window's ask takes the place of the store's.
        if (storePermission) resolveClaudechatStoreAsks(key, PromptKind::question);
    }
}

// Settles each fresh chat whose answer is no longer seen, by the first case that fits: the store
// holds an ask, the store says working, a fused card waits for a newer read, the end was seen, the
// store confirms the end, or the end is lost. Only the seen and the confirmed end land the stored
// activity on the card.
void ClaudechatCards::applyWindowKeysThatStoppedAnswering(const std::vector<std::string>& keys,
                                                           const std::set<std::string>& seen,
                                                           const std::set<std::string>& oldShown,
                                                           const std::set<std::string>& oldAsking,
                                                           const std::map<std::string, TimePoint>& priorBucket,
                                                           const ClaudeWindowReport& report, TimePoint now) {
    for (const std::string& key : keys) {
        const SessionSnapshot* card = chatCard(key);
        if (!card || !isFreshChatCard(*card, now)) continue;
        const auto stored = claudechatStoreActivity.find(key);
        const ClaudechatActivity storeActivity =
            stored == claudechatStoreActivity.end() ? ClaudechatActivity::idle() : stored->second;
        const auto bucket = priorBucket.find(key);
        // Falls back to the card's present time when the chat had no card as this report came in.
        const TimePoint prior = bucket == priorBucket.end() ? card->enteredBucketAt : bucket->second;

        if (const auto* asks = std::get_if<ClaudechatActivity::NeedsYou>(&storeActivity.value)) {
            noteClaudechatWindowEnd(ClaudechatWindowEndPath::pausedForInput, report);
            // Counts as arriving when the window showed the chat without a permission ask; if it
            // was asking there, the user has already been told.
            openClaudechatStoreAsk(key, asks->kind, now, oldShown.contains(key) && !oldAsking.contains(key));
            continue;
        }
        if (storeActivity == ClaudechatActivity::working()) {
            noteClaudechatWindowEnd(ClaudechatWindowEndPath::keptByTheStore, report);
            continue;
        }
        if (seen.contains(key) && claudechatCardIsFused(key)) {
            // A fused card waits until the store has been read after the turn began. With a turn
            // started at 10:05 and a read noted at 10:03, the stored activity belongs to an
            // earlier turn and the card is held; a read at 10:06 goes on to the next case. With no
            // read at all, distantPast holds it too.
            const auto started = claudechatTurnStartedAt.find(key);
            const TimePoint reference = started == claudechatTurnStartedAt.end() ? prior : started->second;
            const auto read = claudechatStoreReadAt.find(key);
            if ((read == claudechatStoreReadAt.end() ? distantPast() : read->second) <= reference) {
                noteClaudechatWindowEnd(ClaudechatWindowEndPath::heldForTheStore, report);
                continue;
            }
        }
        // Still in view but no longer active: the end itself was observed, so the stored activity,
        // idle if there is none, can land.
        if (seen.contains(key)) {
            claudechatWindowEndedAt.insert_or_assign(key, now);
            noteClaudechatWindowEnd(ClaudechatWindowEndPath::seen, report);
            landClaudechatActivity(storeActivity, key, false);
            continue;
        }
        // From here on the chat is out of view, and a card that is not working has no turn to end.
        if (!isWorking(card->status)) continue;
        // The store confirms an end it reports as the user's turn if its transcript is newer than
        // the card's earlier bucket time. With the card there since 10:00, a transcript of 10:02
        // belongs to this answer; one of 09:58 is from before it, and the end counts as lost.
        const auto transcript = claudechatStoreTranscriptAt.find(key);
        if (std::holds_alternative<ClaudechatActivity::YourTurn>(storeActivity.value) &&
            transcript != claudechatStoreTranscriptAt.end() && transcript->second > prior) {
            claudechatWindowEndedAt.insert_or_assign(key, now);
            noteClaudechatWindowEnd(ClaudechatWindowEndPath::endedByTheStore, report);
            landClaudechatActivity(storeActivity, key, false);
            continue;
        }
        noteClaudechatWindowEnd(ClaudechatWindowEndPath::lost, report);
        host.promptInput(StatusInput::observationEnded(), key);
        // Looked up again after the input. If the card now rests with its end unobserved, the
        // earlier bucket time is kept as the start of the lost answer.
        const auto after = host.sessions().find(key);
        if (after != host.sessions().end() && after->second.unobservedRestPending) {
            claudechatWindowLostAnswerSince.insert_or_assign(key, prior);
        }
    }
}

// Unlike openClaudechatStoreAsk, this does not test for an ask already open; the step that calls
// it passes keys that have just entered the asking set.
void ClaudechatCards::openClaudechatWindowAsk(const std::string& sessionId, TimePoint now, bool watchedArriving) {
    const SessionSnapshot* card = chatCard(sessionId);
    if (!card || card->needsYouDismissLatch) return;
    if (!watchedArriving) host.markStanding(sessionId);
    const std::string id = windowAskId(sessionId);
    host.promptInput(StatusInput::promptOpened(OpenPrompt{id, PromptKind::permission, PromptOrigin::socket, now}),
                     sessionId);
    if (watchedArriving && holdsOpenPrompt(sessionId, id)) {
        host.playCoworkAsk();
        host.autoOpenForAppAsk(sessionId, PromptKind::permission);
    }
}

// Returns whether the window's ask was open, which lets callers end the observation of just those
// cards that had one.
bool ClaudechatCards::clearClaudechatWindowAsk(const std::string& sessionId) {
    const std::string id = windowAskId(sessionId);
    if (!holdsOpenPrompt(sessionId, id)) return false;
    adoptClaudechatTurnReference(sessionId);
    host.promptInput(StatusInput::promptResolved(id), sessionId);
    return true;
}

void ClaudechatCards::noteClaudechatWindowEnd(ClaudechatWindowEndPath path, const ClaudeWindowReport& report) {
    // Every path is counted, but the line totals four of them; a pause for input or a hold for the
    // store shows only as the name at its start.
    ++claudechatWindowEndCounts[path];
    const auto count = [&](ClaudechatWindowEndPath of) {
        // Looked up with find, so a path not taken yet reads as 0 without gaining an entry.
        const auto found = claudechatWindowEndCounts.find(of);
        return std::to_string(found == claudechatWindowEndCounts.end() ? 0 : found->second);
    };
    std::string line = "claude window: " + std::string(rawValue(path));
    if (path == ClaudechatWindowEndPath::lost) line += " (" + std::string(lostCause(report)) + ")";
    line += "; since launch seen " + count(ClaudechatWindowEndPath::seen) + ", lost " +
            count(ClaudechatWindowEndPath::lost) + ", ended by the store " +
            count(ClaudechatWindowEndPath::endedByTheStore) + ", kept by the store " +
            count(ClaudechatWindowEndPath::keptByTheStore);
    host.claudeWindowDiagnostics(line);
}

// A waiting chat card gets the hint when it holds the window's ask or one of the store's two
// kinds; a prompt with any other id gives none.
std::optional<std::string> ClaudechatCards::claudechatPermissionAnswerHintKey(const SessionSnapshot& card,
                                                                              const std::string& sessionId) {
    if (card.source != "claudechat" || card.status != AgentActivity::needsInput) return std::nullopt;
    for (const std::string& id : {windowAskId(sessionId), storeAskId(PromptKind::question, sessionId),
                                  storeAskId(PromptKind::permission, sessionId)}) {
        if (holds(card, id)) return std::string(answerHintKey);
    }
    return std::nullopt;
}

// The card is recognised by the form of its id rather than by its source, and only the window's
// permission id counts, so a store ask gives no hint here.
std::optional<std::string> ClaudechatCards::coworkCloudAnswerHintKey(const SessionSnapshot& card,
                                                                     const std::string& sessionId) {
    if (!CoworkCloudTask::isCardId(sessionId) || card.status != AgentActivity::needsInput) return std::nullopt;
    return holds(card, windowAskId(sessionId)) ? std::optional(std::string(answerHintKey)) : std::nullopt;
}

} // namespace torvel
