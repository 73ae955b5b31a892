#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "Torvel/Store/IslandSurface.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

class SurfaceRulesHost;

// When an ask may open the island, the questions held back while the list is open, and what a
// change of surface sets off.
class SurfaceRules {
public:
    explicit SurfaceRules(SurfaceRulesHost& host) : host(host) {}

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

    // The questions held back while the list is on screen; the first of them is brought up when
    // it folds.
    const std::set<std::string>& deferredQuestionPromptIds() const { return deferredQuestions; }
    void deferQuestion(const std::string& promptId) { deferredQuestions.insert(promptId); }
    void forgetDeferredQuestion(const std::string& promptId) { deferredQuestions.erase(promptId); }

private:
    SurfaceRulesHost& host;
    bool launchPeekShowing = false;
    std::set<std::string> deferredQuestions;

    void listLeftTheScreen(const IslandSurface& to);
    void replayDeferredQuestion(const std::set<std::string>& among);
};

} // namespace torvel
