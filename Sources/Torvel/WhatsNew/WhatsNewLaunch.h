#pragma once

#include "TorvelCore/Settings/UserDefaults.h"
#include "Torvel/WhatsNew/WhatsNewEntry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// Decides at launch which What's New entry the running version shows.
struct WhatsNewLaunch {
    std::function<std::optional<WhatsNewEntry>(std::shared_ptr<UserDefaults> defaults,
                                               const std::string& runningVersion, bool isFixtureRun)>
        prepare;

    // Until the catalogue exists there is no entry, and no marker is touched.
    static WhatsNewLaunch standIn();
};

} // namespace torvel
