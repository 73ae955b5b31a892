#pragma once

#include "TorvelCore/AccountUsage/Accounts/SessionAccountObservation.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// What the cards' account probe needs of the store (main thread).
class CardAccountProbeHost {
public:
    virtual ~CardAccountProbeHost() = default;

    virtual const std::map<std::string, SessionSnapshot>& cards() const = 0;
    // Writes a card's account observations; nothing when the card is gone.
    virtual void writeCardAccount(const std::string& sessionId, std::optional<SessionAccountObservation> first,
                                  std::optional<SessionAccountObservation> latest, bool signedOut) = 0;
    virtual void scheduleSave() = 0;
    virtual std::string homeDir() const = 0;
    virtual TimePoint now() const = 0;
};

} // namespace torvel
