#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// One sighting of the account a session runs under.
struct SessionAccountObservation {
    std::string accountUuid;
    std::string store;                  // the configuration store read, as the caller named it
    TimePoint observedAt{};             // when this store and account were first seen together
    std::optional<std::string> email;   // as the identity file gave it

    bool operator==(const SessionAccountObservation&) const = default;

    // The saved form: "accountUuid", "store" and "observedAt". The e-mail address is private
    // and never written, so a decoded observation has none.
    JSON toJSON() const;
    static std::optional<SessionAccountObservation> fromJSON(const JSON& json);
};

} // namespace torvel
