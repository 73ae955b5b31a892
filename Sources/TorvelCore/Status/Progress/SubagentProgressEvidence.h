#pragma once

#include "TorvelCore/Status/Progress/ProgressFact.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"

#include <optional>

namespace torvel::SubagentProgressEvidence {

// The fact a transcript's origin record brings, when it names its parent, its child, its work
// and its stamp; an empty batch and a missing type label are allowed.
std::optional<ProgressFact> normalize(const ProgressOriginRecord& record);

} // namespace torvel::SubagentProgressEvidence
