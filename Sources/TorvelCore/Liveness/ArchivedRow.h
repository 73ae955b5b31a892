#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// One row of the archived-sessions list; `title` is the card's title when the rows were built.
struct ArchivedRow {
    std::string id;
    std::string title;
    std::optional<TimePoint> archivedAt;

    bool operator==(const ArchivedRow&) const = default;
};

} // namespace torvel
