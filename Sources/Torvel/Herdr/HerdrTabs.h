#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the store needs of herdr's tabs: the cached roster and the "tab.rename" request.
struct HerdrTabs {
    // The roster's label and pane count of a tab; none when the tab is not cached.
    std::function<std::optional<std::string>(const std::string& tabID)> label;
    std::function<std::optional<std::int64_t>(const std::string& tabID)> paneCount;
    // The herdr socket to talk to; none when no herdr runs.
    std::function<std::optional<std::string>()> socketPath;
    // Sends the rename off the main thread, with a 2 s limit; `done` runs later on the main
    // thread with whether herdr took it.
    std::function<void(const std::string& socketPath, const std::string& tabID, const std::string& label,
                       std::function<void(bool renamed)> done)>
        renameTab;
    // herdr took the label: the roster keeps it, or reloads when it does not hold the tab.
    std::function<void(const std::string& tabID, const std::string& label)> noteTabRenamed;

    // Until the herdr subsystem exists: no tab is known and no herdr socket is found, so no card
    // renames a tab.
    static HerdrTabs standIn();
};

} // namespace torvel
