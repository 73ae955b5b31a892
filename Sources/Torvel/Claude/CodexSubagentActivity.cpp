/*
 * Turns a done-origin record into one step of a child thread, copying its ids, time and revision.
 */
#include "Torvel/Claude/CodexSubagentActivity.h"

namespace torvel {

std::optional<CodexSubagentActivity> CodexSubagentActivity::of(const DoneOriginRecord& record) {
    if (!record.childID || !record.occurredAt || !record.childKind) return std::nullopt;
    std::string kind;
    switch (*record.childKind) {
    case ProgressFactKind::started: kind = "started"; break;
    // A resumption goes by the name "interacted"; the other two kinds keep their own names.
    case ProgressFactKind::resumed: kind = "interacted"; break;
    case ProgressFactKind::completed: kind = "completed"; break;
    default: return std::nullopt;
    }
    return CodexSubagentActivity{*record.childID, kind, *record.occurredAt, record.eventID, record.work, record.revision};
}

} // namespace torvel
