#pragma once

#include "TorvelCore/Status/Done/DoneActivityKind.h"
#include "TorvelCore/Status/Progress/ProgressFactKind.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One done-relevant line or fact a reader found, positioned in its source.
struct DoneOriginRecord {
    std::uint64_t revision = 0;  // for a transcript, a byte offset; later records are larger
    std::optional<TimePoint> occurredAt;
    DoneActivityKind kind = DoneActivityKind::toolStart;
    std::optional<std::string> work;
    bool completesTurn = false;  // confirms a completion instead of counting as activity
    std::optional<std::string> childID;
    std::optional<ProgressFactKind> childKind;
    std::optional<std::string> eventID;
    std::optional<std::string> causalID;        // the record's own id in a parent-linked chain
    std::optional<std::string> causalParentID;  // the record it continues
    // Set by a reader whose record cannot be attributed without its turn's context.
    std::optional<bool> needsTurnContext;

    bool operator==(const DoneOriginRecord&) const = default;

    JSON toJSON() const;
    // Nothing when "revision", "kind" or "completesTurn" is missing, a kind is no case name, or
    // a present key has the wrong type.
    static std::optional<DoneOriginRecord> fromJSON(const JSON& json);
};

} // namespace torvel
