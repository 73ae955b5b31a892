/*
 * Joins a menu view to its card: the menu comes from the catcher's host, which hears of tracking
 * before the base class does.
 */
#include "Torvel/Card/Views/SessionCardMenuView.h"

#include "Torvel/Card/Views/SessionCardMenuOpener.h"

namespace torvel {

void SessionCardMenuView::setCatcher(SessionCardMenuCatcher* catcher) {
    // Comes before the equality test, so setting the same catcher again still points the opener
    // here.
    if (catcher && catcher->opener()) catcher->opener()->setView(this);
    if (catcher == menuCatcher) return;
    menuCatcher = catcher;
    Q_EMIT catcherChanged();
}

std::vector<MenuItem> SessionCardMenuView::makeMenu() {
    if (!menuCatcher) return {};
    return menuCatcher->host().makeMenu();
}

void SessionCardMenuView::onTracking(bool isOpen) {
    if (menuCatcher && menuCatcher->host().onTracking) menuCatcher->host().onTracking(isOpen);
    ContextMenuView::onTracking(isOpen);
}

} // namespace torvel
