#pragma once

#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/IslandSurface.h"
#include "Torvel/Store/StoreTopic.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

class AppState;

// The store's surface rules and deferred questions (Store/Asks/AppState+SurfaceRules.cpp): when
// an ask may open the island, the questions held back while the list is open, and what a change
// of surface sets off.
class AppStateSurfaceRules : public StoreTopic<AppStateSurfaceRules> {
public:
    bool shouldAutoOpenPendingSurface(const std::string& forSession, const TerminalProbe& isTerminalFrontmost) const;
    bool shouldAutoOpenQuestionSurface(const std::string& forSession) const;
    bool questionMayOpen(const std::optional<std::string>& promptId, bool gate);
    void pruneDeferredQuestions();
    void openPromptSurface(IslandSurface surface);
    // Runs after every assignment of the surface (`setSurface`), also of an equal value.
    void surfaceDidChange(const IslandSurface& old);

    // The launch peek: the list opens by itself a moment after launch and folds again unless
    // something took the island over. It is not the user's list: an ask that comes while it shows
    // opens at once, as over the closed island, instead of waiting behind it.
    void openLaunchPeek();
    void foldLaunchPeek();
    // The list is on screen and the user's, which holds asks back; the launch peek does not.
    bool listHoldsAsksBack() const;

private:
    bool launchPeekShowing = false;

    void listLeftTheScreen(const IslandSurface& to);
    void replayDeferredQuestion(const std::set<std::string>& among, const TerminalProbe& isTerminalFrontmost);
};

} // namespace torvel
