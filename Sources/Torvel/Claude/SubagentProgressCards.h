#pragma once

#include "TorvelCore/Session/PassingCardIds.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

class DoneOrigins;
class StoreCards;
struct ProgressFact;
struct ProgressOriginRecord;
struct TranscriptOriginWindow;

// The subagent progress on the cards: a transcript read's origin window for its own card, and
// child progress records for their parent card, which also feed the parent's done origins.
class SubagentProgressCards {
public:
    SubagentProgressCards(StoreCards& cards, DoneOrigins& doneOrigins) : cards(cards), doneOrigins(doneOrigins) {}

    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId);
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID);
    // The progress views show the live ledger again after every refresh.
    void refreshProgressPresentation();
    void ingestProgress(const std::vector<ProgressFact>& facts, const std::string& parentID);
    // A child session of the parent exists; a child the ledger already holds keeps its outcome.
    void observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                 const std::string& parentID, bool running);

private:
    StoreCards& cards;
    DoneOrigins& doneOrigins;
    // The cards last seen holding a presentation.
    PassingCardIds presentingProgress;
};

} // namespace torvel
