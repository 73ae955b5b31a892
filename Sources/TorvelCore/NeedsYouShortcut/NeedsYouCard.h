#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One card as the needs-you shortcut ledger sees it, built afresh by the store on each refresh.
struct NeedsYouCard {
    std::string key;  // the card's session id
    bool needsYou = false;
    std::vector<std::string> promptIds;  // the card's open prompts, in order
    std::optional<TimePoint> failureSeal;  // when the unseen failure that needs the user occurred

    // The needs-you occasions the card stands for: its prompt ids; else one "failure:" token for
    // the seal's time; else one "bare:" token for the card itself.
    std::vector<std::string> tokens() const;

    bool operator==(const NeedsYouCard&) const = default;
};

} // namespace torvel
