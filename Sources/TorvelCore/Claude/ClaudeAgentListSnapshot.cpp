/*
 * Works on a copy, so the snapshot it is called on keeps its activities.
 */
#include "TorvelCore/Claude/ClaudeAgentListSnapshot.h"

namespace torvel::ClaudeAgentList {

Snapshot Snapshot::restingDormantJobs(const JobStateLookup& lookup) const {
    Snapshot rested = *this;
    for (Record& record : rested.records) {
        // The id is tested here because the call below dereferences it, and && skips that call for
        // other records.
        const bool candidate = record.kind == "background" && record.activity == Activity::waiting &&
                               !record.processWaiting && record.backgroundID;
        if (candidate && isDormant(record, lookup(*record.backgroundID))) record.activity = Activity::idle;
    }
    return rested;
}

} // namespace torvel::ClaudeAgentList
