#pragma once

#include "Torvel/Codex/CodexAppAsk.h"
#include "Torvel/Store/StoreTopic.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The store's carried asks (Store/Asks/AppState+CarriedAsks.cpp): the asks a card holds, and
// what follows a child card into the parent that absorbs it.
class AppStateCarriedAsks : public StoreTopic<AppStateCarriedAsks> {
public:
    // The open asks of Codex desktop-app rollouts per card, oldest first; no empty list is kept.
    std::map<std::string, std::vector<CodexAppAsk>> codexAppAsks;

    bool holdsHeldAsks(const std::string& sessionId) const;
    bool showsCodexAppAsk(const std::string& sessionId) const;
    bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::optional<std::string>& to,
                                       const std::optional<std::string>& agentId);
    void transferUnseenFailure(const std::string& from, const std::string& to);
    void acknowledgeFailureBeforeHiding(const std::string& sessionId);
};

} // namespace torvel
