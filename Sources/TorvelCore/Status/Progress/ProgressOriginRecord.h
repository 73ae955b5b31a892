#pragma once

#include "TorvelCore/Status/Progress/ProgressFact.h"
#include "TorvelCore/Status/Progress/ProgressStamp.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>

namespace torvel {

// Progress evidence a transcript holds for one parent session: a fact about a child, and the
// batch a human turn of the parent opens.
struct ProgressOriginRecord {
    std::string parentID;
    std::optional<ProgressFact> fact;
    std::optional<std::string> humanBatch;
    std::optional<ProgressStamp> stamp;  // the stamp that opens `humanBatch`

    bool operator==(const ProgressOriginRecord&) const = default;

    JSON toJSON() const;
    // Nothing when "parentID" is missing or a present key has the wrong type.
    static std::optional<ProgressOriginRecord> fromJSON(const JSON& json);
};

} // namespace torvel
