#pragma once

#include "Torvel/Store/Completion/CompletionQueue.h"
#include "Torvel/Store/StoreTopic.h"

#include <string>

namespace torvel {

class UserDefaults;

// The store's completion queue and glance (Store/Completion/AppState+CompletionQueue.cpp).
class AppStateCompletionQueue : public StoreTopic<AppStateCompletionQueue> {
public:
    // How a finished session is announced on the island, from the notification settings.
    enum class CompletionStyle { expand, glance, off };
    static CompletionStyle completionStyle(const UserDefaults& defaults);

    static constexpr int completionCardMilliseconds = CompletionQueue::cardMilliseconds;
    static constexpr int glanceMilliseconds = 600'000;
    // How long the glance indicator stays on; read at each flash.
    int glanceLifetimeMilliseconds = glanceMilliseconds;

    void enqueueCompletion(const std::string& sessionId);
    void showNextCompletionOrCollapse();
    void doShowCompletion(const std::string& sessionId);
    void releasePopoverHold();

    bool completionHasBeenEntered() const { return completions.hasBeenEntered(); }
    void setCompletionHasBeenEntered(bool entered) { completions.setHasBeenEntered(entered); }
    bool deferCollapseOnMouseLeave() const { return completions.deferCollapseOnMouseLeave(); }
    void setDeferCollapseOnMouseLeave(bool defer) { completions.setDeferCollapseOnMouseLeave(defer); }
    bool completionDeadlineHeldByPopover() const { return completions.deadlineHeldByPopover(); }

    CompletionQueue completions;

private:
    void showCompletion(const std::string& sessionId);
    void showCompletionUnlessTabVisible(const std::string& sessionId, bool tabVisible);
    void flashGlanceCompletionIndicator();
};

} // namespace torvel
