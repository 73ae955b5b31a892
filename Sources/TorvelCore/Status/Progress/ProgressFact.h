#pragma once

#include "TorvelCore/Status/Progress/ProgressChildKey.h"
#include "TorvelCore/Status/Progress/ProgressFactKind.h"
#include "TorvelCore/Status/Progress/ProgressStamp.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>

namespace torvel {

// One observation about a child agent, as the progress ledger takes it.
struct ProgressFact {
    ProgressChildKey key;
    std::string batch;                  // the batch the fact was observed in
    std::string work;                   // the work item the fact is about
    ProgressFactKind kind = ProgressFactKind::started;
    ProgressStamp stamp;
    std::optional<std::string> typeLabel;  // the child's agent type as its source names it

    bool operator==(const ProgressFact&) const = default;

    JSON toJSON() const;
    // Nothing when a required key is missing, "kind" is not a case name or a type is wrong.
    static std::optional<ProgressFact> fromJSON(const JSON& json);
};

} // namespace torvel
