/*
 * Builds a feed that answers every read with an empty value.
 */
#include "Torvel/Herdr/HerdrWorkspaceFeed.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

HerdrWorkspaceFeed HerdrWorkspaceFeed::standIn() {
    HerdrWorkspaceFeed roster;
    roster.revision = [] { return std::uint64_t{0}; };
    roster.lastCensus = [] { return std::optional<HerdrWorkspaceCensus>(); };
    roster.knownLabels = [] { return std::set<std::string>(); };
    // One empty map is made here and shared, so repeated reads return the same pointer and look
    // unchanged to a reader that holds it.
    roster.sessionWorkspaceLabels = [none = std::make_shared<const WorkspaceLabels>()] { return none; };
    roster.fetchLabels = [](std::function<void(bool)> done) {
        logStandInOnce("herdr workspace roster");
        done(false);
    };
    return roster;
}

} // namespace torvel
