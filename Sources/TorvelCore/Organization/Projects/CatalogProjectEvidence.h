#pragma once

#include "TorvelCore/Organization/Projects/PanelProjectRoots.h"
#include "TorvelCore/Support/JSON.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// What the workspace cards of one scope taught about one group: per conversation, the folders
// it worked in.
struct CatalogProjectEvidence {
    std::map<std::string, PanelProjectRoots> members;  // by conversation storage key
    bool retiredForNewAssociations = false;
    // Never stored: evidence read from the defaults waits until this run teaches it again.
    bool validatedInRun = false;

    std::set<ProjectPathIdentity> roots() const;
    std::set<ProjectPathIdentity> repositories() const;
    // Only live evidence matches folders or names an available group.
    bool isLive() const { return validatedInRun && !retiredForNewAssociations; }

    bool operator==(const CatalogProjectEvidence&) const = default;

    // {"members", "retiredForNewAssociations"}.
    JSON toJSON() const;
    // Nothing unless both keys are present and read; comes back not validated.
    static std::optional<CatalogProjectEvidence> fromJSON(const JSON& json);
};

} // namespace torvel
