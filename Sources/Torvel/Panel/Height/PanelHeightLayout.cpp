/*
 * Splits a window's height among the panel's parts by letting each part claim from what the
 * earlier ones left. The list split fixes the window height, which the completion split then
 * reuses, while the brief split works out its own window. Each viewport is the smaller of a part's
 * wish and the remaining room.
 */
#include "Torvel/Panel/Height/PanelHeightLayout.h"

#include <algorithm>

namespace torvel {

double PanelHeightLayout::cardBudget(std::int64_t maxVisibleSessions) {
    return cardBudgetPerCard * static_cast<double>(std::max(maxVisibleSessions, leastVisibleCards));
}

double PanelHeightLayout::cappedPlate(const Column& column) {
    return column.plateHeldInline ? column.plate : std::min(column.plate, plateCap);
}

double PanelHeightLayout::naturalColumnHeight(const Column& column) {
    return cappedPlate(column) + column.tabs + column.notice + column.appNotice + column.firstRestCard;
}

PanelHeightLayout PanelHeightLayout::list(std::optional<double> usable, double topChrome, double cardBudget,
                                          double footer, const Column& column) {
    const double plate = cappedPlate(column);
    // The footer is added outside the maximum, so a large card budget does not swallow its share.
    const double content = std::max(cardBudget, naturalColumnHeight(column)) + footer;
    PanelHeightLayout layout;
    layout.window = std::max(leastWindowHeight, topChrome + content);
    // The usable height wins even over the 300 point minimum, so on a very short screen the window
    // gets smaller than that.
    if (usable && *usable < layout.window) layout.window = *usable;

    // Example: usable 400, top band 40, tabs 30, plate 300 capped to 263, first card 70, footer
    // 60. The window wants 463 and gets 400, so room is 360. Tabs leave 330, the plate leaves 67,
    // the first card takes all 67 and the footer gets 0.
    const double room = std::min(std::max(layout.window - topChrome, 0.0), content);
    double left = room - std::min(column.tabs, room);

    layout.plateViewport = std::min(left, plate);
    layout.plateCeiling = left < plate ? left : plateCap;
    left -= layout.plateViewport;
    left -= std::min(column.notice, left);
    left -= std::min(column.appNotice, left);

    // Set aside before the footer claims its share, then added back to the rest viewport below,
    // since the first card is drawn there with the others.
    const double firstRestReserve = std::min(left, column.firstRestCard);
    left -= firstRestReserve;

    layout.footerViewport = std::min(left, footer);
    layout.footerCeiling = left < footer ? left : noLimit;
    left -= layout.footerViewport;

    layout.restViewport = left + firstRestReserve;
    return layout;
}

PanelHeightLayout PanelHeightLayout::completion(const PanelHeightLayout& list, double topChrome, double footer,
                                                double footerFloor, double contentNaturalHeight) {
    const double available = std::max(list.window - topChrome, 0.0);
    // A footer shorter than its floor reserves only its own height, so no empty space is held back
    // from the card.
    const double floor = std::min(footerFloor, footer);
    const double content = std::min(contentNaturalHeight, std::max(available - floor, 0.0));
    const double footerRoom = std::max(available - content, 0.0);
    PanelHeightLayout layout;
    layout.window = list.window;
    layout.restViewport = content;
    layout.footerViewport = std::min(footerRoom, footer);
    layout.footerCeiling = footerRoom < footer ? footerRoom : noLimit;
    return layout;
}

PanelHeightLayout::Brief PanelHeightLayout::brief(std::optional<double> usable, double topChrome, double charge,
                                                  double cardBudget, const Column& column, const BriefUsage& usage,
                                                  double cardNaturalHeight) {
    const double usageNatural = usage.listsMeters || usage.hostsDetails ? usage.naturalHeight : 0;
    double window = std::max(charge + std::max(cardBudget, naturalColumnHeight(column)) + topChrome, leastWindowHeight);
    if (usable) window = std::min(*usable, window);
    const double avail = std::max(window - topChrome, 0.0);
    constexpr double footerFloor = 56;
    const double floor = usage.listsMeters || usage.hostsDetails ? footerFloor : 0;
    const double reserve = std::min(usageNatural, floor);
    Brief brief;
    // With 360 points available and a usage area of 90, a card of 500 gets 304 and the footer 56;
    // a card of 200 gets 200 and the footer its full 90.
    brief.viewport = std::min(std::max(avail - reserve, 0.0), cardNaturalHeight);
    brief.footer = std::min(std::max(avail - brief.viewport, 0.0), usageNatural);
    return brief;
}

} // namespace torvel
