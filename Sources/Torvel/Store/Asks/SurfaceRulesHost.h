#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "Torvel/Store/IslandSurface.h"
#include "TorvelCore/Status/QuestionRequest.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class StoreCards;

// What the surface rules need of the store: the held questions and their dismissals, the
// frontmost application and terminal, the pending asks' rules, the hover-gate record, and each
// topic's reaction to a change of surface.
class SurfaceRulesHost {
public:
    virtual ~SurfaceRulesHost() = default;

    virtual StoreCards& cards() = 0;
    virtual const std::vector<QuestionRequest>& questions() const = 0;
    virtual const std::set<std::string>& dismissedQuestionPromptIds() const = 0;
    virtual std::optional<std::string> frontmostApplicationBundleId() const = 0;
    // The store's probe of whether the card's terminal is the frontmost one.
    virtual const TerminalProbe& terminalFrontmostProbe() const = 0;
    virtual bool mayOpenSurface(const IslandSurface& replacing) const = 0;
    virtual void moveQuestionToFront(std::size_t index) = 0;
    virtual void setActiveSessionId(const std::string& sessionId) = 0;
    virtual void recordHoverGate(const std::string& decision, bool hovering) = 0;

    // A change of surface, in the order the rules run them.
    virtual void endCompletionGlance() = 0;
    virtual void refreshClaudeAgentListIfDue() = 0;
    virtual void clearIslandMenuVerbExit() = 0;
    virtual void spendOwedArchiveUndoAnnouncement() = 0;
    virtual void endJustDoneHolds() = 0;
    // What the list kept of its last showing: its needs-you moves, the engagement with it, its
    // group order and plate.
    virtual void forgetListShowing() = 0;
    virtual void arrangeSessionEnded() = 0;
    virtual void usageSurfaceChanged(bool expanded) = 0;
    virtual void archiveUndoListClosed() = 0;
    // The list came on screen: the just-done seat is latched and the cards standing on the plate
    // never arrive.
    virtual void listOpened(TimePoint now) = 0;
};

} // namespace torvel
