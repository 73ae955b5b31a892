#pragma once

#include "Torvel/Codex/CodexArchiveWithdrawals.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

class DiscoveryFollowUpsHost;

// What follows a discovery scan: the Codex catalogue's archive and the desktop-app witness.
class DiscoveryFollowUps {
public:
    explicit DiscoveryFollowUps(DiscoveryFollowUpsHost& host) : host(host) {}

    // The Codex thread ids of the current Codex cards, for the scan's archive check.
    std::set<std::string> codexCatalogueThreadIds() const;
    // Removes the Codex cards of threads the catalogue marks archived, remembering each.
    void withdrawCodexCardsArchivedInCatalogue(const std::map<std::string, TimePoint>& archived);
    bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork);
    CodexArchiveWithdrawals codexArchiveWithdrawals;
    // The discovered process is the Codex desktop app's.
    bool discoveredIsCodexApp(std::int32_t pid, const std::string& sessionId) const;
    // Stamps or withdraws the desktop-app bundle guess from the card's owning process; true when
    // the card changed.
    bool stampCodexAppBundleFromOwningProcess(const std::string& sessionId,
                                              const std::optional<ProcessIdentity>& owningProcess);

private:
    DiscoveryFollowUpsHost& host;
};

} // namespace torvel
