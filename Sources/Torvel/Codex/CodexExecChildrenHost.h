#pragma once

#include "Torvel/Claude/ClaudePrintChildVerdict.h"
#include "TorvelCore/Claude/ClaudeChildLinkProcessFacts.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>

namespace torvel {

// What the `codex exec` child fold needs of the store (main thread).
class CodexExecChildrenHost {
public:
    virtual ~CodexExecChildrenHost() = default;
    virtual const ClaudeChildLink::ProcessFacts& processFacts() const = 0;
    // The card under that key; not to be held across a call that may change the cards.
    virtual const SessionSnapshot* card(const std::string& key) const = 0;
    virtual std::optional<std::string> findSessionId(const std::string& providerSessionId) = 0;
    virtual bool isOrphanChildTask(const std::string& key) const = 0;
    virtual bool childCardIsAsking(const std::string& key) const = 0;
    // The one Claude card of that session and process, none for none or several.
    virtual std::optional<std::string> claudeParentCard(const std::string& sessionID,
                                                        const ClaudeChildLink::ProcessGeneration& process) const = 0;
    virtual void markOrphanChildTask(const std::string& key, const std::optional<std::string>& parentSessionID) = 0;
    virtual void foldChildCard(const std::string& childKey, const std::string& parentKey,
                               const std::string& agentType) = 0;
    virtual bool rolloutIsInternal(const std::string& path) = 0;
};

} // namespace torvel
