/*
 * Decides whether a prompt may open a surface by itself, and carries out what follows from a
 * surface change. A question that arrives while the session list is up is put into a deferred set
 * instead of opening. When the list leaves the screen the set is emptied, and if the panel has
 * collapsed, one question from it is replayed. surfaceDidChange counts on the new surface being
 * stored already and is given only the old one.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

// A session with no card, or whose card names neither a desktop host nor a terminal, may open:
// there is nothing to compare with the app in front.
bool AppState::shouldAutoOpenPendingSurface(const std::string& forSession,
                                            const TerminalProbe& isTerminalFrontmost) const {
    auto card = sessionStore.find(forSession);
    if (card == sessionStore.end()) return true;
    const SessionSnapshot& session = card->second;
    // A desktop host settles the matter alone, and the terminal probe is not asked. Case is
    // ignored, so `Com.Example.App` and `com.example.app` count as the same app.
    if (const std::optional<std::string> host = desktopHostBundleId(session)) {
        const std::string frontmost = frontmostApplicationBundleId().value_or("");
        return Text::lowercased(frontmost) != Text::lowercased(*host);
    }
    // Never open over the user's own terminal.
    if (session.termApp || session.termBundleId) return !isTerminalFrontmost(session);
    return true;
}

bool AppState::shouldAutoOpenQuestionSurface(const std::string& forSession) const {
    // A setting that was never stored counts as on. boolForKey alone can't tell that from a stored
    // false, hence the separate look at the object.
    const std::optional<UserDefaults::Value> setting = SettingsStore::defaults()->objectForKey("autoOpenOnQuestion");
    if (setting && !SettingsStore::defaults()->boolForKey("autoOpenOnQuestion")) return false;
    return shouldAutoOpenPendingSurface(forSession, terminalFrontmostProbe);
}

bool AppState::questionMayOpen(const std::optional<std::string>& promptId, bool gate) {
    if (!gate) return false;
    if (surfaceValue.kind() != IslandSurface::Kind::sessionList) return true;
    // insert reports true only for an id not yet in the set, so asking again about the same prompt
    // records the deferral once.
    if (promptId && deferredQuestionPromptIdsValue.insert(*promptId).second) {
        recordHoverGate("question-deferred-list-open", false);
    }
    return false;
}

// Keeps the deferred ids whose question is still queued and not dismissed. With `a`, `b` and `c`
// deferred, `b` dismissed and `c` no longer queued, only `a` stays.
void AppState::pruneDeferredQuestions() {
    if (deferredQuestionPromptIdsValue.empty()) return;
    std::set<std::string> kept;
    for (const QuestionRequest& question : questionStore) {
        if (deferredQuestionPromptIdsValue.contains(question.promptId) &&
            !dismissedQuestionPromptIdsValue.contains(question.promptId)) {
            kept.insert(question.promptId);
        }
    }
    if (kept != deferredQuestionPromptIdsValue) deferredQuestionPromptIdsValue = std::move(kept);
}

// Sets the surface inside the panel's open animation.
void AppState::openPromptSurface(IslandSurface surface) { setSurface(std::move(surface)); }

// ----- surface change handling (AppState+SurfaceRules.cpp)
void AppState::surfaceDidChange(const IslandSurface& old) {
    const IslandSurface now = surfaceValue;
    const bool listNow = now.kind() == IslandSurface::Kind::sessionList;
    const bool listBefore = old.kind() == IslandSurface::Kind::sessionList;
    if (now.isOpen()) completions.endGlance();
    if (now.isOpen()) refreshClaudeAgentListIfDue();
    if (now != old) islandMenuVerbExitPendingValue = false;
    if (listNow) spendOwedArchiveUndoAnnouncement();
    // Applies to any way out of the list, also to a card. Whether deferred questions are replayed
    // is decided inside listLeftTheScreen.
    if (listBefore && !listNow) {
        endJustDoneHolds();
        listLeftTheScreen(now);
    }
    if (now.kind() == IslandSurface::Kind::collapsed) arrangeSessionEnded();
    // The list view stays up between the list and a completion card; it goes with either.
    const auto showsList = [](const IslandSurface& surface) {
        return surface.kind() == IslandSurface::Kind::sessionList ||
               surface.kind() == IslandSurface::Kind::completionCard;
    };
    // Going from the list to a completion card does not count as closing; going on from that card
    // to collapsed does.
    if (showsList(old) && !showsList(now)) archiveUndoListClosed();
    // Cards already standing on the plate when the list opens never arrive.
    if (listNow && !listBefore) {
        latchJustDoneSeat(this->now());
        needsYouMoves.seed(standingOnPlate());
    }
}

void AppState::listLeftTheScreen(const IslandSurface& to) {
    forgetNeedsYouMoves();
    forgetEngagementWithTheList();
    lastListGroupOrderValue.clear();
    lastListPlateValue.clear();
    // Copied first because the replay needs the ids after the member has been cleared. The member
    // is cleared for every destination, so ids deferred before a move to a card are not replayed
    // at a later collapse.
    const std::set<std::string> deferred = deferredQuestionPromptIdsValue;
    if (!deferred.empty()) deferredQuestionPromptIdsValue.clear();
    if (to.kind() == IslandSurface::Kind::collapsed && !deferred.empty()) {
        replayDeferredQuestion(deferred, terminalFrontmostProbe);
    }
}

void AppState::replayDeferredQuestion(const std::set<std::string>& among, const TerminalProbe& isTerminalFrontmost) {
    (void)isTerminalFrontmost;  // the question rule asks the store's own probe
    if (surfaceValue.kind() != IslandSurface::Kind::collapsed) return;
    // Handles one question at most: the first eligible one in queue order is moved to the front,
    // and each path after that returns.
    for (std::size_t index = 0; index < questionStore.size(); ++index) {
        const QuestionRequest& question = questionStore[index];
        if (!among.contains(question.promptId) || dismissedQuestionPromptIdsValue.contains(question.promptId)) {
            continue;
        }
        // Taken as a string of its own before the move, because `question` refers into the queue
        // that is about to be reordered.
        const std::string session = StatusDriverAsks::sessionKey(question.event);
        moveQuestionToFront(index);
        const bool gate = shouldAutoOpenQuestionSurface(session);
        if (mayOpenSurface(surfaceValue)) {
            setActiveSessionId(session);
            if (gate) {
                openPromptSurface(IslandSurface::questionCard(session));
                recordHoverGate("question-replayed-at-fold", false);
                return;
            }
        }
        // The question now leads the queue but no card opens. If the surface allowed opening and
        // only the gate said no, its session has still become the active one.
        recordHoverGate("question-replay-quiet", false);
        return;
    }
}

} // namespace torvel
