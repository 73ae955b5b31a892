/*
 * Passes done-origin and progress records to the cards they belong to and works out whether to
 * save or refresh. The window goes to the read's own card first; then each parent's ledgers are
 * compared before and after its group of records. Changes made by the window are not in the marks,
 * as the comparison spans the groups alone.
 */
#include "Torvel/Transcripts/TranscriptRecordIntake.h"

#include <map>

namespace torvel::TranscriptRecordIntake {

namespace {

constexpr const char* transcriptSource = "transcript";

// A card id wins over a provider's session id, and a card found by the latter counts only if it
// has ledgers.
std::optional<std::string> parentCard(const std::string& named, TranscriptRecordIntakeHost& host) {
    if (host.ledgers(named)) return named;
    const std::optional<std::string> found = host.findSessionId(named);
    if (found && host.ledgers(*found)) return found;
    return std::nullopt;
}

} // namespace

Marks marksForChange(const Ledgers& before, const Ledgers& after) {
    const bool sameForDerive = DoneActivityFrontier::sameForDerive(before.frontier, after.frontier);
    if (before.progress != after.progress) return {true, true};
    if (before.frontier != after.frontier) return {true, !sameForDerive};
    return {false, !sameForDerive};
}

Marks ingest(const std::optional<TranscriptOriginWindow>& window, const std::vector<ProgressOriginRecord>& records,
             const std::string& sessionId, TranscriptRecordIntakeHost& host) {
    if (window) {
        host.ingestProgressWindow(*window, sessionId);
        host.ingestDoneOrigins(window->records, sessionId, window->epoch, window->end, transcriptSource);
    }

    std::map<std::string, std::vector<ProgressOriginRecord>> groups;
    for (const ProgressOriginRecord& record : records) groups[record.parentID].push_back(record);

    Marks marks;
    for (const auto& [named, group] : groups) {
        // Two names may lead to one card; the second group then starts from the ledgers the first
        // one left.
        const std::optional<std::string> parent = parentCard(named, host);
        if (!parent) continue;
        const Ledgers before = host.ledgers(*parent).value_or(Ledgers{});
        host.ingestProgressRecords(group, *parent);
        const Ledgers after = host.ledgers(*parent).value_or(Ledgers{});
        const Marks change = marksForChange(before, after);
        marks.save = marks.save || change.save;
        marks.refresh = marks.refresh || change.refresh;
    }
    return marks;
}

} // namespace torvel::TranscriptRecordIntake
