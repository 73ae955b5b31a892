#pragma once

#include "TorvelCore/Organization/Projects/CatalogProjectEvidence.h"
#include "TorvelCore/Support/JSON.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// One workspace group of the project catalogue, with its evidence per teaching scope
// ("herdr:" or "zellij:" and the host).
struct CatalogProject {
    std::string label;  // as first learned; later learning keeps it
    std::map<std::string, CatalogProjectEvidence> evidenceByScope;

    bool hasLiveEvidence() const;

    bool operator==(const CatalogProject&) const = default;

    // {"evidenceByScope", "label"}.
    JSON toJSON() const;
    // Nothing unless both keys are present and every evidence reads.
    static std::optional<CatalogProject> fromJSON(const JSON& json);
};

} // namespace torvel
