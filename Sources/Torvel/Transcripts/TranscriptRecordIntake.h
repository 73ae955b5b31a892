#pragma once

#include "Torvel/Transcripts/TranscriptRecordIntakeHost.h"

#include <optional>
#include <string>
#include <vector>

// Hands a transcript read's done-origin window and child-agent progress records to the cards
// that keep the done frontier and the progress ledger, and tells what their changes ask of the
// rest of the read: the ledgers are saved with the cards, and most changes show on the panel.
namespace torvel::TranscriptRecordIntake {

using Ledgers = TranscriptRecordIntakeHost::Ledgers;

struct Marks {
    bool save = false;
    bool refresh = false;
    bool operator==(const Marks&) const = default;
};

// A changed ledger is saved and shown; a changed frontier is saved, and shown unless the
// presentation derived from it stays the same.
Marks marksForChange(const Ledgers& before, const Ledgers& after);

// The read's window goes to the read's own card; each group of progress records goes to the
// parent it names, by card id or by the provider's session id, and is dropped when neither
// finds a card. Gives the marks of the parents' changes.
Marks ingest(const std::optional<TranscriptOriginWindow>& window, const std::vector<ProgressOriginRecord>& records,
             const std::string& sessionId, TranscriptRecordIntakeHost& host);

} // namespace torvel::TranscriptRecordIntake
