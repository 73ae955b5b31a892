#pragma once

#include "TorvelCore/Jump/HerdrWorkspace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

// One "workspace.list" answer with its rejected rows counted: complete only when none was.
struct HerdrWorkspaceCensus {
    std::vector<HerdrWorkspace> rows;
    bool isComplete = false;
    std::int64_t rejectedRows = 0;
    std::string sourceScope = "herdr:local";

    bool operator==(const HerdrWorkspaceCensus&) const = default;
};

} // namespace torvel
