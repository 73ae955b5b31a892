#pragma once

#include "Torvel/Panel/Height/PanelListColumn.h"

#include <cstdint>
#include <optional>

namespace torvel {

// How the open panel's height is shared out: the top band, then the list column (tabs, plate,
// notices, cards) and the footer. Pure arithmetic in points, recomputed on every view pass.
struct PanelHeightLayout {
    using Column = PanelListColumn;

    static constexpr double hairline = 0.5;
    static constexpr double cardBudgetPerCard = 76;
    static constexpr std::int64_t leastVisibleCards = 2;
    static constexpr double leastWindowHeight = 300;
    static constexpr double plateCap = 263;
    static constexpr double undoRow = 24;
    static constexpr double panelWidthMargin = 40;
    static constexpr double panelWidth = 620;
    static constexpr double noLimit = 100000;

    // An approval or question card over the usage footer.
    struct Brief {
        double viewport = 0;
        double footer = 0;

        bool operator==(const Brief&) const = default;
    };
    // The usage area below a brief card, as the split counts it.
    struct BriefUsage {
        double naturalHeight = 0;
        bool listsMeters = false;
        bool hostsDetails = false;
    };

    double window = 0;
    double plateViewport = 0;
    double restViewport = 0;
    double footerViewport = 0;
    double plateCeiling = 0;
    double footerCeiling = 0;

    bool operator==(const PanelHeightLayout&) const = default;

    // Points reserved for the cards the list shows at least ("maxVisibleSessions", never under two).
    static double cardBudget(std::int64_t maxVisibleSessions);
    // The plate's height as the column counts it.
    static double cappedPlate(const Column& column);
    // The column's natural height with the plate capped.
    static double naturalColumnHeight(const Column& column);

    // Claims on a short window go in the order tabs, plate, notice, app notice, first rest card,
    // footer, further cards.
    static PanelHeightLayout list(std::optional<double> usable, double topChrome, double cardBudget, double footer,
                                  const Column& column);
    // The card takes what it naturally needs, up to what is left after the footer keeps up to 56
    // points for its meters; the footer gets the rest, up to its own natural height.
    static Brief brief(std::optional<double> usable, double topChrome, double charge, double cardBudget,
                       const Column& column, const BriefUsage& usage, double cardNaturalHeight);
    // While a completion card stands in for the cards; only `list.window` is used.
    static PanelHeightLayout completion(const PanelHeightLayout& list, double topChrome, double footer,
                                        double footerFloor, double contentNaturalHeight);
};

} // namespace torvel
