#pragma once

#include "TorvelCore/Installer/HookFormat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
        // Added to the row after installs of its other events were made: an install that holds all
        // of those is an earlier complete one, and gets it, where a set the user thinned stays so.
        bool addedLater = false;

        bool operator==(const Event&) const = default;
    };

    std::string name;        // shown to the user
    std::string source;      // the source the bridge reports for the agent
    std::string configPath;  // relative to the home folder (or `rootOverride`), or beginning with "/" or "~/"
    std::string configKey;   // key of the hook map in the file; empty without one
    HookFormat format = HookFormat::none;
    std::vector<Event> events;  // in the order entries are written
    std::map<std::string, std::string> versionedEvents;  // event name to the agent version it needs
    // Read when the row is used, so a folder created later is followed.
    std::function<std::string()> rootOverride;
    std::function<std::string()> displayPathOverride;
    std::optional<std::string> bridgeSourceOverride;
    bool everyProfile = false;  // written into every Claude Code profile folder instead of one file

    // The absolute path of the configuration file (or folder).
    std::string fullPath(const std::string& homeDir) const;
    // The path as shown to the user.
    std::string displayPath() const;
    // The source word handed to the bridge.
    const std::string& bridgeSource() const { return bridgeSourceOverride ? *bridgeSourceOverride : source; }

    // The override functions are not compared: two rows are equal when their data are.
    bool operator==(const CLIConfig& other) const {
        return name == other.name && source == other.source && configPath == other.configPath &&
               configKey == other.configKey && format == other.format && events == other.events &&
               versionedEvents == other.versionedEvents && bridgeSourceOverride == other.bridgeSourceOverride &&
               everyProfile == other.everyProfile;
    }
};

} // namespace torvel
