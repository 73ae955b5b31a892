#pragma once

#include "TorvelCore/Process/ProcessIdentity.h"

#include <optional>

namespace torvel {

// The Claude process whose accessibility tree this app switched on, kept beyond the app's run so
// that a later run can give back a tree left on by a crash. The process carries its start time, so
// a later process that reuses the pid is never taken for it.
class ClaudeWindowOwnershipMemo {
public:
    virtual ~ClaudeWindowOwnershipMemo() = default;
    virtual std::optional<ProcessIdentity> owned() const = 0;
    virtual void setOwned(std::optional<ProcessIdentity> process) = 0;

    // Forgets the process when the memo names it, by pid and start time alike.
    void release(const ProcessIdentity& process) {
        if (owned() == process) setOwned(std::nullopt);
    }
};

// Held in memory, for a probe that runs without the app.
class InMemoryClaudeWindowOwnershipMemo final : public ClaudeWindowOwnershipMemo {
public:
    explicit InMemoryClaudeWindowOwnershipMemo(std::optional<ProcessIdentity> owned = std::nullopt) : process(owned) {}
    std::optional<ProcessIdentity> owned() const override { return process; }
    void setOwned(std::optional<ProcessIdentity> owned) override { process = owned; }

private:
    std::optional<ProcessIdentity> process;
};

} // namespace torvel
