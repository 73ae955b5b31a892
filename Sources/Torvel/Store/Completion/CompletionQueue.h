#pragma once

#include <QObject>
#include <QTimer>

#include <optional>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvel {

// The completions waiting for the island, the completion card's deadline and the holds on it,
// and the glance indicator with its lifetime. Announces only real changes.
class CompletionQueue : public QObject {
    Q_OBJECT

public:
    static constexpr int cardMilliseconds = 5000;

    CompletionQueue();

    const std::vector<std::string>& queue() const { return queueValue; }
    void setQueue(std::vector<std::string> queue);
    bool contains(const std::string& sessionId) const;
    void append(const std::string& sessionId);
    // Takes the oldest waiting completion off the queue.
    std::optional<std::string> takeFront();
    void remove(const std::string& sessionId);

    // The panel's hover gate marks the card entered while the pointer is on it; nothing is
    // hovered until it says so.
    bool hasBeenEntered() const { return hasBeenEnteredValue; }
    void setHasBeenEntered(bool entered);
    // The deadline passed under the pointer: the panel closes the island when the pointer leaves
    // and clears this.
    bool deferCollapseOnMouseLeave() const { return deferCollapseOnMouseLeaveValue; }
    void setDeferCollapseOnMouseLeave(bool defer);
    // The deadline passed while a popover was open; the last popover's close releases it.
    bool deadlineHeldByPopover() const { return deadlineHeldByPopoverValue; }
    void setDeadlineHeldByPopover(bool held);

    // A completion card went on screen: nothing has hovered or held it yet, and its deadline
    // starts over.
    void cardShown();
    void stopDeadline();
    // Empties the queue, stops the deadline and lets go of the pointer's and popovers' holds.
    void cancel();

    enum class DeadlineOutcome {
        deferredUnderPointer,  // the pointer is on the card: the island closes when it leaves
        heldByPopover,         // a popover is open: its last close ends the card
        due,                   // the next ask or completion takes the island, else it closes
    };
    // The deadline passed; records the hold it passed under.
    DeadlineOutcome deadlinePassed(bool popoverOpen);

    bool glanceActive() const { return glanceActiveValue; }
    // Lights the indicator; a newer flash restarts the whole lifetime.
    void flashGlance(int lifetimeMilliseconds);
    void endGlance();

Q_SIGNALS:
    void queueChanged();
    void hasBeenEnteredChanged();
    void deferCollapseOnMouseLeaveChanged();
    void deadlineHeldByPopoverChanged();
    void glanceActiveChanged();
    void deadlineReached();

private:
    std::vector<std::string> queueValue;
    // How often each id stands in the queue, so `contains` is a lookup rather than a scan.
    std::unordered_map<std::string, std::size_t> queuedCounts;
    bool hasBeenEnteredValue = false;
    bool deferCollapseOnMouseLeaveValue = false;
    bool deadlineHeldByPopoverValue = false;
    bool glanceActiveValue = false;
    QTimer deadlineTimer;
    QTimer glanceTimer;
};

} // namespace torvel
