#pragma once

#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The machine facts the finders read besides the process table in force and the agents' files:
// injected, so every finder runs against a fake table and a temporary home.
struct DiscoveryHost {
    TorvelHome home = TorvelHome::current();
    // ${XDG_CONFIG_HOME:-~/.config}, where editors keep their extensions' storage.
    std::string configHome = TorvelHome::current().path + "/.config";
    TorvelClock clock = TorvelClock::system();
    std::function<std::optional<std::string>(std::int32_t pid)> workingDirectory;
    // The kernel's start time in whole seconds; none when it cannot be read.
    std::function<std::optional<TimePoint>(std::int32_t pid)> startTime;
};

} // namespace torvel
