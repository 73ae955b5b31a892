/*
 * Lists for the views, in id order, the cards that have a standing jump failure.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Records/Records.h"

namespace torvel {

QStringList AppState::jumpFailureSessionIdsForViews() const {
    QStringList ids;
    for (const auto& entry : records().jumpFailures()) ids.append(QString::fromStdString(entry.first));
    return ids;
}

} // namespace torvel
