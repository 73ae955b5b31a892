#pragma once

#include "Torvel/WhatsNew/WhatsNewEntry.h"

#include <functional>

namespace torvel {

// The What's New window: one per process.
struct WhatsNewWindowController {
    // The window calls it to have the store's projects watcher restarted; empty until launch sets it.
    std::function<void()> rearmUsageWatch;

    // False while the window cannot be shown; the version's marker then stays unclaimed.
    std::function<bool()> canShow;
    // Calls `loaded` once the release notes are in.
    std::function<void(std::function<void()> loaded)> loadReleaseNotes;
    std::function<void(const WhatsNewEntry& entry)> show;

    static WhatsNewWindowController& shared();
    // Until the What's New window exists it cannot be shown and has no notes to load.
    static WhatsNewWindowController standIn();
};

} // namespace torvel
