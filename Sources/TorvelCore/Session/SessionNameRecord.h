#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// One name the user gave a card, stored under a key that says where the card sits.
struct SessionNameRecord {
    std::string name;
    std::optional<std::string> tabID;      // the herdr tab of the card that was named
    std::optional<std::string> lastLabel;  // the tab label the record last accepted
    TimePoint updatedAt{};
    std::optional<std::string> sessionID;  // the card that set the name

    bool operator==(const SessionNameRecord&) const = default;

    // "updatedAt" is seconds since 2001-01-01 UTC; absent optionals are left out.
    JSON toJSON() const;
    // Nothing without "name" and "updatedAt", or when a known key has the wrong type.
    static std::optional<SessionNameRecord> fromJSON(const JSON& json);
};

} // namespace torvel
