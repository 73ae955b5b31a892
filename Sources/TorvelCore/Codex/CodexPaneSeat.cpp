/*
 * Reduces the proofs from CodexPaneProof to a plain map from card key to pane id, leaving out the
 * process behind a proof. A card without a proof has no entry, so a lookup must allow for a
 * missing key.
 */
#include "TorvelCore/Codex/CodexPaneSeat.h"

#include "TorvelCore/Codex/CodexPaneProof.h"

namespace torvel::CodexPaneSeat {

std::map<std::string, std::string> provenSeats(const std::vector<Card>& cards,
                                               const std::vector<HerdrUnjoinableOccupant>& rows,
                                               const std::set<std::string>& unavailablePanes,
                                               const std::vector<CodexPaneProof::Process>& processes) {
    std::map<std::string, std::string> seats;
    for (const auto& [key, candidate] : CodexPaneProof::provenCandidates(cards, rows, unavailablePanes, processes)) {
        seats.emplace(key, candidate.paneID);
    }
    return seats;
}

} // namespace torvel::CodexPaneSeat
