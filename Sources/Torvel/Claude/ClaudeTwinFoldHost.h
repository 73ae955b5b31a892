#pragma once

#include "Torvel/Claude/ClaudeChildFoldPass.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class CarriedMarks;
class ClaudeAgentListCensus;
class StoreCards;
class TranscriptTailer;

// What folding twin Claude cards needs of the store: the cards, the agent list's census and what
// it carries, the child folds that keep a card, and where a withdrawn twin's marks and the
// survivor's transcript go.
class ClaudeTwinFoldHost {
public:
    virtual ~ClaudeTwinFoldHost() = default;

    virtual StoreCards& cards() = 0;
    virtual CarriedMarks& carriedMarks() = 0;
    virtual TranscriptTailer& transcriptTailer() = 0;
    virtual const ClaudeAgentListCensus& claudeAgentListCensus() const = 0;
    // The cards that carry the listed session's identity, ascending.
    virtual std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionId) const = 0;
    virtual std::vector<HerdrWitnessAgent> claudeAgentListRoster() const = 0;
    // The cards of the headless runs' rows, by row.
    virtual const std::map<std::string, std::string>& claudeCensusHeadlessParents() const = 0;
    // Child cards whose parent session is gone, and the children folded into parents, by child key.
    virtual const std::map<std::string, std::string>& claudeOrphanChildTasks() const = 0;
    virtual const std::map<std::string, ClaudeChildFoldPass::Fold>& claudeFoldedChildren() const = 0;
    virtual bool holdsPromptDrafts(const std::string& sessionId) const = 0;
};

} // namespace torvel
