#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Support/Time.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

struct SessionSnapshot;

// The store's Claude twin cards (Claude/AppState+ClaudeTwinFold.cpp).
class AppStateClaudeTwinFold : public StoreTopic<AppStateClaudeTwinFold> {
public:
    // Two cards of one Claude process become one; the survivor's key when a fold took place.
    std::optional<std::string> foldClaudeTwinCards(const std::string& sessionID, const std::string& censusProfile,
                                                   std::optional<std::int32_t> rowPid);
    static std::optional<ProcessIdentity> claudeTwinGeneration(const SessionSnapshot& card);
    struct ClaudeTwinRank {
        int rank = -1;
        TimePoint lastActivity{};
        std::string key;
        auto operator<=>(const ClaudeTwinRank&) const = default;
    };
    ClaudeTwinRank claudeTwinRank(const std::string& key, const std::string& censusProfile) const;
    void absorbClaudeTwinContent(const SessionSnapshot& from, const std::string& into);
    bool claudeTwinRowReconciles(const SessionSnapshot& card, const std::string& censusProfile) const;
};

} // namespace torvel
