/*
 * Fetches the menu of the labelled group from the list controller, and reports opening and closing
 * first to the shared header tracking, then to the base class, which emits the signal.
 */
#include "Torvel/Menus/GroupHeaderMenuView.h"

#include "Torvel/List/SessionListController.h"
#include "Torvel/Menus/HeaderMenuTracking.h"

namespace torvel {

QObject* GroupHeaderMenuView::controllerObject() const { return controller.data(); }

void GroupHeaderMenuView::setControllerObject(QObject* next) {
    // An object of another type casts to null and clears the controller, after which makeMenu
    // returns no items and nothing opens.
    SessionListController* list = qobject_cast<SessionListController*>(next);
    if (list == controller) return;
    controller = list;
    Q_EMIT controllerChanged();
}

std::vector<MenuItem> GroupHeaderMenuView::makeMenu() {
    if (!controller) return {};
    return controller->headerMenu(label.toStdString());
}

void GroupHeaderMenuView::onTracking(bool isOpen) {
    HeaderMenuTracking::shared().tracking(label.toStdString(), isOpen);
    ContextMenuView::onTracking(isOpen);
}

} // namespace torvel
