/*
 * Completes a copy of the card's last model through whichever resolvers are set, then hands it to
 * the builder with the shared creature registry and thumbnail pictures.
 */
#include "Torvel/Menus/SessionCardMenuHost.h"

#include "Torvel/Creatures/SpeciesThumbnails.h"
#include "Torvel/Menus/SessionCardMenuBuilder.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"

namespace torvel {

std::vector<MenuItem> SessionCardMenuHost::makeMenu(const TextLookup& string) const {
    SessionCardMenuModel resolved = model;
    if (resolveMoveDestinations) resolved.moveDestinations = resolveMoveDestinations();
    if (resolveMovedHome) resolved.movedHome = resolveMovedHome();
    // Must follow the movedHome step, since the title is resolved only for a moved card. The
    // resolver's answer replaces the model's title even when it is empty.
    if (resolved.movedHome && resolveBackToGroupTitle) resolved.backToGroupTitle = resolveBackToGroupTitle();
    if (resolveReminderMenu) resolved.reminder = resolveReminderMenu();
    SessionCardMenuBuilder::Mascots mascots{
        .cast = &CreatureCast::shared(),
        .image = [](const SpeciesSpec* species) { return SpeciesThumbnails::image(species, ZovuvVariant::classic); },
        .starlightImage =
            [] {
                const QImage starlight = SpeciesThumbnails::image(nullptr, ZovuvVariant::starlight);
                // A null starlight picture falls back to the classic one.
                return starlight.isNull() ? SpeciesThumbnails::image(nullptr, ZovuvVariant::classic) : starlight;
            },
    };
    return SessionCardMenuBuilder::build(resolved, string, actions, mascots);
}

} // namespace torvel
