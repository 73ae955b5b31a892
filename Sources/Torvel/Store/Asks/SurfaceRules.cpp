/*
 * Decides when an ask may open the island by itself, holds questions back while the user's own
 * list is on screen, and runs the reactions to a change of surface. A question that
 * questionMayOpen turns away because of the list waits by prompt id in the deferred set. When the
 * list leaves the screen the set is emptied, and a fold to collapsed also replays one question
 * from it. The cards, the surface and the held questions are read through the host; only the
 * deferred set and the launch peek flag live here.
 */
#include "Torvel/Store/Asks/SurfaceRules.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Store/Asks/SurfaceRulesHost.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

// A session without a card may open. A card with a desktop host is judged by the frontmost
// application alone and never reaches the terminal probe.
bool SurfaceRules::shouldAutoOpenPendingSurface(const std::string& forSession,
                                                const TerminalProbe& isTerminalFrontmost) const {
    const SessionSnapshot* card = host.cards().card(forSession);
    if (!card) return true;
    const SessionSnapshot& session = *card;
    if (const std::optional<std::string> desktopHost = desktopHostBundleId(session)) {
        const std::string frontmost = host.frontmostApplicationBundleId().value_or("");
        // Case is ignored, so "com.Example.App" in front matches a host of "com.example.app" and
        // the ask stays closed.
        return Text::lowercased(frontmost) != Text::lowercased(*desktopHost);
    }
    // Never open over the user's own terminal.
    if (session.termApp || session.termBundleId) return !isTerminalFrontmost(session);
    return true;
}

bool SurfaceRules::shouldAutoOpenQuestionSurface(const std::string& forSession) const {
    const std::optional<UserDefaults::Value> setting = SettingsStore::defaults()->objectForKey("autoOpenOnQuestion");
    // An absent key counts as on, hence the look for a stored object before its value is read.
    if (setting && !SettingsStore::defaults()->boolForKey("autoOpenOnQuestion")) return false;
    return shouldAutoOpenPendingSurface(forSession, host.terminalFrontmostProbe());
}

bool SurfaceRules::questionMayOpen(const std::optional<std::string>& promptId, bool gate) {
    // A closed gate defers nothing, so a question stopped here is not replayed when the list
    // folds.
    if (!gate) return false;
    if (!listHoldsAsksBack()) return true;
    // The insert succeeds once per prompt id, so asking again about a waiting question adds no
    // second record.
    if (promptId && deferredQuestions.insert(*promptId).second) {
        host.recordHoverGate("question-deferred-list-open", false);
    }
    return false;
}

void SurfaceRules::pruneDeferredQuestions() {
    if (deferredQuestions.empty()) return;
    const std::set<std::string>& dismissed = host.dismissedQuestionPromptIds();
    std::set<std::string> kept;
    // Rebuilt from the questions still held: with a, b and c deferred, a and b held and b
    // dismissed, only a stays.
    for (const QuestionRequest& question : host.questions()) {
        if (deferredQuestions.contains(question.promptId) && !dismissed.contains(question.promptId)) {
            kept.insert(question.promptId);
        }
    }
    if (kept != deferredQuestions) deferredQuestions = std::move(kept);
}

// Sets the surface inside the panel's open animation.
void SurfaceRules::openPromptSurface(IslandSurface surface) { host.cards().setSurface(std::move(surface)); }

void SurfaceRules::openLaunchPeek() {
    StoreCards& cards = host.cards();
    cards.setSurface(IslandSurface::sessionList());
    // Set after the assignment, because surfaceDidChange clears the flag on each one.
    launchPeekShowing = cards.surface().kind() == IslandSurface::Kind::sessionList;
}

void SurfaceRules::foldLaunchPeek() {
    if (launchPeekShowing) host.cards().setSurface(IslandSurface::collapsed());
}

bool SurfaceRules::listHoldsAsksBack() const {
    return host.cards().surface().kind() == IslandSurface::Kind::sessionList && !launchPeekShowing;
}

void SurfaceRules::surfaceDidChange(const IslandSurface& old) {
    // Any later assignment, the user's hover or click among them, makes the list no longer the peek's.
    launchPeekShowing = false;
    const IslandSurface now = host.cards().surface();
    const bool listNow = now.kind() == IslandSurface::Kind::sessionList;
    const bool listBefore = old.kind() == IslandSurface::Kind::sessionList;
    if (now.isOpen()) host.endCompletionGlance();
    if (now.isOpen()) host.refreshClaudeAgentListIfDue();
    // An assignment of an equal value also gets here, so this one asks for a real difference.
    if (now != old) host.clearIslandMenuVerbExit();
    if (listNow) host.spendOwedArchiveUndoAnnouncement();
    if (listBefore && !listNow) {
        host.endJustDoneHolds();
        listLeftTheScreen(now);
    }
    if (now.kind() == IslandSurface::Kind::collapsed) host.arrangeSessionEnded();
    host.usageSurfaceChanged(now.kind() != IslandSurface::Kind::collapsed);
    // The list view stays up between the list and a completion card; it goes with either.
    const auto showsList = [](const IslandSurface& surface) {
        return surface.kind() == IslandSurface::Kind::sessionList ||
               surface.kind() == IslandSurface::Kind::completionCard;
    };
    if (showsList(old) && !showsList(now)) host.archiveUndoListClosed();
    // Cards already standing on the plate when the list opens never arrive.
    if (listNow && !listBefore) host.listOpened(host.cards().now());
}

void SurfaceRules::listLeftTheScreen(const IslandSurface& to) {
    host.forgetListShowing();
    // The replay works from this copy, as the member is emptied first. Leaving the list for any
    // surface but collapsed drops the waiting questions without a replay.
    const std::set<std::string> deferred = deferredQuestions;
    if (!deferred.empty()) deferredQuestions.clear();
    if (to.kind() == IslandSurface::Kind::collapsed && !deferred.empty()) replayDeferredQuestion(deferred);
}

// Handles at most one question, the first in the host's order that was deferred and not dismissed.
// With x, a and b held and a and b deferred, a moves to the front and b is not tried, even when a
// stays closed.
void SurfaceRules::replayDeferredQuestion(const std::set<std::string>& among) {
    StoreCards& cards = host.cards();
    if (cards.surface().kind() != IslandSurface::Kind::collapsed) return;
    const std::vector<QuestionRequest>& questions = host.questions();
    for (std::size_t index = 0; index < questions.size(); ++index) {
        const QuestionRequest& question = questions[index];
        if (!among.contains(question.promptId) || host.dismissedQuestionPromptIds().contains(question.promptId)) {
            continue;
        }
        // Copied out before the move, since the question is a reference into the list being
        // reordered.
        const std::string session = StatusDriverAsks::sessionKey(question.event);
        host.moveQuestionToFront(index);
        const bool gate = shouldAutoOpenQuestionSurface(session);
        if (host.mayOpenSurface(cards.surface())) {
            // The session becomes the active one even when the gate keeps its card from opening.
            host.setActiveSessionId(session);
            if (gate) {
                openPromptSurface(IslandSurface::questionCard(session));
                host.recordHoverGate("question-replayed-at-fold", false);
                return;
            }
        }
        host.recordHoverGate("question-replay-quiet", false);
        return;
    }
}

} // namespace torvel
