#include "Torvel/Store/Asks/QuestionBarNames.h"

#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

namespace torvel {

// The name the approval and question cards show for the session: its card title with its
// remembered herdr pane name; none without a card, or when the title is only the folder's name.
std::optional<std::string> QuestionBarNames::questionBarName(const std::string& forSession) const {
    const SessionSnapshot* session = cards.card(forSession);
    if (!session) return std::nullopt;
    const auto paneName = paneNames.find(forSession);
    const SessionSnapshot::ResolvedCardTitle title = session->resolvedCardTitle(
        paneName == paneNames.end() ? std::nullopt : std::optional<std::string_view>(paneName->second));
    // The folder's own name says nothing the card's folder line does not.
    if (title.rung == SessionSnapshot::SessionTitleRung::cwdLeaf) return std::nullopt;
    return title.title;
}

// The cards' titles read the names, so every card is marked changed.
void QuestionBarNames::setSessionPaneNames(std::map<std::string, std::string> names) {
    if (names == paneNames) return;
    StoreOperation operation(cards);
    paneNames = std::move(names);
    cards.touchSessions();
}

} // namespace torvel
