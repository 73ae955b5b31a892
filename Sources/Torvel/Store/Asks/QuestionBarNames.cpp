#include "Torvel/Store/AppState.h"

namespace torvel {

// The name the approval and question cards show for the session: its card title with its
// remembered herdr pane name; none without a card, or when the title is only the folder's name.
std::optional<std::string> AppStateQuestionBarName::questionBarName(const std::string& forSession) const {
    const auto session = store().sessionStore.find(forSession);
    if (session == store().sessionStore.end()) return std::nullopt;
    const auto paneName = paneNames.find(forSession);
    const SessionSnapshot::ResolvedCardTitle title = session->second.resolvedCardTitle(
        paneName == paneNames.end() ? std::nullopt : std::optional<std::string_view>(paneName->second));
    // The folder's own name says nothing the card's folder line does not.
    if (title.rung == SessionSnapshot::SessionTitleRung::cwdLeaf) return std::nullopt;
    return title.title;
}

void AppStateQuestionBarName::setSessionPaneNames(std::map<std::string, std::string> names) {
    if (names == paneNames) return;
    AppState::ObservationBatch batch(store());
    paneNames = std::move(names);
    store().touch(AppState::touchedSessions);
}

} // namespace torvel
