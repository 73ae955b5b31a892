#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// A live card that may show a stored name.
struct SessionNameClaimant {
    std::string sessionID;
    std::string key;  // the card's own name key: its app-card key, else its seat key
    bool isActive = true;  // neither tombstoned, exit-sealed nor archived
    std::optional<std::string> tabID;
    TimePoint startTime{};
    std::optional<std::string> paneID;
    bool isQuiet = false;       // a headless run or a hidden card
    bool keyIsTheCard = false;  // the key names the card itself (an app card)

    bool operator==(const SessionNameClaimant&) const = default;
};

} // namespace torvel
