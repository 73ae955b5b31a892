#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// A saved sighting of a card's account. The e-mail address of the live observation is private
// and has no field here, so it can never reach the file.
struct PersistedAccountObservation {
    std::string accountUuid;
    std::string store;        // the configuration store the account was seen in
    TimePoint observedAt{};

    bool operator==(const PersistedAccountObservation&) const = default;

    // "accountUuid", "store" and "observedAt", all required.
    JSON toJSON() const;
    static std::optional<PersistedAccountObservation> fromJSON(const JSON& json);
};

} // namespace torvel
