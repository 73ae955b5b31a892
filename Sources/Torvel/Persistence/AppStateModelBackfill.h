#pragma once

#include "Torvel/Persistence/ModelReaders.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <utility>
#include <string>

namespace torvel {

// The store's model backfill (Persistence/AppState+ModelBackfill.cpp): a card that came without
// its model reads it from the agent's own files.
class AppStateModelBackfill : public StoreTopic<AppStateModelBackfill> {
public:
    static constexpr double modelReadRetrySeconds = 5;

    void backfillModelIfNeeded(const std::string& sessionId);
    // The same of the store's own entry for the card.
    void backfillModelIfNeeded(const std::pair<const std::string, SessionSnapshot>& card);
    // Readers of the agents' own files, replaceable for tests.
    ModelReaders modelReaders = ModelReaders::live();

private:
    std::optional<std::string> readModelForSession(const std::string& sessionId, const SessionSnapshot& session) const;
};

} // namespace torvel
