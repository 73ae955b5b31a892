/*
 * Decides whether an ask may open by itself and carries out what follows from a change of surface.
 * A question that arrives while the user's list is open goes into the store's deferred set; when
 * the list collapses, surfaceDidChange leads to a replay of the first such question still waiting.
 * The launch peek flag separates a list that opened by itself from the user's own, which alone
 * holds asks back. Pruning keeps the deferred set to questions that are queued and not dismissed.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

// A session without a card, or with neither a desktop host nor a terminal on record, gives no
// reason to stay closed, so the answer is true.
bool AppStateSurfaceRules::shouldAutoOpenPendingSurface(const std::string& forSession,
                                            const TerminalProbe& isTerminalFrontmost) const {
    auto card = store().sessionStore.find(forSession);
    if (card == store().sessionStore.end()) return true;
    const SessionSnapshot& session = card->second;
    // A desktop host settles the matter alone, and the terminal probe is not asked. Ids are
    // compared without regard to case.
    if (const std::optional<std::string> host = desktopHostBundleId(session)) {
        const std::string frontmost = store().hostProbes().frontmostApplicationBundleId().value_or("");
        return Text::lowercased(frontmost) != Text::lowercased(*host);
    }
    // Never open over the user's own terminal.
    if (session.termApp || session.termBundleId) return !isTerminalFrontmost(session);
    return true;
}

bool AppStateSurfaceRules::shouldAutoOpenQuestionSurface(const std::string& forSession) const {
    // A setting that was never stored counts as on; only a stored false turns automatic opening
    // off.
    const std::optional<UserDefaults::Value> setting = SettingsStore::defaults()->objectForKey("autoOpenOnQuestion");
    if (setting && !SettingsStore::defaults()->boolForKey("autoOpenOnQuestion")) return false;
    return shouldAutoOpenPendingSurface(forSession, store().hostProbes().terminalFrontmostProbe);
}

// A question refused by the gate is not deferred, so it is not replayed later either.
bool AppStateSurfaceRules::questionMayOpen(const std::optional<std::string>& promptId, bool gate) {
    if (!gate) return false;
    if (!listHoldsAsksBack()) return true;
    // The insert succeeds only the first time, so repeated calls for one question record the hover
    // gate once and still answer false.
    if (promptId && store().deferredQuestionPromptIdsValue.insert(*promptId).second) {
        store().recordHoverGate("question-deferred-list-open", false);
    }
    return false;
}

// Rebuilds the set from the queue, which drops ids of questions that were answered, removed or
// dismissed.
void AppStateSurfaceRules::pruneDeferredQuestions() {
    if (store().deferredQuestionPromptIdsValue.empty()) return;
    std::set<std::string> kept;
    for (const QuestionRequest& question : store().questionStore) {
        if (store().deferredQuestionPromptIdsValue.contains(question.promptId) &&
            !store().dismissedQuestionPromptIdsValue.contains(question.promptId)) {
            kept.insert(question.promptId);
        }
    }
    if (kept != store().deferredQuestionPromptIdsValue) store().deferredQuestionPromptIdsValue = std::move(kept);
}

// Sets the surface inside the panel's open animation.
void AppStateSurfaceRules::openPromptSurface(IslandSurface surface) { store().setSurface(std::move(surface)); }

void AppStateSurfaceRules::openLaunchPeek() {
    store().setSurface(IslandSurface::sessionList());
    // Set after the assignment, because surfaceDidChange clears the flag on each one. The surface
    // is read back, so the flag stays false if the list is not what is showing.
    launchPeekShowing = store().surfaceValue.kind() == IslandSurface::Kind::sessionList;
}

void AppStateSurfaceRules::foldLaunchPeek() {
    // Once anything else has assigned the surface the flag is false, and the fold leaves the
    // user's view alone.
    if (launchPeekShowing) store().setSurface(IslandSurface::collapsed());
}

bool AppStateSurfaceRules::listHoldsAsksBack() const {
    return store().surfaceValue.kind() == IslandSurface::Kind::sessionList && !launchPeekShowing;
}

// ----- surface change handling (AppState+SurfaceRules.cpp)
void AppStateSurfaceRules::surfaceDidChange(const IslandSurface& old) {
    // Any later assignment, the user's hover or click among them, makes the list no longer the peek's.
    launchPeekShowing = false;
    const IslandSurface now = store().surfaceValue;
    const bool listNow = now.kind() == IslandSurface::Kind::sessionList;
    const bool listBefore = old.kind() == IslandSurface::Kind::sessionList;
    if (now.isOpen()) store().completions.endGlance();
    if (now.isOpen()) store().refreshClaudeAgentListIfDue();
    // Assigning an equal surface keeps a pending exit; only a real change cancels it.
    if (now != old) store().islandMenuVerbExitPendingValue = false;
    if (listNow) store().spendOwedArchiveUndoAnnouncement();
    // Moving to a completion card counts as leaving the list here, unlike in the archive undo
    // check below.
    if (listBefore && !listNow) {
        store().endJustDoneHolds();
        listLeftTheScreen(now);
    }
    if (now.kind() == IslandSurface::Kind::collapsed) store().arrangeSessionEnded();
    store().usageLoginNoticesSurfaceChanged(now.kind() != IslandSurface::Kind::collapsed);
    store().usage().surfaceChanged();
    // The list view stays up between the list and a completion card; it goes with either.
    const auto showsList = [](const IslandSurface& surface) {
        return surface.kind() == IslandSurface::Kind::sessionList ||
               surface.kind() == IslandSurface::Kind::completionCard;
    };
    // List to completion card closes nothing; completion card to collapsed does.
    if (showsList(old) && !showsList(now)) store().archiveUndoListClosed();
    // Cards already standing on the plate when the list opens never arrive.
    if (listNow && !listBefore) {
        store().latchJustDoneSeat(store().now());
        store().needsYouMoves.seed(store().standingOnPlate());
    }
}

void AppStateSurfaceRules::listLeftTheScreen(const IslandSurface& to) {
    store().forgetNeedsYouMoves();
    store().forgetEngagementWithTheList();
    store().lastListGroupOrderValue.clear();
    store().lastListPlateValue.clear();
    // Copied and cleared before the replay, so moveQuestionToFront does not put the replayed id
    // back. The ids are dropped even when another card replaces the list; their questions stay
    // queued.
    const std::set<std::string> deferred = store().deferredQuestionPromptIdsValue;
    if (!deferred.empty()) store().deferredQuestionPromptIdsValue.clear();
    if (to.kind() == IslandSurface::Kind::collapsed && !deferred.empty()) {
        replayDeferredQuestion(deferred, store().hostProbes().terminalFrontmostProbe);
    }
}

// Handles at most one question. With q2 and q3 deferred and the queue q1, q2, q3, only q2 is taken
// and the queue becomes q2, q1, q3.
void AppStateSurfaceRules::replayDeferredQuestion(const std::set<std::string>& among, const TerminalProbe& isTerminalFrontmost) {
    (void)isTerminalFrontmost;  // the question rule asks the store's own probe
    if (store().surfaceValue.kind() != IslandSurface::Kind::collapsed) return;
    for (std::size_t index = 0; index < store().questionStore.size(); ++index) {
        const QuestionRequest& question = store().questionStore[index];
        if (!among.contains(question.promptId) || store().dismissedQuestionPromptIdsValue.contains(question.promptId)) {
            continue;
        }
        // Taken before the move, because the question reference points into the queue about to be
        // reordered.
        const std::string session = StatusDriverAsks::sessionKey(question.event);
        store().moveQuestionToFront(index);
        const bool gate = shouldAutoOpenQuestionSurface(session);
        if (store().mayOpenSurface(store().surfaceValue)) {
            store().setActiveSessionId(session);
            if (gate) {
                openPromptSurface(IslandSurface::questionCard(session));
                store().recordHoverGate("question-replayed-at-fold", false);
                return;
            }
        }
        // A question whose gate is closed stays at the front without a card, and later deferred
        // ones are not tried.
        store().recordHoverGate("question-replay-quiet", false);
        return;
    }
}

} // namespace torvel
