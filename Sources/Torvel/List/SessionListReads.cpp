#include "Torvel/List/SessionListReads.h"

namespace torvel {

SessionListReads SessionListReads::standIn() {
    SessionListReads reads;
    reads.justDoneLane = [] { return std::vector<std::string>{}; };
    reads.plateHeld = [] { return false; };
    reads.wellReveal = [](const std::string&) { return 0.0; };
    reads.settledWellReveal = [](const std::string&) { return 0.0; };
    reads.subagentRailMounts = [](const SessionSnapshot&) { return false; };
    reads.subagentWordLines = [](const SessionSnapshot&) { return 0; };
    return reads;
}

} // namespace torvel
