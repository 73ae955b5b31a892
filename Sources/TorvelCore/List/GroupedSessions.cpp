/*
 * Turns the panel's groups into the list's sections through a chain of steps, each working on the
 * result of the one before. Frozen orders are applied first, seated cards are lifted into the
 * lane, engaged cards go back to their places, and then the tab lens and the limit spotlight
 * narrow the groups. The plate and the lane are settled before the lens and bypass both.
 * groupSection finally makes a section of each remaining group, with counts taken from the view
 * filter.
 */
#include "TorvelCore/List/GroupedSessions.h"

#include "TorvelCore/Organization/Tabs/PanelViewFilter.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"
#include "TorvelCore/Status/Done/JustDone.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace torvel::SessionListView {
namespace {

// Pairs a group with its entry from the view filter, whose hidden tallies become the section's
// whole-group counts. Both arguments must describe the same group.
Section groupSection(const PanelGroup& group, const FilteredPanelGroup& whole, const Sessions& sessions,
                     const std::set<std::string_view>& parked, const GroupingInput& input) {
    Section section;
    section.label = group.header;
    section.count = static_cast<int>(group.ids.size());
    section.kind = group.kind() == PanelGroupKind::trailing ? SectionKind::trailing : SectionKind::workspace;
    // Only the first card decides the source, which stays unset when the store does not hold that
    // card.
    if (section.kind == SectionKind::trailing && !group.ids.empty()) {
        auto first = sessions.find(group.ids.front());
        if (first != sessions.end()) section.source = first->second.source;
    }
    section.ids = group.ids;
    // The list hides no kind of card: a group draws every card it holds.
    section.visibleIds = group.ids;
    section.wholeWorking = whole.hiddenWorking;
    section.wholeIdle = whole.hiddenIdle;
    section.wholeDone = whole.hiddenDone;
    section.wholePending = whole.hiddenPending;
    section.wholeParked = static_cast<int>(
        std::count_if(group.ids.begin(), group.ids.end(), [&](const std::string& id) { return parked.contains(id); }));
    section.isUserPinned = input.pinnedWorkspaces.contains(group.header);
    // The flag needs an empty group, so a held group loses it as soon as it has a card.
    section.isArrangeHeld = group.ids.empty() && input.arrangeHeldGroups.contains(group.header);
    return section;
}

} // namespace

Grouping groupedSessions(const GroupingInput& input, const Sessions& sessions) {
    Grouping result;
    const bool reduced = input.onlySessionId.has_value();
    // A known card returns before the panel is read. An unknown one falls through with reduced
    // still true, which switches off the steps that depend on it below.
    if (reduced && sessions.contains(*input.onlySessionId)) {
        Section only;
        only.count = 1;
        only.ids = {*input.onlySessionId};
        only.visibleIds = only.ids;
        result.sections.push_back(std::move(only));
        return result;
    }

    JustDone::Lifted lifted = JustDone::lift(JustDone::keepOrder(input.panel.groups, input.justDoneFrozenOrders),
                                             reduced ? std::set<std::string>{} : input.justDoneSeats,
                                             input.justDoneSeatOrder, {});
    // Engaged cards go back where the user last saw them, whatever their state says now.
    JustDone::Retained retained = JustDone::retain(PanelGroups{input.panel.pinned, std::move(lifted.groups)},
                                                   reduced ? std::map<std::string, RetainedPlace>{} : input.engagedRetention);
    std::vector<std::string> lane;
    for (const std::string& id : lifted.lane) {
        // An engaged card retained outside the block is drawn there, so it must leave the lane or
        // it would show twice. With a and b lifted, b retained elsewhere and a and c in
        // retained.block, the lane becomes a, c.
        const auto place = input.engagedRetention.find(id);
        if (reduced || place == input.engagedRetention.end() ||
            std::holds_alternative<RetainedPlace::Block>(place->second.mount)) {
            lane.push_back(id);
        }
    }
    for (const std::string& id : retained.block) {
        if (std::find(lane.begin(), lane.end(), id) == lane.end()) lane.push_back(id);
    }
    const std::vector<PanelGroup> groups = std::move(retained.panel.groups);

    const std::vector<std::string>& plate = retained.panel.pinned;
    // A held plate keeps its section even without cards, with a count of 0.
    if (!plate.empty() || input.plateHeld) {
        Section needsYou;
        needsYou.label = input.needsYouLabel;
        needsYou.count = static_cast<int>(plate.size());
        needsYou.kind = SectionKind::needsYou;
        needsYou.ids = plate;
        needsYou.visibleIds = plate;
        needsYou.isPinned = true;
        result.sections.push_back(std::move(needsYou));
    }

    std::optional<std::set<std::string>> alive;
    if (!reduced) alive = tabAliveIds(input.membership, input.selection);
    // Without a lens or a spotlight the groups are read where they stand.
    std::vector<PanelGroup> lensedGroups;
    if (alive) lensedGroups = applyTabLens(groups, *alive, input.arrangeHeldGroups);
    const std::vector<PanelGroup>& lensed = alive ? lensedGroups : groups;
    // Compares the groups just before and just after the lens, so cards the spotlight removes
    // later do not count as residue.
    if (alive) result.residue = tabResidue(groups, lensed);

    const bool spotlight = !reduced && input.limitFilterActive;
    std::vector<PanelGroup> spotlitGroups;
    if (spotlight) spotlitGroups = limitSpotlight(lensed, sessions, true, input.engagedCardIds);
    const std::vector<PanelGroup>& spotlit = spotlight ? spotlitGroups : lensed;

    // Serves the counts alone, as the sections take their cards from spotlit. It must give one
    // entry per group in the same order, since the loop at the end pairs the two by index.
    const std::vector<FilteredPanelGroup> whole =
        applyViewFilter(spotlit, sessions, PanelViewFilter::all(), input.sealed, input.pending, {});

    if (!lane.empty()) {
        Section justDone;
        justDone.label = std::string(justDoneLabel);
        justDone.count = static_cast<int>(lane.size());
        justDone.kind = SectionKind::justDone;
        justDone.ids = lane;
        justDone.visibleIds = lane;
        result.sections.push_back(std::move(justDone));
    }
    // Parked cards are few: one walk over the cards finds them all.
    std::set<std::string_view> parked;
    for (const auto& [id, session] : sessions) {
        // The views point into the keys of sessions, which outlives this set. The end position is
        // only a hint and affects speed, not the result.
        if (session.parked) parked.insert(parked.end(), id);
    }
    for (std::size_t i = 0; i < spotlit.size(); ++i) {
        result.sections.push_back(groupSection(spotlit[i], whole[i], sessions, parked, input));
    }
    return result;
}

} // namespace torvel::SessionListView
