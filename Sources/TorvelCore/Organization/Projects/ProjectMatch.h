#pragma once

#include "TorvelCore/Organization/Projects/AffinityStrength.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>

namespace torvel {

// A panel group a card should join, and how strongly.
struct ProjectMatch {
    std::string group;  // workspace label in the grouping's stripped form
    AffinityStrength strength = AffinityStrength::commonRepository;

    bool operator==(const ProjectMatch&) const = default;

    JSON toJSON() const;
    // Nothing when a key is missing or "strength" is not 1 or 2.
    static std::optional<ProjectMatch> fromJSON(const JSON& json);
};

} // namespace torvel
