/*
 * Keeps the cards of local Cowork sessions in step with their audit logs and holds the one routine
 * that writes a Cowork state onto a card. A pass derives a state from the tail of each live log,
 * creates the card if needed, applies the state and announces a new ask. Cards not seen in the
 * pass are then judged for removal, for losing a reminder or for ending their working state. The
 * chimed ask kinds link passes together: they keep a standing ask from sounding again until it
 * ends.
 */
#include "Torvel/ClaudeApp/CoworkCards.h"

#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Cowork/CoworkAuditState.h"
#include "TorvelCore/Discovery/CoworkPresence.h"

#include <algorithm>

namespace torvel {

namespace {

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// The placeholder and the cloud cards share the "cowork:" prefix, so both are ruled out by id; the
// local pass must not remove cards the cloud pass looks after.
bool isLocalCoworkCard(const std::string& sessionId, const SessionSnapshot& card) {
    return card.source == "cowork" && sessionId != CoworkPresence::presenceSessionId &&
           !CoworkCloudTask::isCardId(sessionId);
}

} // namespace

void CoworkCards::announce(CoworkAskApplication outcome, bool existed, const std::string& sessionId,
                           const CoworkAuditActivity& activity) {
    // A card made in this pass never chimes on its first state.
    if (outcome != CoworkAskApplication::chime || !existed) return;
    host.playCoworkAsk();
    if (const auto* asks = std::get_if<CoworkAuditActivity::NeedsYou>(&activity.value)) {
        host.autoOpenForAppAsk(sessionId, asks->kind);
    }
}

// With the VM closed no logs are listed, so nothing is seen and every local card goes through the
// staleness rules.
int CoworkCards::integrateCoworkAuditSessions(bool vmOpen) {
    // Lives until the function returns, so all changes of the pass fall within one store
    // operation.
    StoreOperation operation(host.cards());
    const TimePoint now = host.now();
    std::vector<CoworkAuditSessionHandle> handles;
    if (vmOpen) handles = host.liveAuditSessions(now);
    // Sorting by id makes the order in which cards are made and asks announced independent of the
    // listing order.
    std::ranges::stable_sort(handles, {}, &CoworkAuditSessionHandle::sessionUUID);

    std::set<std::string> seen;
    for (const CoworkAuditSessionHandle& handle : handles) {
        const std::string key = "cowork:" + handle.sessionUUID;
        const bool existed = host.sessions().contains(key);
        const bool auditIsOld = secondsBetween(handle.modifiedAt, now) > workingGoesStale;
        std::optional<CoworkAuditDerivedState> state =
            CoworkAuditState::deriveFromTailOf(handle.auditPath, auditTailBytes);
        // A log that yields no state never makes a card, but it keeps an existing one by marking
        // it seen. If that card is working and the log was last written 601 seconds ago, the turn
        // is closed as interrupted; at exactly 600 seconds it is left working.
        if (!state) {
            if (!existed) continue;
            seen.insert(key);
            if (isWorking(host.sessions().at(key).status) && auditIsOld) {
                const CoworkAuditDerivedState interrupted{CoworkAuditActivity::idle(true), std::nullopt, false,
                                                          std::nullopt};
                applyCoworkAuditState(interrupted, key, std::nullopt);
            }
            continue;
        }
        const std::optional<CoworkSessionSidecar> sidecar = CoworkSessionSidecar::read(handle.sidecarPath);
        if (!existed) {
            DiscoveredSession record;
            record.sessionId = key;
            record.source = "cowork";
            record.modifiedAt = handle.modifiedAt;
            host.integrateDiscovered({record});
        }
        // A log that stops in mid-turn would otherwise show as working for as long as it is
        // listed. The state is changed before it is applied, so the card and the announcement both
        // get the interrupted idle.
        if (std::holds_alternative<CoworkAuditActivity::Working>(state->activity.value) && auditIsOld) {
            state->activity = CoworkAuditActivity::idle(true);
            state->pendingQuestionHeader.reset();
        }
        if (!existed) host.markStanding(key);
        announce(applyCoworkAuditState(*state, key, sidecar), existed, key, state->activity);
        seen.insert(key);
    }

    const bool coworkEnabled = host.coworkEnabled();
    std::vector<std::string> stale;
    // Only collected here, since removing a card while walking the map would invalidate the
    // iteration.
    for (const auto& [key, card] : host.sessions()) {
        if (!seen.contains(key) && localCardIsStale(key, card, vmOpen, coworkEnabled, now)) stale.push_back(key);
    }
    // In this case unarchived local cards are already stale, so what remains is archived cards,
    // which stay but give up their reminder.
    if (!vmOpen && !coworkEnabled) {
        std::vector<std::string> reminded;
        for (const auto& [key, card] : host.sessions()) {
            if (isLocalCoworkCard(key, card) && card.reminderIsSet() && !seen.contains(key) &&
                std::ranges::find(stale, key) == stale.end()) {
                reminded.push_back(key);
            }
        }
        for (const std::string& key : reminded) host.clearReminder(key);
    }
    for (const std::string& key : stale) {
        host.removeEndedSession(key);
        coworkChimedAskKinds.erase(key);
    }
    if (coworkEnabled && !vmOpen) {
        // Cards with a reminder outlive the VM while Cowork is on; their working state ends instead.
        std::vector<std::string> gone;
        for (const auto& [key, card] : host.sessions()) {
            if (isLocalCoworkCard(key, card) && card.reminderIsSet() && !card.archived && isWorking(card.status) &&
                !seen.contains(key)) {
                gone.push_back(key);
            }
        }
        for (const std::string& key : gone) host.promptInput(StatusInput::hostAppGone(), key);
    }
    // Cloud cards are not excluded here, so an unarchived one whose source is "cowork" counts too.
    // An archived card counts only when this pass saw its log.
    return static_cast<int>(std::ranges::count_if(host.sessions(), [&](const auto& entry) {
        return entry.second.source == "cowork" && entry.first != CoworkPresence::presenceSessionId &&
               (seen.contains(entry.first) || !entry.second.archived);
    }));
}

// Asked only about cards the pass did not see. An archived card is never stale, and with Cowork on
// an unarchived one is spared for 1800 seconds after its restore.
bool CoworkCards::localCardIsStale(const std::string& sessionId, const SessionSnapshot& card, bool vmOpen,
                                   bool coworkEnabled, TimePoint now) const {
    if (!isLocalCoworkCard(sessionId, card)) return false;
    if (vmOpen) {
        // While the VM is open, a quiet log alone does not take away a card that waits on the
        // user, had its ask dismissed, or was parked or marked done.
        if (card.status == AgentActivity::needsInput || card.needsYouDismissLatch || card.parked || card.manuallyDone) {
            return false;
        }
    } else if (!coworkEnabled) {
        // With Cowork off and the VM closed neither a reminder nor the restore grace keeps a card.
        return !card.archived;
    }
    if (card.reminderIsSet()) return false;
    if (coworkEnabled && !card.archived) return !host.appCardRestoreGraceHolds(sessionId, now, restoreGrace);
    return !card.archived;
}

// Works on a copy of the card: the details are filled in, the activity is run through the status
// engine, and the result is stored once at the end. The return value tells the caller whether to
// chime; no sound is played here.
CoworkAskApplication CoworkCards::applyCoworkAuditState(const CoworkAuditDerivedState& state,
                                                        const std::string& sessionId,
                                                        const std::optional<CoworkSessionSidecar>& sidecar) {
    const auto stored = host.sessions().find(sessionId);
    if (stored == host.sessions().end()) return CoworkAskApplication::noCard;
    SessionSnapshot card = stored->second;
    // The status before any change; the chime test, the lifting of a manual done and the turn-end
    // note all compare against it.
    const AgentActivity before = card.status;
    const StatusEngine& engine = host.statusEngine();
    const TimePoint now = host.now();
    card.coworkAuditDriven = true;
    // The model from the log wins, and the sidecar's model only fills a gap. A sidecar without
    // folders empties the card's folder list, while no sidecar at all leaves title and folders
    // alone.
    if (state.model) card.model = state.model;
    if (sidecar) {
        card.coworkTitle = sidecar->title;
        card.coworkFolderPaths = sidecar->userSelectedFolders.value_or(std::vector<std::string>{});
        if (!card.model) card.model = sidecar->model;
    }
    // The ids are copied out first because applying a resolution can change openPrompts, the list
    // being walked.
    const auto resolvePrompts = [&](const auto& resolves) {
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : card.openPrompts) {
            if (resolves(prompt)) ids.push_back(prompt.id);
        }
        for (const std::string& id : ids) (void)engine.apply(StatusInput::promptResolved(id), card);
    };
    // Forgetting the announced kinds here is what lets the same kind of ask chime again after the
    // session has worked, idled or rested in between.
    const auto endAsk = [&] {
        coworkChimedAskKinds.erase(sessionId);
        resolvePrompts([](const OpenPrompt&) { return true; });
        card.coworkPendingToolName.reset();
        card.coworkQuestionHeader.reset();
    };

    CoworkAskApplication outcome = CoworkAskApplication::noAsk;
    std::visit(
        [&](const auto& activity) {
            using Case = std::decay_t<decltype(activity)>;
            if constexpr (std::is_same_v<Case, CoworkAuditActivity::NeedsYou>) {
                // A dismissed ask leaves the prompts, the status and the chimed kinds untouched,
                // so the same state read on the next pass does not bring it back.
                if (card.needsYouDismissLatch) {
                    outcome = CoworkAskApplication::quiet;
                    return;
                }
                // The first permission ask on a working card chimes, and the same ask on the next
                // pass is quiet. A second kind arriving while the card still needs input is
                // recorded but quiet, so it stays quiet until endAsk clears the set.
                const bool newKind = coworkChimedAskKinds[sessionId].insert(activity.kind).second;
                outcome = newKind && before != AgentActivity::needsInput ? CoworkAskApplication::chime
                                                                         : CoworkAskApplication::quiet;
                // Prompts of other kinds are closed first, so the card holds only the ask the log
                // shows now. The id is built from kind and session alone, so a repeated reading
                // names the same prompt.
                resolvePrompts([&](const OpenPrompt& prompt) { return prompt.kind != activity.kind; });
                card.coworkPendingToolName = activity.toolName;
                card.coworkQuestionHeader = state.pendingQuestionHeader;
                const OpenPrompt prompt{SessionSnapshot::legacyPromptId(activity.kind, sessionId), activity.kind,
                                        PromptOrigin::socket, now};
                (void)engine.apply(StatusInput::promptOpened(prompt), card);
                card.lastActivity = now;
            } else if constexpr (std::is_same_v<Case, CoworkAuditActivity::Idle>) {
                endAsk();
                engine.applyTurnEnd(card, activity.interrupted);
            } else if constexpr (std::is_same_v<Case, CoworkAuditActivity::Working>) {
                endAsk();
                engine.applyTurnStart(card, true);
                // Takes the earlier status because the turn start above may already have changed
                // the card's own.
                card.liftManualDoneOnTurnStart(before);
                card.lastActivity = now;
            } else {
                endAsk();
                // Read after endAsk, since resolving the prompts can move the status. A dismissed
                // card that is not working gets an uninterrupted turn end before the observation
                // ends.
                const bool resting = card.status == AgentActivity::needsInput ||
                                     card.status == AgentActivity::finishedFlare || card.status == AgentActivity::idle;
                if (card.needsYouDismissLatch && resting) engine.applyTurnEnd(card, false);
                (void)engine.apply(StatusInput::observationEnded(), card);
            }
        },
        state.activity.value);
    // Each state sets or clears the error anew, so a rate limit shows only while the latest state
    // still reports it.
    if (state.sawRateLimit) {
        card.lastTailError = TailErrorRecord("Cowork rate-limited", true, std::nullopt, now);
    } else {
        card.lastTailError.reset();
    }
    // Must come before the calls below: they are not handed the card, so they can only work from
    // the stored one, and the local copy is moved away here.
    host.storeSession(sessionId, std::move(card));
    host.settleArchiveUndoIfStale();
    host.refreshDerivedState(now);
    host.noteAppTurnEnded(sessionId, before);
    return outcome;
}

} // namespace torvel
