/*
 * Answers the usage component and the account probe from the store's live data. Reads go to the
 * session map, the agent list links and the Herdr witness, and the one card write replaces the
 * account fields in place.
 */
#include "Torvel/Store/Hosts/UsageStoreHost.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

const std::map<std::string, SessionSnapshot>& UsageStoreHost::cards() const { return store.sessionMap(); }

// Gives a revision only when no card is in flight, so a number is never paired with cards still
// being changed. With latest() at 12 and one card in flight the answer is nullopt; once none is,
// it is 12.
std::optional<std::uint64_t> UsageStoreHost::settledCardsRevision() const {
    const CardRevisions& revisions = store.cardRevisions;
    if (revisions.everyCardInFlight() || !revisions.cardsInFlight().empty()) return std::nullopt;
    return revisions.latest();
}

void UsageStoreHost::writeCardAccount(const std::string& sessionId, std::optional<SessionAccountObservation> first,
                                      std::optional<SessionAccountObservation> latest, bool signedOut) {
    SessionSnapshot* card = store.writableSession(sessionId);
    // The session may have no writable card, in which case nothing is stored. Otherwise all three
    // fields are replaced together, and a nullopt argument clears the earlier observation.
    if (!card) return;
    card->accountFirst = std::move(first);
    card->accountLatest = std::move(latest);
    card->accountSignedOut = signedOut;
}

void UsageStoreHost::scheduleSave() { store.scheduleSave(); }

std::set<std::string> UsageStoreHost::claudeAgentListCarrierKeys(const std::string& sessionID) const {
    return store.claudeAgentListLinks().claudeAgentListCarrierKeys(sessionID);
}

std::optional<std::string> UsageStoreHost::claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                                      const std::string& sessionID) const {
    return store.claudeAgentListLinks().claudeAgentListLiveCarrier(among, sessionID);
}

const std::map<std::string, std::string>& UsageStoreHost::sessionHerdrAccounts() const {
    return store.herdrWitness().sessionHerdrAccounts();
}

std::string UsageStoreHost::homeDir() const { return TorvelHome::current().path; }

// The first call fetches the engine's clock and the second reads it, so usage times agree with the
// engine's.
TimePoint UsageStoreHost::now() const { return store.statusEngine().clock()(); }

bool UsageStoreHost::surfaceCollapsed() const { return store.surface().kind() == IslandSurface::Kind::collapsed; }

} // namespace torvel
