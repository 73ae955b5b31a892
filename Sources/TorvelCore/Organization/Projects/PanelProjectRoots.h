#pragma once

#include "TorvelCore/Organization/Projects/ProjectPathIdentity.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <set>

namespace torvel {

// The project folders and shared git repositories one workspace card works in.
struct PanelProjectRoots {
    std::set<ProjectPathIdentity> roots;         // working-tree root folders
    std::set<ProjectPathIdentity> repositories;  // git common repository folders

    bool empty() const { return roots.empty() && repositories.empty(); }

    bool operator==(const PanelProjectRoots&) const = default;

    // {"repositories", "roots"}: arrays ascending by host, volume, path, so equal sets give equal bytes.
    JSON toJSON() const;
    // Nothing unless both keys are arrays of path identities.
    static std::optional<PanelProjectRoots> fromJSON(const JSON& json);
};

} // namespace torvel
