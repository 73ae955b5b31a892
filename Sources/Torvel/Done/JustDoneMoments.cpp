#include "Torvel/Done/JustDoneMoments.h"

#include <algorithm>

namespace torvel {

namespace {

// Whether `held` names a card that is gone; both maps are in id order, so one walk answers.
template <typename Held>
bool holdsGoneCards(const Held& held, const JustDoneMoments::Sessions& sessions) {
    auto card = sessions.begin();
    for (const auto& entry : held) {
        while (card != sessions.end() && card->first < entry.first) ++card;
        if (card == sessions.end() || card->first != entry.first) return true;
    }
    return false;
}

} // namespace

JustDoneMoments::Announce::~Announce() {
    if (--moments.depth > 0 || !moments.dirty) return;
    moments.dirty = false;
    if (moments.host.changed) moments.host.changed();
}

std::optional<TimePoint> JustDoneMoments::since(const std::string& id) const {
    const auto found = justDoneSince.find(id);
    if (found == justDoneSince.end()) return std::nullopt;
    return found->second;
}

bool JustDoneMoments::engaged(const std::string& id) const { return host.engagedIds().contains(id); }

void JustDoneMoments::observe(const Sessions& sessions,
                              const std::function<bool(const SessionSnapshot&)>& presentedDone, TimePoint now,
                              bool holding) {
    const Announce announce(*this);
    const Edges seen = observeEdges(sessions, presentedDone, now);
    if (!holding) return;
    holdEdges(seen.settling, seen.edges);
    returnSeats(presented);
}

JustDoneMoments::Edges JustDoneMoments::observeEdges(const Sessions& sessions,
                                                     const std::function<bool(const SessionSnapshot&)>& presentedDone,
                                                     TimePoint now) {
    Edges seen;
    bool cardsWent = false;
    const std::optional<Ids> moved = host.revisions ? cursor.look(*host.revisions) : std::nullopt;
    if (moved) {
        // Edges come only from the cards that moved; a card waiting out the close settle is asked
        // again as the clock runs.
        Ids candidates = *moved;
        candidates.insert(settlingIds.begin(), settlingIds.end());
        for (const std::string& id : candidates) {
            const auto card = sessions.find(id);
            if (card == sessions.end()) {
                forgetCard(id);
                cardsWent = true;
                seen.recount = true;
                continue;
            }
            const bool done = presentedDone(card->second);
            if (done ? presented.insert(id).second : presented.erase(id) > 0) seen.recount = true;
            const auto [observed, firstSight] = doneObserved.try_emplace(id, done);
            observeCard(id, card->second, done, firstSight ? nullptr : &observed->second, now, seen);
        }
    } else {
        if (holdsGoneCards(doneObserved, sessions)) {
            std::erase_if(doneObserved, [&](const auto& entry) { return !sessions.contains(entry.first); });
            std::vector<std::string> gone;
            for (const auto& [id, began] : justDoneSince) {
                if (!sessions.contains(id)) gone.push_back(id);
            }
            for (const std::string& id : gone) endMoment(id);
        }
        cardsWent = holdsGoneCards(doneMomentTokens, sessions);
        settlingIds.clear();
        Ids presentedNow;
        // The observed cards are now among the cards, both in id order: one walk pairs them.
        auto next = doneObserved.begin();
        for (const auto& [id, session] : sessions) {
            const bool done = presentedDone(session);
            if (done) presentedNow.insert(presentedNow.end(), id);
            if (next == doneObserved.end() || next->first != id) {
                doneObserved.emplace_hint(next, id, done);
                continue;
            }
            observeCard(id, session, done, &(next++)->second, now, seen);
        }
        if (presentedNow != presented) {
            presented = std::move(presentedNow);
            seen.recount = true;
        }
    }

    // The moments in the order they began: the ones past the window lead.
    Ids expired;
    while (!justDoneByStart.empty() && secondsBetween(justDoneByStart.begin()->first, now) >= JustDone::window) {
        expired.insert(justDoneByStart.begin()->second);
        justDoneSince.erase(justDoneByStart.begin()->second);
        justDoneByStart.erase(justDoneByStart.begin());
    }
    if (!expired.empty()) {
        seen.recount = true;
        endExpiredWaits(expired);
    }

    // Past the window's end, the set reads the moments and the presented cards alone.
    if (seen.recount) assign(justDoneSessionIds, JustDone::ids(justDoneSince, presented, now));

    if (!seen.edges.empty() || cardsWent) {
        std::map<std::string, std::int64_t> tokens = doneMomentTokens;
        std::erase_if(tokens, [&](const auto& entry) { return !sessions.contains(entry.first); });
        for (const auto& [id, cause] : seen.edges) ++tokens[id];
        assign(doneMomentTokens, std::move(tokens));
    }

    if (!host.listOnScreen()) assign(justDoneSeatIds, justDoneSessionIds);
    return seen;
}

void JustDoneMoments::observeCard(const std::string& id, const SessionSnapshot& session, bool done,
                                  bool* observed, TimePoint now, Edges& seen) {
    settlingIds.erase(id);
    // A card first seen already done, restored ones too, gets no moment.
    if (!observed || *observed == done) return;
    if (!done) {
        *observed = false;
        if (endMoment(id)) seen.recount = true;
        return;
    }
    const DoneCause cause = JustDone::cause(session, true).value_or(DoneCause::sealed);
    if (!JustDone::opensWindow(cause)) {
        *observed = true;
        return;
    }
    // A card closed by its exit waits for the close settle after its last stir; until then
    // it stays unobserved so the next observation sees the edge again. A stir stamped more
    // than the settle ahead of now (a clock set back) is no stir, or the card would settle
    // for as long as the clock lags.
    const std::optional<double> sinceStir =
        session.lastStirAt ? std::optional(secondsBetween(*session.lastStirAt, now)) : std::nullopt;
    if (cause == DoneCause::closed && sinceStir && *sinceStir < JustDone::closeSettle &&
        *sinceStir >= -JustDone::closeSettle) {
        settlingIds.insert(id);
        seen.settling.insert(id);
        return;
    }
    *observed = true;
    beginMoment(id, now);
    seen.recount = true;
    seen.edges.emplace(id, cause);
}

void JustDoneMoments::forgetCard(const std::string& id) {
    doneObserved.erase(id);
    presented.erase(id);
    settlingIds.erase(id);
    endMoment(id);
}

void JustDoneMoments::beginMoment(const std::string& id, TimePoint now) {
    endMoment(id);
    justDoneSince.emplace(id, now);
    justDoneByStart.emplace(now, id);
}

bool JustDoneMoments::endMoment(const std::string& id) {
    const auto found = justDoneSince.find(id);
    if (found == justDoneSince.end()) return false;
    justDoneByStart.erase({found->second, id});
    justDoneSince.erase(found);
    return true;
}

void JustDoneMoments::latch(const Sessions& sessions, const std::function<bool(const SessionSnapshot&)>& presentedDone,
                            TimePoint now) {
    const Announce announce(*this);
    observeEdges(sessions, presentedDone, now);
    assign(justDoneSeatIds, justDoneSessionIds);
    std::vector<std::string> order;
    if (!justDoneSeatIds.empty()) order = JustDone::lift(host.drawableGroups(), justDoneSeatIds, {}, {}).lane;
    assign(justDoneSeatOrder, std::move(order));
}

void JustDoneMoments::cardOpened(const std::string& id) {
    const Announce announce(*this);
    if (!endMoment(id) || !justDoneSessionIds.contains(id)) return;
    Ids ids = justDoneSessionIds;
    ids.erase(id);
    assign(justDoneSessionIds, std::move(ids));
}

void JustDoneMoments::dismiss(const std::string& id) {
    if (!justDoneSeatIds.contains(id)) return;
    const Announce announce(*this);
    endMoment(id);
    Ids ids = justDoneSessionIds;
    ids.erase(id);
    assign(justDoneSessionIds, std::move(ids));
    leaveSeats({id});
}

void JustDoneMoments::holdEdges(const Ids& settling, const Causes& edges) {
    if (!justDoneArrivingIds.empty()) assign(justDoneArrivingIds, Ids{});
    if (!host.listOnScreen()) {
        endHolds();
        return;
    }
    const Ids hidden = (!justDoneHolds.empty() || !settling.empty() || !edges.empty()) ? host.hiddenIds() : Ids{};

    std::vector<std::string> stale;
    for (const auto& [id, hold] : justDoneHolds) {
        if (!presented.contains(id) || hidden.contains(id)) stale.push_back(id);
    }
    for (const std::string& id : stale) dropHold(id);

    const TabMembership membership = lastListMembership.value_or(TabMembership{});
    const Orders drawn = lastListOrder.value_or(Orders{});
    Orders frozen;
    for (const auto& [id, hold] : justDoneHolds) {
        if (!hold.group) continue;
        if (const auto kept = justDoneFrozenOrders.find(*hold.group); kept != justDoneFrozenOrders.end()) {
            frozen.insert(*kept);
        }
    }

    for (const std::string& id : settling) {
        if (justDoneHolds.contains(id) || justDoneSeatIds.contains(id) || hidden.contains(id)) continue;
        const std::optional<JustDonePlace> place = JustDone::freeze(id, drawn, frozen);
        JustDoneHold hold{DoneCause::closed, JustDone::tabs(id, membership), JustDoneHold::Phase::settling,
                          place ? std::optional(place->group) : std::nullopt};
        justDoneHolds.emplace(id, std::move(hold));
        if (place) frozen[place->group] = place->drawn;
    }

    for (const auto& [id, cause] : edges) {
        if (justDoneSeatIds.contains(id) || hidden.contains(id)) continue;
        const auto existing = justDoneHolds.find(id);
        std::optional<JustDonePlace> place;
        if (existing == justDoneHolds.end()) place = JustDone::freeze(id, drawn, frozen);
        JustDoneHold hold;
        hold.cause = cause;
        hold.tabs = existing != justDoneHolds.end() ? existing->second.tabs : JustDone::tabs(id, membership);
        hold.phase = JustDoneHold::Phase::playing;
        hold.group = existing != justDoneHolds.end() ? existing->second.group
                     : place                         ? std::optional(place->group)
                                                     : std::nullopt;
        justDoneHolds[id] = std::move(hold);
        if (place) frozen[place->group] = place->drawn;

        cancelWork(id);
        auto alive = std::make_shared<bool>(true);
        justDoneHoldWork.emplace(id, alive);
        host.schedule(JustDone::holdDuration, [this, alive, id] {
            if (*alive) momentEnded(id);
        });
    }
    publishHeldTabs(frozen);
}

void JustDoneMoments::momentEnded(const std::string& id) {
    const Announce announce(*this);
    justDoneHoldWork.erase(id);
    const auto found = justDoneHolds.find(id);
    if (found == justDoneHolds.end() || found->second.phase != JustDoneHold::Phase::playing) return;
    if (engaged(id)) {
        found->second.phase = JustDoneHold::Phase::waitingForPointer;
        return;
    }
    if (std::optional<JustDoneHold> waiting = JustDone::afterMoment(found->second, justDonePointerCardId == id)) {
        found->second = std::move(*waiting);
        return;
    }
    release(id);
}

void JustDoneMoments::release(const std::string& id) {
    const Announce announce(*this);
    if (!justDoneHolds.contains(id)) return;
    dropHold(id);
    if (justDonePointerCardId == id) justDonePointerCardId.reset();
    if (justDoneSessionIds.contains(id)) {
        JustDone::Seats seats = JustDone::arrive(id, {justDoneSeatIds, justDoneSeatOrder});
        assign(justDoneSeatIds, std::move(seats.seat));
        assign(justDoneSeatOrder, std::move(seats.order));
        if (justDoneSeatIds.contains(id) && !justDoneArrivingIds.contains(id)) {
            Ids arriving = justDoneArrivingIds;
            arriving.insert(id);
            assign(justDoneArrivingIds, std::move(arriving));
        }
    }
    publishHeldTabs(std::nullopt);
    ++justDoneMoveToken;
    dirty = true;
}

void JustDoneMoments::letGo(const std::string& id, const std::function<Ids()>& presentedDone) {
    if (!host.listOnScreen()) return;
    const Announce announce(*this);
    if (justDoneSeatIds.contains(id)) {
        const Ids presented = presentedDone();
        if (!presented.contains(id)) returnSeats(presented);
    }
    const auto hold = justDoneHolds.find(id);
    if (hold == justDoneHolds.end() || hold->second.phase != JustDoneHold::Phase::waitingForPointer) return;
    if (justDonePointerCardId == id && hold->second.cause == DoneCause::closed) return;
    release(id);
}

void JustDoneMoments::releaseWaiting(const std::optional<std::string>& pointer) {
    const Announce announce(*this);
    const Ids engagedNow = host.engagedIds();
    std::vector<std::string> leaving;
    for (const auto& [id, hold] : justDoneHolds) {
        if (hold.phase == JustDoneHold::Phase::waitingForPointer && id != pointer && !engagedNow.contains(id)) {
            leaving.push_back(id);
        }
    }
    for (const std::string& id : leaving) release(id);
}

void JustDoneMoments::notePointer(const std::string& id, bool inside) {
    if (inside) {
        justDonePointerCardId = id;
    } else if (justDonePointerCardId == id) {
        justDonePointerCardId.reset();
    }
    releaseWaiting(justDonePointerCardId);
}

void JustDoneMoments::pointerLeftWindow() {
    justDonePointerCardId.reset();
    releaseWaiting(std::nullopt);
}

void JustDoneMoments::returnSeats(const Ids& presented) {
    if (!justDoneReturningIds.empty() && justDoneReturnDrawn) assign(justDoneReturningIds, Ids{});
    if (!host.listOnScreen()) return;
    Ids leaving;
    std::optional<Ids> engagedNow;
    for (const std::string& id : justDoneSeatIds) {
        if (presented.contains(id)) continue;
        if (!engagedNow) engagedNow = host.engagedIds();
        if (!engagedNow->contains(id)) leaving.insert(id);
    }
    if (!leaving.empty()) leaveSeats(leaving);
}

void JustDoneMoments::leaveSeats(const Ids& ids) {
    Ids seats = justDoneSeatIds;
    for (const std::string& id : ids) seats.erase(id);
    assign(justDoneSeatIds, std::move(seats));
    std::vector<std::string> order = justDoneSeatOrder;
    std::erase_if(order, [&](const std::string& id) { return ids.contains(id); });
    assign(justDoneSeatOrder, std::move(order));
    Ids returning = justDoneReturningIds;
    returning.insert(ids.begin(), ids.end());
    assign(justDoneReturningIds, std::move(returning));
    justDoneReturnDrawn = false;
    ++justDoneMoveToken;
    dirty = true;
}

void JustDoneMoments::listDrew(TabMembership membership, Orders order) {
    lastListMembership = std::move(membership);
    lastListOrder = std::move(order);
    if (!justDoneReturningIds.empty()) justDoneReturnDrawn = true;
}

void JustDoneMoments::cancelWork(const std::string& id) {
    if (const auto work = justDoneHoldWork.find(id); work != justDoneHoldWork.end()) {
        *work->second = false;
        justDoneHoldWork.erase(work);
    }
}

void JustDoneMoments::dropHold(const std::string& id) {
    cancelWork(id);
    justDoneHolds.erase(id);
}

void JustDoneMoments::endHold(const std::optional<std::string>& id, const std::optional<std::string>& group) {
    const Announce announce(*this);
    if (id && justDoneReturningIds.contains(*id)) {
        Ids returning = justDoneReturningIds;
        returning.erase(*id);
        assign(justDoneReturningIds, std::move(returning));
    }
    std::vector<std::string> matched;
    for (const auto& [held, hold] : justDoneHolds) {
        if ((id && held == *id) || (group && hold.group == group)) matched.push_back(held);
    }
    for (const std::string& held : matched) dropHold(held);
    if (!matched.empty()) publishHeldTabs(std::nullopt);
}

void JustDoneMoments::endExpiredWaits(const Ids& expired) {
    std::vector<std::string> ending;
    for (const std::string& id : expired) {
        const auto hold = justDoneHolds.find(id);
        if (hold != justDoneHolds.end() && hold->second.phase == JustDoneHold::Phase::waitingForPointer) {
            ending.push_back(id);
        }
    }
    for (const std::string& id : ending) dropHold(id);
    if (!ending.empty()) publishHeldTabs(std::nullopt);
}

void JustDoneMoments::endHolds() {
    const Announce announce(*this);
    for (auto& [id, alive] : justDoneHoldWork) *alive = false;
    justDoneHoldWork.clear();
    justDoneHolds.clear();
    justDonePointerCardId.reset();
    lastListMembership.reset();
    lastListOrder.reset();
    assign(justDoneArrivingIds, Ids{});
    assign(justDoneReturningIds, Ids{});
    justDoneReturnDrawn = false;
    publishHeldTabs(std::nullopt);
}

void JustDoneMoments::publishHeldTabs(const std::optional<Orders>& frozen) {
    Ids groups;
    for (const auto& [id, hold] : justDoneHolds) {
        if (hold.group) groups.insert(*hold.group);
    }
    Orders kept;
    for (const auto& [group, order] : frozen ? *frozen : justDoneFrozenOrders) {
        if (groups.contains(group)) kept.emplace(group, order);
    }
    assign(justDoneFrozenOrders, std::move(kept));
    if (justDoneHolds.empty() && justDoneHeldTabs.empty()) return;
    std::map<std::string, std::set<PanelTab>> tabs;
    for (const auto& [id, hold] : justDoneHolds) tabs.emplace(id, hold.tabs);
    assign(justDoneHeldTabs, std::move(tabs));
}

} // namespace torvel
