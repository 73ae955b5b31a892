#include "Torvel/Card/Views/SessionCardMenuView.h"

namespace torvel {

void SessionCardMenuView::setSource(SessionCardMenuSource* source) {
    if (source == menuSource) return;
    menuSource = source;
    Q_EMIT sourceChanged();
}

std::vector<MenuItem> SessionCardMenuView::makeMenu() {
    if (!menuSource) return {};
    return menuSource->host().makeMenu();
}

void SessionCardMenuView::onTracking(bool isOpen) {
    if (menuSource && menuSource->host().onTracking) menuSource->host().onTracking(isOpen);
    ContextMenuView::onTracking(isOpen);
}

} // namespace torvel
