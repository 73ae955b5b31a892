#include "Torvel/Persistence/PersistedAccountObservation.h"

#include "TorvelCore/AccountUsage/Accounts/SessionAccountObservation.h"

namespace torvel {

// The live observation's own saved form holds these three keys already; one codec keeps them.
JSON PersistedAccountObservation::toJSON() const {
    return SessionAccountObservation{accountUuid, store, observedAt, std::nullopt}.toJSON();
}

std::optional<PersistedAccountObservation> PersistedAccountObservation::fromJSON(const JSON& json) {
    const std::optional<SessionAccountObservation> observation = SessionAccountObservation::fromJSON(json);
    if (!observation) return std::nullopt;
    return PersistedAccountObservation{observation->accountUuid, observation->store, observation->observedAt};
}

} // namespace torvel
