#pragma once

#include "Torvel/Usage/CardAccountProbeHost.h"
#include "Torvel/Usage/UsageStateHost.h"

namespace torvel {

class StoreCore;

// The store as its usage component and the cards' account probe see it. Main thread only.
class UsageStoreHost final : public UsageStateHost, public CardAccountProbeHost {
public:
    explicit UsageStoreHost(StoreCore& store) : store(store) {}

    // Both read the cards and the home.
    const std::map<std::string, SessionSnapshot>& cards() const override;
    std::string homeDir() const override;

    // The usage component's.
    std::optional<std::uint64_t> settledCardsRevision() const override;
    std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionID) const override;
    std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                          const std::string& sessionID) const override;
    const std::map<std::string, std::string>& sessionHerdrAccounts() const override;
    bool surfaceCollapsed() const override;

    // The account probe's.
    void writeCardAccount(const std::string& sessionId, std::optional<SessionAccountObservation> first,
                          std::optional<SessionAccountObservation> latest, bool signedOut) override;
    void scheduleSave() override;
    TimePoint now() const override;

private:
    StoreCore& store;
};

} // namespace torvel
