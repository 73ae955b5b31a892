/*
 * Judges a batch stamp by stamp through a temporary ArchiveUndoOffer, so a batch member and a
 * single archived card are live under the same rule. One live stamp is enough for the batch, and
 * an empty batch has none.
 */
#include "TorvelCore/Liveness/ArchiveUndoBatch.h"

#include "TorvelCore/Liveness/ArchiveUndoOffer.h"

#include <algorithm>

namespace torvel {

std::vector<std::string> ArchiveUndoBatch::liveIds(const std::map<std::string, SessionSnapshot>& sessions) const {
    std::vector<std::string> ids;
    // The stamps are keyed by id, so they come out ascending.
    for (const auto& [id, at] : stamps) {
        if (ArchiveUndoOffer{id, at}.isLive(sessions)) ids.push_back(id);
    }
    return ids;
}

bool ArchiveUndoBatch::hasLiveMember(const std::map<std::string, SessionSnapshot>& sessions) const {
    return std::any_of(stamps.begin(), stamps.end(),
                       [&](const auto& stamp) { return ArchiveUndoOffer{stamp.first, stamp.second}.isLive(sessions); });
}

} // namespace torvel
