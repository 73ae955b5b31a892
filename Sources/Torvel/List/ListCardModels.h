#pragma once

#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/List/SessionListController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <string>

namespace torvel {

// The session card models of one list, one per shown session, so a card keeps its model (hover,
// opened details) while it moves between the plate, its group and the just-done block. Each
// rebuild gives every model its new placement and lets the models of cards that left go.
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
    std::size_t count() const { return models.size(); }

Q_SIGNALS:
    void controllerChanged();

private:
    void follow();

    QPointer<SessionListController> controllerValue;
    QMetaObject::Connection rebuilt;
    struct Entry {
        QPointer<SessionCardModel> model;
        SessionCardPresentation::Placement placement;
    };
    std::map<std::string, Entry> models;
};

} // namespace torvel
