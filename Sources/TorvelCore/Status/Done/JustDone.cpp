/*
 * Works out which done cards still count as just done and how they are drawn apart from their
 * groups. Nothing is kept here: seats, frozen orders and holds come in as arguments and go back as
 * new values, which the caller has to store. The order from freeze is applied to the groups later
 * by keepOrder, and the order built by arrive arranges the lane in lift.
 */
#include "TorvelCore/Status/Done/JustDone.h"

#include <algorithm>

namespace torvel::JustDone {

namespace {

bool holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

std::optional<DoneCause> cause(const SessionSnapshot& session, bool presentedDone) {
    if (!presentedDone) return std::nullopt;
    // Tested before the exit seal, so a card that is both counts as manual and its hold does not
    // wait for the pointer.
    if (session.manuallyDone) return DoneCause::manual;
    if (session.exitSealed) return DoneCause::closed;
    return DoneCause::sealed;
}

bool opensWindow(DoneCause cause) { return cause == DoneCause::manual || cause == DoneCause::closed; }

bool waitsForPointer(DoneCause cause) { return cause == DoneCause::closed; }

std::optional<JustDoneHold> afterMoment(const std::optional<JustDoneHold>& hold, bool pointerOnCard) {
    if (!hold || !pointerOnCard || !waitsForPointer(hold->cause)) return std::nullopt;
    // Only the phase changes; the tabs and the frozen group stay with the hold.
    JustDoneHold waiting = *hold;
    waiting.phase = JustDoneHold::Phase::waitingForPointer;
    return waiting;
}

Ids ids(const std::map<std::string, TimePoint>& since, const Ids& presentedDone, TimePoint now) {
    Ids just;
    for (const auto& [id, began] : since) {
        // A moment 299 seconds old still counts, one of 300 does not. Ids come in ascending order,
        // so the end is the right insertion hint.
        if (presentedDone.contains(id) && secondsBetween(began, now) < window) just.insert(just.end(), id);
    }
    return just;
}

Ids liftable(const Ids& seat, const TabSelection&, const TabMembership&) { return seat; }

bool blockAnswersTab(const std::vector<std::string>& block, const std::optional<Ids>& alive) {
    // No filter and an empty set differ: without a filter any non-empty block shows, with an empty
    // set none does.
    if (!alive) return !block.empty();
    return std::any_of(block.begin(), block.end(), [&](const std::string& id) { return alive->contains(id); });
}

std::string glideKey(const std::string& id, bool held, const std::string& section) {
    if (held) return id;
    // The separator keeps section "a" with id "bc" apart from section "ab" with id "c".
    return section + '\x01' + id;
}

Lifted lift(const std::vector<PanelGroup>& groups, const Ids& seated, const std::vector<std::string>& order,
            const Ids& keeping) {
    if (seated.empty()) return {{}, groups};
    Lifted lifted;
    Ids placed;
    for (const PanelGroup& group : groups) {
        PanelGroup rest{group.header, {}};
        for (const std::string& id : group.ids) {
            if (!seated.contains(id)) {
                rest.ids.push_back(id);
            } else if (placed.insert(id).second) {
                lifted.lane.push_back(id);
            }
        }
        // Equal sizes mean nothing was lifted, so a group that was empty from the start is kept,
        // while one emptied by the lift is dropped.
        if (rest.ids.size() == group.ids.size()) {
            lifted.groups.push_back(group);
        } else if (!rest.ids.empty()) {
            lifted.groups.push_back(std::move(rest));
        }
    }
    for (const std::string& id : keeping) {
        if (seated.contains(id) && placed.insert(id).second) lifted.lane.push_back(id);
    }
    if (lifted.lane.empty()) return {{}, groups};
    if (!order.empty()) {
        std::vector<std::string> ordered;
        Ids taken;
        // Order a lane of a, b, c by c, x, a and it becomes c, a, b: x was not lifted and is
        // skipped, and b, unknown to the order, follows at the end.
        for (const std::string& id : order) {
            if (placed.contains(id) && taken.insert(id).second) ordered.push_back(id);
        }
        for (const std::string& id : lifted.lane) {
            if (!taken.contains(id)) ordered.push_back(id);
        }
        lifted.lane = std::move(ordered);
    }
    return lifted;
}

Seats arrive(const std::string& id, Seats seats) {
    if (seats.seat.contains(id)) return seats;
    seats.seat.insert(id);
    // The order may still name a card that has no seat; removing it first avoids a duplicate and
    // puts it last.
    std::erase(seats.order, id);
    seats.order.push_back(id);
    return seats;
}

std::set<PanelTab> tabs(const std::string& id, const TabMembership& membership) {
    std::set<PanelTab> found;
    for (PanelTab tab : {PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority}) {
        if (membership.ids(tab).contains(id)) found.insert(tab);
    }
    return found;
}

std::optional<JustDonePlace> place(const std::string& id, const Orders& drawn) {
    // The map is in ascending label order already.
    for (const auto& [group, ids] : drawn) {
        if (holds(ids, id)) return JustDonePlace{group, ids};
    }
    return std::nullopt;
}

std::optional<JustDonePlace> freeze(const std::string& id, const Orders& drawn, const Orders& frozen) {
    std::optional<JustDonePlace> found = place(id, drawn);
    if (!found) return std::nullopt;
    const auto kept = frozen.find(found->group);
    if (kept == frozen.end()) return found;
    std::vector<std::string> order = kept->second;
    // Frozen a, b, c with drawn c, d, a gives a, b, c, d. The absent b keeps its position, and
    // keepOrder passes over it while the group lacks it.
    for (const std::string& card : found->drawn) {
        if (!holds(kept->second, card)) order.push_back(card);
    }
    found->drawn = std::move(order);
    return found;
}

std::vector<PanelGroup> keepOrder(const std::vector<PanelGroup>& groups, const Orders& frozen) {
    if (frozen.empty()) return groups;
    std::vector<PanelGroup> kept;
    kept.reserve(groups.size());
    for (const PanelGroup& group : groups) {
        const auto order = frozen.find(group.header);
        if (order == frozen.end()) {
            kept.push_back(group);
            continue;
        }
        PanelGroup reordered{group.header, {}};
        Ids taken;
        // Frozen a, b, c turns a group of d, c, a into a, c, d: frozen ids still present come
        // first, then the rest in their own order.
        for (const std::string& id : order->second) {
            if (holds(group.ids, id) && taken.insert(id).second) reordered.ids.push_back(id);
        }
        for (const std::string& id : group.ids) {
            if (!taken.contains(id)) reordered.ids.push_back(id);
        }
        kept.push_back(reordered.ids == group.ids ? group : std::move(reordered));
    }
    return kept;
}

} // namespace torvel::JustDone
