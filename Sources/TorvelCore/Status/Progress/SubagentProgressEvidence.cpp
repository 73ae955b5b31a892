/*
 * Passes an origin record's fact on unchanged when its parent id, child key, work and stamp texts
 * all hold something, and yields nothing as soon as one is empty.
 */
#include "TorvelCore/Status/Progress/SubagentProgressEvidence.h"

namespace torvel::SubagentProgressEvidence {

std::optional<ProgressFact> normalize(const ProgressOriginRecord& record) {
    if (!record.fact) return std::nullopt;
    const ProgressFact& fact = *record.fact;
    for (const std::string* text : {&record.parentID, &fact.key.provider, &fact.key.child, &fact.key.birth, &fact.work,
                                    &fact.stamp.domain, &fact.stamp.id}) {
        if (text->empty()) return std::nullopt;
    }
    return fact;
}

} // namespace torvel::SubagentProgressEvidence
