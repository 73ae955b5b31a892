#pragma once

#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/List/SessionListController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The session card models of one list, one per drawn card, so a card keeps its model (hover,
// opened details) while it moves between the plate, its group and the just-done block. Each
// rebuild gives every model its new placement and lets the models of cards that left go. The
// models follow the store through this one object, once per event-loop turn: a change of the
// store's cards refreshes the models whose card's revision moved, a change of its asks or jump
// failures every model.
class ListCardModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(torvel::SessionListController* controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    explicit ListCardModels(QObject* parent = nullptr);

    SessionListController* controller() const { return controllerValue; }
    void setController(SessionListController* controller);

    // The model of a card the list shows; null for one it does not.
    Q_INVOKABLE torvel::SessionCardModel* model(const QString& sessionId);
    // The model a card view draws, held for as long as `holder` lives: a model that no view
    // holds any more (its row went, or it stands as a placeholder far from the visible part)
    // goes at the end of the turn, unless another view took it up in that turn.
    Q_INVOKABLE torvel::SessionCardModel* modelFor(const QString& sessionId, QObject* holder);
    std::size_t count() const { return models.size(); }

Q_SIGNALS:
    void controllerChanged();

private:
    void follow();
    void followStore();
    void storeChanged(bool everyCard);
    void refreshMoved();
    void release(QObject* holder);
    void sweep();

    QPointer<SessionListController> controllerValue;
    std::vector<QMetaObject::Connection> controllerConnections;
    std::vector<QMetaObject::Connection> storeConnections;
    struct Entry {
        QPointer<SessionCardModel> model;
        SessionCardPresentation::Placement placement;
        std::set<QObject*> holders;
        // Held by a view at least once, so it goes once no view holds it.
        bool held = false;
        // The card's revision the model last drew.
        std::uint64_t revision = 0;
    };
    std::map<std::string, Entry> models;
    std::map<QObject*, std::string> heldIds;
    bool refreshQueued = false;
    bool refreshesEveryCard = false;
    bool sweepQueued = false;
};

} // namespace torvel
