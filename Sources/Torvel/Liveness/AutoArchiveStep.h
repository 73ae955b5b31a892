#pragma once

#include "Torvel/Liveness/AutoArchiveStepHost.h"
#include "TorvelCore/Support/Time.h"

namespace torvel {

// Archives the Pending and Done cards quiet for "Archive Pending and Done after", while the island
// is collapsed. The first pass of an installation offers one undo for all it archived.
class AutoArchiveStep {
public:
    explicit AutoArchiveStep(AutoArchiveStepHost host) : host(std::move(host)) {}

    void runAutoArchiveStep(int hours, TimePoint now);
    ArchiveStamps autoArchivePass(int hours, TimePoint now);

private:
    AutoArchiveStepHost host;
};

} // namespace torvel
