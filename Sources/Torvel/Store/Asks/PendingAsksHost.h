#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/QuestionRequest.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class StoreCards;
class SurfaceRules;

// What the pending asks need of the store: the two ask queues and their dismissals, the engaged
// ask and its draft, the active card, the surface rules, and the completion queue they hand over
// to when no ask is left.
class PendingAsksHost {
public:
    virtual ~PendingAsksHost() = default;

    virtual StoreCards& cards() = 0;
    virtual SurfaceRules& surfaceRules() = 0;
    virtual const SurfaceRules& surfaceRules() const = 0;
    virtual const std::vector<PermissionRequest>& permissions() const = 0;
    virtual const std::vector<QuestionRequest>& questions() const = 0;
    // The queues for writing: each hand-out marks its queue changed.
    virtual std::vector<PermissionRequest>& permissionQueue() = 0;
    virtual std::vector<QuestionRequest>& questionQueue() = 0;
    virtual const std::set<std::string>& dismissedPermissionSessionIds() const = 0;
    virtual const std::set<std::string>& dismissedQuestionPromptIds() const = 0;
    virtual const std::optional<std::string>& engagedPromptId() const = 0;
    virtual void setEngagedPromptId(const std::string& promptId) = 0;
    // Whether the ask holds an answer the user began and has not sent.
    virtual bool holdsUnsentDraft(const std::string& promptId) const = 0;
    virtual void setActiveSessionId(const std::string& sessionId) = 0;
    // The store's probe of whether the card's terminal is the frontmost one.
    virtual const TerminalProbe& terminalFrontmostProbe() const = 0;
    // The next card of the completion queue, taken off it; none when it is empty.
    virtual std::optional<std::string> takeNextCompletion() = 0;
    virtual void showCompletion(const std::string& sessionId) = 0;
};

} // namespace torvel
