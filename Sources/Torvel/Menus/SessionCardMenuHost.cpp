#include "Torvel/Menus/SessionCardMenuHost.h"

#include "Torvel/Menus/SessionCardMenuBuilder.h"

namespace torvel {

std::vector<MenuItem> SessionCardMenuHost::makeMenu(const TextLookup& string) const {
    SessionCardMenuModel resolved = model;
    if (resolveMoveDestinations) resolved.moveDestinations = resolveMoveDestinations();
    if (resolveMovedHome) resolved.movedHome = resolveMovedHome();
    if (resolved.movedHome && resolveBackToGroupTitle) resolved.backToGroupTitle = resolveBackToGroupTitle();
    if (resolveReminderMenu) resolved.reminder = resolveReminderMenu();
    return SessionCardMenuBuilder::build(resolved, string, actions);
}

} // namespace torvel
