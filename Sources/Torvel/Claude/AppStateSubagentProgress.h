#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Session/PassingCardIds.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

struct ProgressFact;
struct ProgressOriginRecord;
struct TranscriptOriginWindow;

// The store's subagent progress intake (Claude/AppState+SubagentProgress.cpp): a transcript
// read's origin window for its own card, and child progress records for their parent card.
class AppStateSubagentProgress : public StoreTopic<AppStateSubagentProgress> {
public:
    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId);
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID);
    // The progress views show the live ledger again after every refresh.
    void refreshProgressPresentation();
    void ingestProgress(const std::vector<ProgressFact>& facts, const std::string& parentID);
    // A child session of the parent exists; a child the ledger already holds keeps its outcome.
    void observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                 const std::string& parentID, bool running);

private:
    // The cards last seen holding a presentation.
    PassingCardIds presentingProgress;
};

} // namespace torvel
