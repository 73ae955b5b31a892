#pragma once

#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/WhatsNew/WhatsNewEntry.h"

#include <functional>
#include <memory>
#include <string>

namespace torvel {

// The What's New window as the launch sees it: one per process.
struct WhatsNewWindowController {
    // The window calls it to have the store's projects watcher restarted; empty until launch sets it.
    std::function<void()> rearmUsageWatch;

    // False while the window cannot be shown; the version's marker then stays unclaimed.
    std::function<bool()> canShow;
    // Calls `loaded` once the release notes are in.
    std::function<void(std::function<void()> loaded)> loadReleaseNotes;
    std::function<void(const WhatsNewEntry& entry)> show;

    // The About page's row: once the notes are in, the running version counts as seen and a pending
    // re-show is spent, then the window opens for the entry.
    void openFromAbout(const WhatsNewEntry& entry, const std::string& runningVersion,
                       std::shared_ptr<UserDefaults> defaults) const;

    static WhatsNewWindowController& shared();
    // The real window; without a graphical application it cannot be shown.
    static WhatsNewWindowController live();
    // A window that cannot be shown and has no notes to load.
    static WhatsNewWindowController standIn();
};

} // namespace torvel
