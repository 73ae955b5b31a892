/*
 * Gives a session's card title, or nothing when that title came from the `cwdLeaf` rung and the
 * session's folder is absent or empty.
 */
#include "TorvelCore/Session/SessionDisplayName.h"

namespace torvel::SessionDisplayName {

std::optional<std::string> resolved(const SessionSnapshot& session, std::optional<std::string_view> herdrPaneName) {
    SessionSnapshot::ResolvedCardTitle title = session.resolvedCardTitle(herdrPaneName);
    if (title.rung == SessionSnapshot::SessionTitleRung::cwdLeaf && (!session.cwd || session.cwd->empty())) {
        return std::nullopt;
    }
    return std::move(title.title);
}

} // namespace torvel::SessionDisplayName
