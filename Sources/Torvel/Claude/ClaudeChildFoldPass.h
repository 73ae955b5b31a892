#pragma once

#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Claude/ClaudeChildLinkRegistryEntry.h"
#include "TorvelCore/Status/ChildTaskObservation.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The child folds one integration of one profile's list decides; committed as a whole.
struct ClaudeChildFoldPass {
    struct Fold {
        std::string profile;
        std::string parentKey;
        bool rail = false;   // shown as a row on the parent card

        bool operator==(const Fold&) const = default;
    };

    std::string profile;
    std::optional<std::vector<ClaudeChildLink::RegistryEntry>> registry;   // none when not read
    std::set<std::string> censusSessionIDs;
    std::map<std::string, Fold> folds;   // by child key
    bool firstRead = false;
    std::map<std::string, ChildTaskObservation> observations;   // by parent card key

    // Every parent with a fold gets an observation, empty or not.
    void fold(const std::string& childId, const std::string& parentKey, ClaudeAgentList::Activity activity,
              bool askQueued);
};

} // namespace torvel
