#pragma once

#include "Torvel/Usage/UsageStateHost.h"

namespace torvel {

class StoreCore;

// The store as its usage component sees it. Main thread only.
class UsageStoreHost final : public UsageStateHost {
public:
    explicit UsageStoreHost(StoreCore& store) : store(store) {}

    const std::map<std::string, SessionSnapshot>& cards() const override;
    std::optional<std::uint64_t> settledCardsRevision() const override;
    void writeCardAccount(const std::string& sessionId, std::optional<SessionAccountObservation> first,
                          std::optional<SessionAccountObservation> latest, bool signedOut) override;
    void scheduleSave() override;
    std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionID) const override;
    std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                          const std::string& sessionID) const override;
    const std::map<std::string, std::string>& sessionHerdrAccounts() const override;
    std::string homeDir() const override;
    TimePoint now() const override;
    bool surfaceCollapsed() const override;

private:
    StoreCore& store;
};

} // namespace torvel
