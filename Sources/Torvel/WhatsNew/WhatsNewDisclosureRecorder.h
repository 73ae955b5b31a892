#pragma once

#include "Torvel/Analytics/UsageStatistics.h"
#include "TorvelCore/WhatsNew/WhatsNewEntry.h"

#include <optional>

namespace torvel {

// Records, when a What's New window that showed the statistics disclosure closes, that the user
// has seen it. A window closed because the app quits records nothing, so the disclosure comes
// back at the next launch.
class WhatsNewDisclosureRecorder {
public:
    explicit WhatsNewDisclosureRecorder(UsageStatistics* statistics) : statistics(statistics) {}

    // Only an entry that shows the statistics row, in a build that can send, is armed.
    void arm(const WhatsNewEntry& entry);
    void applicationWillQuit() { isQuitting = true; }
    // Records at most once per arming.
    void windowClosed();

    bool isArmed() const { return disclosureEntry.has_value(); }

private:
    UsageStatistics* statistics = nullptr;
    std::optional<WhatsNewEntry> disclosureEntry;
    bool isQuitting = false;
};

} // namespace torvel
