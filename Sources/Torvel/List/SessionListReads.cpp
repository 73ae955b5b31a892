#include "Torvel/List/SessionListReads.h"

#include "Torvel/Approvals/ResolutionCenter.h"

namespace torvel {

SessionListReads SessionListReads::standIn() { return standIn(ResolutionCenter::shared()); }

SessionListReads SessionListReads::standIn(ResolutionCenter& resolution) {
    SessionListReads reads;
    reads.resolution = &resolution;
    QPointer<ResolutionCenter> center = &resolution;
    reads.plateHeld = [center] { return center && center->plateHeld(); };
    reads.wellReveal = [](const std::string&) { return 0.0; };
    reads.settledWellReveal = [](const std::string&) { return 0.0; };
    reads.subagentRailMounts = [](const SessionSnapshot&) { return false; };
    reads.subagentWordLines = [](const SessionSnapshot&) { return 0; };
    return reads;
}

} // namespace torvel
