#pragma once

#include <functional>

namespace torvel {

// What the island's buttons ask of the app beyond the store: ending the application through its
// quit sequence. The app delegate fills it in at launch.
struct PanelCommands {
    std::function<void()> terminateApplication;

    // Logs and does nothing before the delegate filled it in.
    void terminate() const;

    static PanelCommands& shared();
};

} // namespace torvel
