#pragma once

#include "Torvel/Menus/ContextMenuView.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

class SessionListController;

// The context menu view laid over a group header or a folded strip: its menu is the one the list
// builds for the group when it opens, so it always shows the group as last drawn.
// The base is named in full so that the QML tools find its type.
class GroupHeaderMenuView : public torvel::ContextMenuView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY controllerChanged)
    Q_PROPERTY(QString label MEMBER label NOTIFY labelChanged)

public:
    explicit GroupHeaderMenuView(QQuickItem* parent = nullptr) : ContextMenuView(parent) {}

    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);

    // Empty for the plate, the lane and a group the list no longer draws.
    std::vector<MenuItem> makeMenu() override;
    // An open header menu holds the island open as a card's does.
    void onTracking(bool isOpen) override;

Q_SIGNALS:
    void controllerChanged();
    void labelChanged();

private:
    QPointer<SessionListController> controller;
    QString label;
};

} // namespace torvel
