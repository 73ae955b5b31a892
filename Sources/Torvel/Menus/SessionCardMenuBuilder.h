#pragma once

#include "Torvel/Menus/MenuItem.h"
#include "Torvel/Menus/SessionCardMenuActions.h"
#include "Torvel/Menus/SessionCardMenuModel.h"
#include "Torvel/L10n/TextLookup.h"

#include <QImage>

#include <functional>
#include <vector>

namespace torvel {
class CreatureCast;
struct SpeciesSpec;
} // namespace torvel

// A card's context menu as a tree, ending in its "Mascot" submenu: which creature sits on this
// session, its project, its agent or its pane, read from and written to the creature registry.
namespace torvel::SessionCardMenuBuilder {

struct Mascots {
    CreatureCast* cast = nullptr;
    // The picture of a species, or of the classic Rivad for none.
    std::function<QImage(const SpeciesSpec*)> image;
    std::function<QImage()> starlightImage;
};

std::vector<MenuItem> build(const SessionCardMenuModel& model, const TextLookup& string,
                            const SessionCardMenuActions& actions, const Mascots& mascots);

} // namespace torvel::SessionCardMenuBuilder
