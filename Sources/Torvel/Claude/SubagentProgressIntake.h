#pragma once

#include "Torvel/Claude/CodexSubagentActivity.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/TranscriptOriginWindow.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"

#include <optional>
#include <string>
#include <vector>

// How each kind of evidence about child agents changes the progress ledger of their parent's
// card. Each rule works on the parent's snapshot, gives it a ledger first when it has none, and
// says whether the ledger changed.
namespace torvel::SubagentProgressIntake {

bool ingestProgress(SessionSnapshot& parent, const std::vector<ProgressFact>& facts);
// Human batches begun and facts applied, in record order.
bool ingestProgressRecords(SessionSnapshot& parent, const std::vector<ProgressOriginRecord>& records);
// A child session of the parent exists; an entry already held keeps its outcome.
bool observeProgressPresence(SessionSnapshot& parent, const std::string& childID,
                             const std::optional<std::string>& typeLabel, bool running);
bool ingestProgressWindow(SessionSnapshot& parent, const TranscriptOriginWindow& window);
// Folds one Codex child step into the ledger.
void applyParentProgress(const CodexSubagentActivity& activity, SubagentProgress& progress,
                         const SessionSnapshot& parent, const std::string& stream, std::uint64_t baseOffset);

} // namespace torvel::SubagentProgressIntake
