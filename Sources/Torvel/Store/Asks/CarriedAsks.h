#pragma once

#include "Torvel/Codex/CodexAppAsk.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class CarriedAsksHost;

// The asks a card holds, and what follows a child card into the parent that absorbs it.
class CarriedAsks {
public:
    explicit CarriedAsks(CarriedAsksHost& host) : host(host) {}

    // The open asks of Codex desktop-app rollouts per card, oldest first; no empty list is kept.
    std::map<std::string, std::vector<CodexAppAsk>> codexAppAsks;

    bool holdsHeldAsks(const std::string& sessionId) const;
    bool showsCodexAppAsk(const std::string& sessionId) const;
    bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::optional<std::string>& to,
                                       const std::optional<std::string>& agentId);
    void transferUnseenFailure(const std::string& from, const std::string& to);
    void acknowledgeFailureBeforeHiding(const std::string& sessionId);

private:
    CarriedAsksHost& host;
};

} // namespace torvel
