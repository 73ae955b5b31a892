#include "Torvel/Store/AppState.h"

namespace torvel {

// The children's progress ledger on the parent card is not kept yet: a window changes no ledger,
// and records reach only the parent's done frontier.
void AppState::ingestProgressWindow(const TranscriptOriginWindow&, const std::string&) {}

void AppState::ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) {
    ingestDoneProgressRecords(records, parentID);
}

} // namespace torvel
