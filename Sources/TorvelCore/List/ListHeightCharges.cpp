/*
 * Adds up fixed heights for the plate and for the first card below it, preferring a measured
 * height where one can be used. plateCharge must run before plateScrolls, which takes its result
 * and corrects it for wells still opening. firstRestCardCharge works on its own, walking past held
 * groups to the first card and falling back to cardHeightEstimate when the frame store has no
 * usable height.
 */
#include "TorvelCore/List/ListHeightCharges.h"

#include "TorvelCore/List/SessionListRules.h"

#include <algorithm>
#include <cmath>

namespace torvel::SessionListView {
namespace {

constexpr double arrangeHeldCharge = 73;
constexpr double firstHeaderAllowance = 10;
constexpr double collapsedCharge = 40;
constexpr double headerCharge = 45;
constexpr double justDoneHeaderCharge = 49;
constexpr double cardSpacing = 6;
constexpr double restingCard = 76;
constexpr double workingCard = 87;
constexpr double railOneLine = 107;
constexpr double railTwoLines = 123;
constexpr double stallLine = 18;

bool railShows(const ListCardFacts& card, bool showSubagentsBox) {
    return showSubagentsBox && !card.isCowork && card.subagentRailMounts;
}

} // namespace

PlateCharge plateCharge(const PlateChargeInput& input, const CardFactsLookup& facts) {
    PlateCharge result;
    if (!input.ids) return result;
    const std::vector<std::string>& ids = *input.ids;
    const std::size_t n = ids.size();
    // A plate held inline with the rest draws every card in full, banners and wells included,
    // so all of them are charged, not only the first three.
    const bool heldInlineLikely = input.engaged && input.lastPlateScrolls == false;
    // A larger plate that is not held inline is charged by rows alone. Rows come from the number
    // of ids, so a card without facts still takes one.
    const bool chargesExtras = n <= 3 || heldInlineLikely;
    int failures = 0;
    int boxes = 0;
    int grids = 0;
    for (const std::string& id : ids) {
        const std::optional<ListCardFacts> card = facts(id);
        if (!card) continue;
        if (chargesExtras) {
            if (card->hasJumpFailure) ++failures;
            result.reveal += card->wellReveal;
            // plateScrolls settles plates of more than three cards without this sum, so it stays 0
            // for them.
            if (n <= 3) result.settledReveal += card->wellRevealSettled;
            if (railShows(*card, input.showSubagentsBox)) {
                ++boxes;
                if (input.subagentsUnderCreatureWithWords && card->subagentGridWraps) ++grids;
            }
        }
    }
    const int shown = static_cast<int>(std::min<std::size_t>(n, 3));
    result.rows = shown;
    // An engaged plate keeps the layout of its last decision. Five plain cards that did not scroll
    // count 5 rows, 5 * 76 + 35 = 415; had they scrolled, 3 rows would give 263.
    if (input.engaged && input.lastPlateScrolls) result.rows = *input.lastPlateScrolls ? shown : static_cast<int>(n);
    result.charge = 16.0 * boxes + wellCharge * result.reveal + failureBannerCharge * failures +
                    plateCardCharge * result.rows + 35 + 13.0 * grids;
    // A plate of more cards than it charges rows for scrolls anyway; otherwise what is drawn wins.
    if (input.measuredHeight && (n <= 3 || heldInlineLikely)) result.charge = *input.measuredHeight;
    // The comparison is strict: three plain cards come to exactly plateCap, 263, and are not held
    // inline.
    result.heldInline = input.engaged && input.lastPlateScrolls == false && result.charge > plateCap;
    return result;
}

bool plateScrolls(const PlateChargeInput& input, const PlateCharge& charge, double plateCeiling) {
    if (input.engaged && input.lastPlateScrolls) return *input.lastPlateScrolls;
    if (!input.ids) return false;
    if (input.ids->size() > 3) return true;
    // The estimated charge already holds the wells as far as they are open now, so only the rest
    // of the opening is added. One card with reveal 0.2 and settled 1 is charged 29 + 76 + 35 =
    // 140, then 145 * 0.8 = 116 more, giving 256. A closing well adds nothing.
    const double settled = std::max({0.0, charge.reveal, charge.settledReveal});
    return charge.charge + wellCharge * (settled - charge.reveal) > plateCeiling;
}

double firstRestCardCharge(const FirstRestCardInput& input, CardFrameStore& frames, const CardFactsLookup& facts) {
    frames.clearCharge();
    const std::vector<Section>& rest = input.rest;
    if (rest.empty()) return 0;
    if (rest.front().kind == SectionKind::justDone) {
        // The block's cards go into a section without a label, so the recursive call charges the
        // first card and no second header.
        Section inner;
        inner.count = rest.front().count;
        inner.ids = rest.front().ids;
        inner.visibleIds = rest.front().visibleIds;
        FirstRestCardInput block{{inner}, input.collapsedGroups, input.showSubagentsBox};
        return justDoneHeaderCharge + firstRestCardCharge(block, frames, facts);
    }
    auto folded = [&](const Section& section) { return isFolded(section, input.collapsedGroups); };
    // Open held groups at the top each add a landing's height before the first card is reached.
    // One labelled held group above an open labelled group with a plain resting card gives 73 + 45
    // - 10 + 76 = 184.
    std::size_t held = 0;
    while (held < rest.size() && rest[held].isArrangeHeld && !folded(rest[held])) ++held;
    double charge = arrangeHeldCharge * static_cast<double>(held);
    const double allowance = !rest.front().label.empty() && !folded(rest.front()) ? firstHeaderAllowance : 0;
    if (held == rest.size()) return charge - allowance;
    const Section& first = rest[held];
    if (folded(first)) return charge + collapsedCharge - allowance;
    charge += (first.label.empty() ? 0 : headerCharge) - allowance;

    const std::vector<std::string>& ids = renderedIds(first, input.collapsedGroups);
    if (ids.empty()) return charge;
    const std::optional<ListCardFacts> card = facts(ids.front());
    if (!card) return charge;
    // Asked only once the card has facts, so the earlier returns leave the store's charge cleared.
    // A height that is not finite and positive is passed over for the estimate.
    if (const std::optional<double> measured = frames.chargedHeight(ids.front());
        measured && std::isfinite(*measured) && *measured > 0) {
        return charge + *measured + cardSpacing;
    }
    return charge + cardHeightEstimate(*card, input.showSubagentsBox);
}

double cardHeightEstimate(const ListCardFacts& card, bool showSubagentsBox) {
    double estimate = card.status == AgentActivity::working || card.status == AgentActivity::workingBackground
                          ? workingCard
                          : restingCard;
    // The rail height replaces the working or resting base, while the stall line, banner and well
    // go on top. A rail with two word lines and a stall line gives 123 + 18 = 141.
    if (railShows(card, showSubagentsBox)) estimate = card.subagentWordLines >= 2 ? railTwoLines : railOneLine;
    if (card.showsStallLine) estimate += stallLine;
    if (card.hasJumpFailure) estimate += failureBannerCharge;
    estimate += wellCharge * card.wellReveal;
    return estimate;
}

} // namespace torvel::SessionListView
