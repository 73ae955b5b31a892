/*
 * Reaches the card's current menu view through a pointer kept as a plain QObject and cast back on
 * use; null opens no menu.
 */
#include "Torvel/Card/Views/SessionCardMenuOpener.h"

#include "Torvel/Card/Views/SessionCardMenuView.h"

namespace torvel {

SessionCardMenuView* SessionCardMenuOpener::view() const { return qobject_cast<SessionCardMenuView*>(currentView.data()); }

void SessionCardMenuOpener::setView(SessionCardMenuView* view) { currentView = view; }

bool SessionCardMenuOpener::popMenuInPlace(const QString& openingOn) const {
    SessionCardMenuView* shown = view();
    return shown && shown->popMenuInPlace(openingOn);
}

} // namespace torvel
