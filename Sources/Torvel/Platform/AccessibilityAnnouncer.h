#pragma once

#include <QString>

namespace torvel {

// Speaks a text to assistive technologies without moving focus: the drag caption, the archive
// undo and onboarding's progress all go through the one shared announcer.
class AccessibilityAnnouncer {
public:
    enum class Priority {
        // Waits for what is being read to finish.
        polite,
        // Interrupts it.
        assertive,
    };

    virtual ~AccessibilityAnnouncer() = default;
    virtual void announce(const QString& text, Priority priority) = 0;

    // The announcer every view speaks through: the accessible-region form unless a test put another.
    static AccessibilityAnnouncer& shared();
    // Null puts the standard one back; gives the one it replaced.
    static AccessibilityAnnouncer* setShared(AccessibilityAnnouncer* announcer);
};

} // namespace torvel
