#pragma once

#include <cstdint>
#include <string>

namespace torvel {

// A Warp pane whose working folder is the session's, with its tab's place in its window.
struct WarpPaneMatch {
    std::string paneUUID;   // upper-case hex of the pane's uuid, empty when it has none
    std::int64_t paneId = 0;
    std::int64_t tabId = 0;
    std::int64_t windowDbId = 0;
    std::string cwd;
    int tabIndexInWindow = 0;
    int tabCountInWindow = 0;
    bool isActiveTab = false;
    bool isPaneActive = false;
    bool isPaneFocused = false;

    bool operator==(const WarpPaneMatch&) const = default;
};

} // namespace torvel
