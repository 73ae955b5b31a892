#pragma once

#include "TorvelCore/Organization/Projects/ProjectAssociation.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What one card brings to a project affinity pass.
struct PanelProjectFacet {
    std::string key;                       // the conversation's storage key
    std::string family;                    // the family group of a card without a workspace
    std::string host;                      // the conversation's host
    std::vector<std::string> paths;        // unique, non-empty, ascending
    std::optional<std::string> workspace;  // the stripped structural workspace label
    std::string scope;                     // "herdr:" or "zellij:" and the host
    std::optional<ProjectAssociation> association;  // the card's stored association at the time

    bool operator==(const PanelProjectFacet&) const = default;
};

} // namespace torvel
