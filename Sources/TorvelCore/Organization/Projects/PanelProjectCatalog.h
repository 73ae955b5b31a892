#pragma once

#include "TorvelCore/Jump/HerdrWorkspaceCensus.h"
#include "TorvelCore/Organization/Projects/CatalogProject.h"
#include "TorvelCore/Organization/Projects/PanelProjectRoots.h"
#include "TorvelCore/Organization/Projects/ProjectIdentityRead.h"
#include "TorvelCore/Organization/Projects/ProjectMatch.h"
#include "TorvelCore/Support/JSON.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Which project folders and shared repositories belong to which workspace group, as the cards
// in herdr workspaces and zellij sessions taught it; consulted for cards without a workspace.
struct PanelProjectCatalog {
    std::map<std::string, CatalogProject> entries;  // by the label `learn` was given

    // A complete census of a scope retires the evidence of labels it no longer lists.
    void ingest(const HerdrWorkspaceCensus& census);
    // A workspace card of this run shows which folders belong to `label`.
    void learn(const std::string& label, const std::string& scope, const std::string& conversation,
               const PanelProjectRoots& roots);
    // One match per live evidence holding the read's root (never for a scratch read), else its
    // repository; unordered.
    std::vector<ProjectMatch> matches(const ProjectIdentityRead& read) const;

    bool operator==(const PanelProjectCatalog&) const = default;

    // {"entries"}.
    JSON toJSON() const;
    // Nothing unless every key at every level is present and reads.
    static std::optional<PanelProjectCatalog> fromJSON(const JSON& json);
};

} // namespace torvel
