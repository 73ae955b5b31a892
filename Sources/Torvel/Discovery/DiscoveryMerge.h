#pragma once

#include "Torvel/Discovery/DiscoveryMergeHost.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Session/ChatMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Merges one scan's finds into the store's cards: a find updates the card under its id, or the
// one card of its agent and folder that stands for the same session, or is refused when that card
// is another session's; otherwise it becomes a card of its own.
class DiscoveryMerge {
public:
    explicit DiscoveryMerge(DiscoveryMergeHost& host) : host(host) {}

    void integrateDiscovered(const std::vector<DiscoveredSession>& records);

    std::optional<ProcessIdentity> recordedProcessIdentity(const std::string& of) const;
    bool backfillSessionMessages(const std::string& sessionId, const DiscoveredSession& from);

    // A local Codex terminal card never adopts; the Codex desktop app's process goes only to a
    // card that is plainly the app's.
    static bool mayAdoptDiscoveredProcess(const SessionSnapshot& on, const std::string& key,
                                          bool discoveredProcessIsCodexApp);
    static bool mayFoldDiscoveredIntoNativeAppCard(const std::string& existingSource,
                                                   const std::optional<std::string>& existingProviderSessionId,
                                                   const std::string& discoveredSessionId);
    static std::optional<std::string> codexParentThread(const DiscoveredSession& of);
    // The list the card should hold now, or none to keep its own.
    static std::optional<std::vector<ChatMessage>> reconcileRecentMessages(const std::vector<ChatMessage>& live,
                                                                          const std::vector<ChatMessage>& read);

private:
    // `arrivedId`: the id the agent itself gave, which its title is looked up by.
    bool updateCard(const std::string& key, const DiscoveredSession& record, const std::string& arrivedId,
                    bool fillsEntryFacts);
    std::optional<std::string> cardForSameSession(const DiscoveredSession& record) const;
    bool folderMatches(const SessionSnapshot& card, const DiscoveredSession& record) const;
    bool adoptProcess(const std::string& key, const DiscoveredSession& record);
    bool applyWalkedEnvironment(SessionSnapshot& card, const std::optional<ProcessIdentity>& owner,
                                const DiscoveredSession& record) const;
    void mint(const DiscoveredSession& record);

    DiscoveryMergeHost& host;
};

} // namespace torvel
