#pragma once

#include "Torvel/Store/Completion/CompletionQueue.h"

#include <string>
#include <vector>

namespace torvel {

class CompletionsHost;

// The store's completion queue and glance: a finished session's card on the island, its
// deadline, and the glance indicator.
class Completions {
public:
    explicit Completions(CompletionsHost& host) : host(host) {}

    static constexpr int completionCardMilliseconds = CompletionQueue::cardMilliseconds;
    static constexpr int glanceMilliseconds = 600'000;
    // How long the glance indicator stays on; read at each flash.
    int glanceLifetimeMilliseconds = glanceMilliseconds;

    void enqueueCompletion(const std::string& sessionId);
    void showNextCompletionOrCollapse();
    void doShowCompletion(const std::string& sessionId);
    // The last open popover closed: a deadline it held passes now.
    void releasePopoverHold();
    // Empties the queue and stops the deadline; the card on screen stays.
    void cancelCompletionQueue();

    const std::vector<std::string>& completionQueue() const { return completions.queue(); }
    void setCompletionQueue(std::vector<std::string> queue) { completions.setQueue(std::move(queue)); }
    bool glanceCompletionActive() const { return completions.glanceActive(); }
    bool completionHasBeenEntered() const { return completions.hasBeenEntered(); }
    void setCompletionHasBeenEntered(bool entered) { completions.setHasBeenEntered(entered); }
    bool deferCollapseOnMouseLeave() const { return completions.deferCollapseOnMouseLeave(); }
    void setDeferCollapseOnMouseLeave(bool defer) { completions.setDeferCollapseOnMouseLeave(defer); }
    bool completionDeadlineHeldByPopover() const { return completions.deadlineHeldByPopover(); }

    // The queue itself, for the asks that take the island from it and for the store's signals.
    CompletionQueue& queue() { return completions; }
    const CompletionQueue& queue() const { return completions; }

private:
    CompletionsHost& host;
    CompletionQueue completions;

    void showCompletion(const std::string& sessionId);
    void showCompletionUnlessTabVisible(const std::string& sessionId, bool tabVisible);
    void flashGlanceCompletionIndicator();
};

} // namespace torvel
