#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

class DoneOrigins;
class Reminders;
class StoreCards;
class SubagentProgressCards;

// What the Codex subagents need of the store: the cards, where a parent's rollout records land,
// and what a withdrawn subagent card hands its parent.
class CodexSubagentsHost {
public:
    virtual ~CodexSubagentsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual SubagentProgressCards& subagentProgressCards() = 0;
    virtual DoneOrigins& doneOrigins() = 0;
    virtual Reminders& reminders() = 0;
    virtual std::optional<std::string> findSessionId(const std::string& providerSessionId) = 0;
    virtual bool showsCodexAppAsk(const std::string& sessionId) const = 0;
    virtual bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::optional<std::string>& to,
                                               const std::optional<std::string>& agentId) = 0;
    virtual void transferUnseenFailure(const std::string& from, const std::string& to) = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
    virtual void scheduleSave() = 0;
};

} // namespace torvel
