/*
 * Serves two host interfaces from plain public members, so a test sets up state by assignment and
 * reads effects from counters. What writeCardAccount stores lands in the same map that cards()
 * hands out, and the revision moves with it. Time stands still until the test assigns the clock.
 */
#pragma once

#include "Torvel/Usage/CardAccountProbeHost.h"
#include "Torvel/Usage/UsageStateHost.h"

#include <functional>

namespace torvel::testing {

// The store as the usage component and the cards' account probe see it, with the cards, carriers
// and herdr reports in the test's hands.
class FakeUsageStateHost : public UsageStateHost, public CardAccountProbeHost {
public:
    std::map<std::string, SessionSnapshot> cardMap;
    // Adding a card through claudeCard or writing an account raises this; a test that edits
    // cardMap directly has to raise it itself if the change is to show in settledCardsRevision.
    std::uint64_t revision = 1;
    std::map<std::string, std::string> herdrAccounts;
    std::string home = "/home/u";
    TimePoint clock = timePointFromSecondsSince1970(1'800'000'000);
    bool collapsed = false;
    int saves = 0;
    int accountWrites = 0;
    // By default a session is carried by the card under its own id, when there is one.
    std::function<std::optional<std::string>(const std::set<std::string>&, const std::string&)> liveCarrier;
    std::function<std::set<std::string>(const std::string&)> carrierKeys;

    const std::map<std::string, SessionSnapshot>& cards() const override { return cardMap; }
    std::optional<std::uint64_t> settledCardsRevision() const override { return revision; }
    void writeCardAccount(const std::string& sessionId, std::optional<SessionAccountObservation> first,
                          std::optional<SessionAccountObservation> latest, bool signedOut) override {
        const auto card = cardMap.find(sessionId);
        // A write for an unknown id is dropped before the counters, so accountWrites counts only
        // writes that reached a card.
        if (card == cardMap.end()) return;
        card->second.accountFirst = std::move(first);
        card->second.accountLatest = std::move(latest);
        card->second.accountSignedOut = signedOut;
        ++accountWrites;
        ++revision;
    }
    void scheduleSave() override { ++saves; }
    std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionID) const override {
        if (carrierKeys) return carrierKeys(sessionID);
        return cardMap.contains(sessionID) ? std::set<std::string>{sessionID} : std::set<std::string>{};
    }
    std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                          const std::string& sessionID) const override {
        if (liveCarrier) return liveCarrier(among, sessionID);
        // A lone key is taken as the carrier whatever the session id; with none or several there
        // is no single choice, and the answer stays empty.
        if (among.size() == 1) return *among.begin();
        return std::nullopt;
    }
    const std::map<std::string, std::string>& sessionHerdrAccounts() const override { return herdrAccounts; }
    std::string homeDir() const override { return home; }
    TimePoint now() const override { return clock; }
    bool surfaceCollapsed() const override { return collapsed; }

    // A local Claude Code card running from the store.
    SessionSnapshot& claudeCard(const std::string& id, std::optional<std::string> store) {
        // The lambda keeps this host's address, so the card follows later changes to the clock,
        // and its clock must not be read once the host is gone.
        SessionSnapshot card(clock, TorvelClock([this] { return clock; }));
        card.source = "claude";
        card.claudeStore = std::move(store);
        ++revision;
        // A card already under this id is replaced whole. The reference stays valid while other
        // cards are added, since a std::map does not move its elements.
        return cardMap.insert_or_assign(id, std::move(card)).first->second;
    }
};

} // namespace torvel::testing
