#include "Torvel/List/ListCardModels.h"

#include "Torvel/Jump/JumpPresenter.h"

#include <QQmlEngine>

namespace torvel {

namespace {

bool samePlacement(const SessionCardPresentation::Placement& a, const SessionCardPresentation::Placement& b) {
    return a.isCompletion == b.isCompletion && a.isPinned == b.isPinned && a.isSealed == b.isSealed &&
           a.isJustDone == b.isJustDone && a.onJustDonePlate == b.onJustDonePlate && a.pinKey == b.pinKey;
}

} // namespace

ListCardModels::ListCardModels(QObject* parent) : QObject(parent) {}

void ListCardModels::setController(SessionListController* controller) {
    if (controllerValue == controller) return;
    QObject::disconnect(rebuilt);
    controllerValue = controller;
    if (controller) rebuilt = connect(controller, &SessionListController::rebuilt, this, &ListCardModels::follow);
    follow();
    Q_EMIT controllerChanged();
}

SessionCardModel* ListCardModels::model(const QString& sessionId) {
    if (!controllerValue || !controllerValue->store()) return nullptr;
    const std::string id = sessionId.toStdString();
    if (auto found = models.find(id); found != models.end() && found->second.model) {
        return found->second.model.data();
    }
    const std::optional<SessionCardPresentation::Placement> placement = controllerValue->cardPlacement(id);
    if (!placement) return nullptr;
    auto* made = new SessionCardModel(*controllerValue->store(), id, *placement, this);
    made->jumpPresenter = JumpPresenter::app();
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    models[id] = {made, *placement};
    return made;
}

void ListCardModels::follow() {
    for (auto entry = models.begin(); entry != models.end();) {
        const std::optional<SessionCardPresentation::Placement> placement =
            controllerValue ? controllerValue->cardPlacement(entry->first) : std::nullopt;
        SessionCardModel* model = entry->second.model.data();
        if (!model || !placement) {
            // The row's delegate may still be on its way out: the model goes once it has.
            if (model) model->deleteLater();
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
