#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel {

class StoreCards;

// What the git facts need of the store: the card write a probe lands in, the folder reads of the
// panel organisation it invalidates, and the derived-state refresh the done seal needs.
class GitFactsHost {
public:
    virtual ~GitFactsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual void putSession(const std::string& sessionId, SessionSnapshot session) = 0;
    virtual void invalidatePanelProjectIdentity(const std::string& path) = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
};

} // namespace torvel
