#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Cards/Placement.h"

namespace torvel {

// The views' forms of the cards' components.

void AppState::parkSession(const QString& sessionId) { placement().parkSession(sessionId.toStdString()); }

void AppState::unparkSession(const QString& sessionId) { placement().unparkSession(sessionId.toStdString()); }

bool AppState::answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex) {
    using Decision = CardActions::CardApprovalDecision;
    if (drawnQueueIndex < 0) return false;
    std::optional<Decision> chosen;
    if (decision == QStringLiteral("allowOnce")) chosen = Decision::allowOnce;
    if (decision == QStringLiteral("always")) chosen = Decision::always;
    if (decision == QStringLiteral("deny")) chosen = Decision::deny;
    if (!chosen) return false;
    return cardActions().answerCardApproval(*chosen, promptId.toStdString(), static_cast<std::size_t>(drawnQueueIndex));
}

} // namespace torvel
