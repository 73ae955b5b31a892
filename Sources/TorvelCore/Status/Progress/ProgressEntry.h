#pragma once

#include "TorvelCore/Status/Progress/ProgressChildKey.h"
#include "TorvelCore/Status/Progress/ProgressOutcome.h"
#include "TorvelCore/Status/Progress/ProgressStamp.h"
#include "TorvelCore/Support/JSON.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// One child agent in a progress ledger.
struct ProgressEntry {
    ProgressChildKey key;
    std::string work;                                // the work item the entry follows now
    ProgressOutcome outcome = ProgressOutcome::running;
    std::map<std::string, ProgressStamp> lastByDomain;  // last accepted stamp per domain
    bool reaperProvisional = false;                  // a `stopped` that rests on the reaper alone
    std::optional<std::string> typeLabel;            // the first known type label
    // The terminal outcome each domain reported for the current work.
    std::optional<std::map<std::string, ProgressOutcome>> terminalByDomain;

    bool operator==(const ProgressEntry&) const = default;

    JSON toJSON() const;
    // Nothing when a required key is missing, an outcome is not a case name or a type is wrong.
    static std::optional<ProgressEntry> fromJSON(const JSON& json);
};

} // namespace torvel
