#pragma once

#include "Torvel/Store/Rotation/PinnedPillFacts.h"
#include "TorvelCore/Session/SessionSummary.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

class StoreCards;

// What the rotation needs of the store: the hidden cards, the active card, and the derived
// summary and pinned facts the closed island's pill draws.
class RotationHost {
public:
    virtual ~RotationHost() = default;

    virtual StoreCards& cards() = 0;
    virtual std::set<std::string> hiddenSessionIds() = 0;
    virtual bool isHiddenCard(const std::string& sessionId) = 0;
    virtual const std::optional<std::string>& activeSessionId() = 0;
    virtual void setActiveSessionId(const std::optional<std::string>& sessionId) = 0;
    virtual SessionSummary summary() = 0;
    virtual const PinnedPillFacts& pinnedPillFacts() = 0;
};

} // namespace torvel
