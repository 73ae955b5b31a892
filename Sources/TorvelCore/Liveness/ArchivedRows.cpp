/*
 * Builds the archived list from the session map by collecting a row for each listed card and then
 * sorting. The count applies the same isListed test, so it agrees with the number of rows for the
 * same sessions.
 */
#include "TorvelCore/Liveness/ArchivedRows.h"

#include <algorithm>

namespace torvel::ArchivedRows {

bool isListed(const SessionSnapshot& session) { return session.archived && session.status != AgentActivity::needsInput; }

std::vector<ArchivedRow> rows(const Sessions& sessions, const PaneName& paneName) {
    std::vector<ArchivedRow> out;
    for (const auto& [id, session] : sessions) {
        if (!isListed(session)) continue;
        const std::optional<std::string> pane = paneName ? paneName(id) : std::nullopt;
        // The view points into `pane`, which must stay alive until the title has been resolved.
        const std::optional<std::string_view> paneView = pane ? std::optional<std::string_view>(*pane) : std::nullopt;
        out.push_back({id, session.resolvedCardTitle(paneView).title, session.archivedAt});
    }
    std::stable_sort(out.begin(), out.end(), [](const ArchivedRow& a, const ArchivedRow& b) {
        if (a.archivedAt.has_value() != b.archivedAt.has_value()) return a.archivedAt.has_value();
        // Past the first test both rows have a date or neither has, so checking `a` is enough
        // before reading both.
        if (a.archivedAt && *a.archivedAt != *b.archivedAt) return *a.archivedAt > *b.archivedAt;
        return a.id < b.id;
    });
    return out;
}

int count(const Sessions& sessions) {
    return static_cast<int>(std::count_if(sessions.begin(), sessions.end(),
                                          [](const auto& entry) { return isListed(entry.second); }));
}

} // namespace torvel::ArchivedRows
