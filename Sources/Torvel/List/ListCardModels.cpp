/*
 * Hands card views their models and follows one list controller and, through it, that controller's
 * store. A model is made on first demand from the placement the controller holds; after each
 * rebuild, follow passes changed placements on and drops the cards that left. Store changes and
 * released holders only raise a flag and queue one call, so a burst of them costs one pass. The
 * holders in models and the ids in heldIds describe the same holdings from both sides and have to
 * change together.
 */
#include "Torvel/List/ListCardModels.h"

#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/AppState.h"

#include <QMetaObject>
#include <QQmlEngine>

#include <utility>

namespace torvel {

namespace {

// Snapshots are compared by presence alone: a card starting or ending its cooling differs, one
// snapshot in place of another does not.
bool samePlacement(const SessionCardPresentation::Placement& a, const SessionCardPresentation::Placement& b) {
    return a.isCompletion == b.isCompletion && a.isPinned == b.isPinned && a.isSealed == b.isSealed &&
           a.isJustDone == b.isJustDone && a.onJustDonePlate == b.onJustDonePlate && a.pinKey == b.pinKey &&
           a.doneMomentToken == b.doneMomentToken && a.coolingSnapshot.has_value() == b.coolingSnapshot.has_value();
}

} // namespace

ListCardModels::ListCardModels(QObject* parent) : QObject(parent) {}

void ListCardModels::setController(SessionListController* controller) {
    if (controllerValue == controller) return;
    for (const QMetaObject::Connection& connection : controllerConnections) QObject::disconnect(connection);
    controllerConnections.clear();
    controllerValue = controller;
    if (controller) {
        controllerConnections.push_back(
            connect(controller, &SessionListController::rebuilt, this, &ListCardModels::follow));
        controllerConnections.push_back(
            connect(controller, &SessionListController::storeChanged, this, &ListCardModels::followStore));
    }
    // Both also run for a null controller: followStore then leaves no store connection, and follow
    // finds no placement for any card and empties models.
    followStore();
    follow();
    Q_EMIT controllerChanged();
}

void ListCardModels::followStore() {
    for (const QMetaObject::Connection& connection : storeConnections) QObject::disconnect(connection);
    storeConnections.clear();
    AppState* store = controllerValue ? controllerValue->store() : nullptr;
    if (!store) return;
    storeConnections.push_back(connect(store, &AppState::sessionsChanged, this, [this] { storeChanged(false); }));
    // Asks and jump failures carry no card revision: they redraw every card.
    for (auto signal : {&AppState::permissionQueueChanged, &AppState::jumpFailuresChanged}) {
        storeConnections.push_back(connect(store, signal, this, [this] { storeChanged(true); }));
    }
}

void ListCardModels::storeChanged(bool everyCard) {
    // Requests of one turn add up: a change of sessions followed by a change of asks leaves the
    // flag true, and the single pass redraws every card.
    refreshesEveryCard = refreshesEveryCard || everyCard;
    if (refreshQueued) return;
    refreshQueued = true;
    QMetaObject::invokeMethod(this, &ListCardModels::refreshMoved, Qt::QueuedConnection);
}

// Only the cards whose session moved since their model last drew it are drawn again.
void ListCardModels::refreshMoved() {
    // Cleared before the work, so a change raised while the models refresh queues another pass
    // instead of being lost.
    refreshQueued = false;
    const bool everyCard = std::exchange(refreshesEveryCard, false);
    AppState* store = controllerValue ? controllerValue->store() : nullptr;
    if (!store) return;
    for (auto& [id, entry] : models) {
        if (!entry.model) continue;
        const std::uint64_t revision = store->cardRevision(id);
        // The revision is kept per entry: a card at 7 whose entry holds 7 is skipped, at 8 it is
        // redrawn and the entry takes 8.
        if (!everyCard && revision == entry.revision) continue;
        entry.revision = revision;
        entry.model->storeChanged();
    }
}

SessionCardModel* ListCardModels::model(const QString& sessionId) {
    if (!controllerValue || !controllerValue->store()) return nullptr;
    const std::string id = sessionId.toStdString();
    // An entry whose model was destroyed elsewhere has a null pointer; it falls through and is
    // replaced by a new one.
    if (auto found = models.find(id); found != models.end() && found->second.model) {
        return found->second.model.data();
    }
    const std::optional<SessionCardPresentation::Placement> placement = controllerValue->cardPlacement(id);
    if (!placement) return nullptr;
    auto* made = new SessionCardModel(*controllerValue->store(), id, *placement, this,
                                      SessionCardModel::Following::owner);
    made->jumpPresenter = JumpPresenter::app();
    // Without this the QML engine could take a model returned from an invokable as its own and
    // collect it while models still lists it.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    // The entry starts as not held, so a model asked for through model alone is not swept; the
    // current revision marks it as drawn.
    models[id] = {made, *placement, {}, false, controllerValue->store()->cardRevision(id)};
    return made;
}

// A holder holds one card at a time: asking for another id releases the first, asking for the same
// id again changes nothing.
SessionCardModel* ListCardModels::modelFor(const QString& sessionId, QObject* holder) {
    SessionCardModel* found = model(sessionId);
    if (!found || !holder) return found;
    const std::string id = sessionId.toStdString();
    if (auto held = heldIds.find(holder); held != heldIds.end()) {
        if (held->second == id) return found;
        release(holder);
    } else {
        // When destroyed fires, the holder's derived parts are gone; release uses the pointer as a
        // map key and does not look into it.
        connect(holder, &QObject::destroyed, this, [this, holder] { release(holder); });
    }
    heldIds[holder] = id;
    // The entry is sure to exist: model has just found or made it, and release queues its sweep
    // for later instead of erasing here.
    Entry& entry = models.at(id);
    entry.holders.insert(holder);
    entry.held = true;
    return found;
}

void ListCardModels::release(QObject* holder) {
    const auto held = heldIds.find(holder);
    if (held == heldIds.end()) return;
    if (auto entry = models.find(held->second); entry != models.end()) entry->second.holders.erase(holder);
    heldIds.erase(held);
    if (sweepQueued) return;
    // Queued, so a view that takes the card up later in this turn is in holders before sweep
    // looks.
    sweepQueued = true;
    QMetaObject::invokeMethod(this, &ListCardModels::sweep, Qt::QueuedConnection);
}

void ListCardModels::sweep() {
    sweepQueued = false;
    for (auto entry = models.begin(); entry != models.end();) {
        if (!entry->second.held || !entry->second.holders.empty()) {
            ++entry;
            continue;
        }
        if (entry->second.model) entry->second.model->deleteLater();
        entry = models.erase(entry);
    }
}

void ListCardModels::follow() {
    for (auto entry = models.begin(); entry != models.end();) {
        const std::optional<SessionCardPresentation::Placement> placement =
            controllerValue ? controllerValue->cardPlacement(entry->first) : std::nullopt;
        SessionCardModel* model = entry->second.model.data();
        if (!model || !placement) {
            // The row's delegate may still be on its way out: the model goes once it has.
            if (model) model->deleteLater();
            // The holders' ids go with the entry. If the card comes back, a holder that asks again
            // is then entered anew and not mistaken for one that still holds it.
            for (QObject* holder : entry->second.holders) heldIds.erase(holder);
            entry = models.erase(entry);
            continue;
        }
        if (!samePlacement(entry->second.placement, *placement)) {
            entry->second.placement = *placement;
            model->setPlacement(*placement);
        }
        ++entry;
    }
}

} // namespace torvel
