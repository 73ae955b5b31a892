#pragma once

#include "TorvelCore/WhatsNew/PriorRunEvidence.h"
#include "TorvelCore/WhatsNew/WhatsNewDecision.h"

#include <optional>
#include <string>

namespace torvel::WhatsNewPresentation {

// A first installation (no marker, no sign of an earlier run) only records the running version;
// an update shows What's New when the catalogue has an entry for it.
WhatsNewDecision decide(const std::string& runningVersion, bool hasCuratedEntry,
                        const std::optional<std::string>& settledVersion, const PriorRunEvidence& priorRun);

} // namespace torvel::WhatsNewPresentation
