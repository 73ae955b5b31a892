#pragma once

#include "Torvel/Installer/HookFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

// One agent whose hooks the app manages.
struct CLIConfig {
    // One hook event the app subscribes to.
    struct Event {
        std::string name;
        std::int64_t timeout = 0;  // in the agent's own unit (seconds for most)
        bool async = false;        // the agent need not wait for the hook

        bool operator==(const Event&) const = default;
    };

    std::string name;        // shown to the user
    std::string source;      // the source the bridge reports for the agent
    std::string configPath;  // relative to the home folder, or beginning with "/" or "~/"
    std::string configKey;   // key of the hook map in the file; empty without one
    HookFormat format = HookFormat::none;
    std::vector<Event> events;  // in the order entries are written

    bool operator==(const CLIConfig&) const = default;
};

} // namespace torvel
