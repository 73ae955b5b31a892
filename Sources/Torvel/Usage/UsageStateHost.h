#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// What the store's usage component needs of the store (main thread).
class UsageStateHost {
public:
    virtual ~UsageStateHost() = default;

    virtual const std::map<std::string, SessionSnapshot>& cards() const = 0;
    // A revision of the cards that moves whenever any card may have changed; none while a card is
    // being written, when nothing derived from the cards may be kept.
    virtual std::optional<std::uint64_t> settledCardsRevision() const = 0;

    // The cards that carry a Claude session, and the one of them that carries it live.
    virtual std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionID) const = 0;
    virtual std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                                  const std::string& sessionID) const = 0;
    // Card id to the address herdr reports for its pane.
    virtual const std::map<std::string, std::string>& sessionHerdrAccounts() const = 0;

    virtual std::string homeDir() const = 0;
    // The island shows its closed surface.
    virtual bool surfaceCollapsed() const = 0;
};

} // namespace torvel
