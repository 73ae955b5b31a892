/*
 * Passes the list's arriving card ids and move token to the views as Qt types, keeping the order
 * of the ids.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Lists/ListReports.h"

namespace torvel {

QStringList AppState::needsYouArrivingIdsForViews() const {
    QStringList ids;
    for (const std::string& id : listReports().needsYouArrivingIds()) ids << QString::fromStdString(id);
    return ids;
}

qint64 AppState::needsYouMoveTokenForViews() const { return listReports().needsYouMoveToken(); }

} // namespace torvel
