/*
 * Sorts session ids into tab sets, cuts the panel's groups down to the selected tabs and picks the
 * cards old enough to archive. The membership comes first: the ids alive under a selection are the
 * union of its sets, the lens keeps only those ids in the groups, and the residue compares the
 * groups before and after the lens. The finishing ids are a separate step that has the form the
 * membership takes as input. No state is kept between calls, and the current time is always passed
 * in.
 */
#include "TorvelCore/Organization/Tabs/TabLens.h"

#include "TorvelCore/Organization/Document/OrganizationText.h"

#include <algorithm>
#include <unordered_map>

namespace torvel {

namespace {

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// The newest of the interaction, stir and limit stall times that are set. The plain lastActivity
// counts only when none of them is: with an interaction at 100, a stir at 140 and lastActivity at
// 200, the result is 140.
TimePoint lastActivityOf(const SessionSnapshot& session) {
    std::optional<TimePoint> latest;
    const auto consider = [&](std::optional<TimePoint> at) {
        if (at && (!latest || *at > *latest)) latest = at;
    };
    consider(session.lastRealInteractionAt);
    consider(session.lastStirAt);
    if (session.limitStall) consider(session.limitStall->occurredAt());
    return latest.value_or(session.lastActivity);
}

} // namespace

TabMembership tabMembership(const std::map<std::string, SessionSnapshot>& sessions, const std::set<std::string>& pending,
                            const std::set<std::string>& sealed, const std::set<std::string>& parked,
                            const std::set<std::string>& finishing, const std::set<std::string>& excluded) {
    TabMembership membership;
    for (const auto& [id, session] : sessions) {
        // This skip comes before all four sets, so a sealed or parked card caught here is missing
        // from Done and Priority too.
        if (excluded.contains(id) || session.status == AgentActivity::needsInput || session.reminderFiredAt ||
            session.archived || isCoworkPresenceCard(session)) {
            continue;
        }
        // A manual done mark beats both the working status and the finishing grace, so such a card
        // can still count as pending.
        const bool working = (isWorking(session.status) || finishing.contains(id)) && !session.manuallyDone;
        // The map runs in ascending id order, so each id belongs at the end of its set and the
        // hint spares a search.
        if (working) membership.working.insert(membership.working.end(), id);
        // A card still finishing rests only once its grace is over: it is counted once, as working.
        if (pending.contains(id) && !working) membership.pending.insert(membership.pending.end(), id);
        // Done and Priority ignore the working state: a sealed, parked card that is working is in
        // three sets at once.
        if (sealed.contains(id)) membership.done.insert(membership.done.end(), id);
        if (parked.contains(id)) membership.priority.insert(membership.priority.end(), id);
    }
    return membership;
}

std::optional<std::set<std::string>> tabAliveIds(const TabMembership& membership, const TabSelection& selection) {
    // No value means no lens. An empty set would instead make applyTabLens drop each group that
    // has cards.
    if (selection.isAll()) return std::nullopt;
    std::set<std::string> alive;
    for (PanelTab tab : selection.tabs) {
        const std::set<std::string>& ids = membership.ids(tab);
        alive.insert(ids.begin(), ids.end());
    }
    return alive;
}

std::vector<PanelGroup> applyTabLens(const std::vector<PanelGroup>& groups, const std::set<std::string>& alive,
                                     const std::set<std::string>& keeping) {
    std::vector<PanelGroup> kept;
    kept.reserve(groups.size());
    for (const PanelGroup& group : groups) {
        // Only a group that was already empty can stay through `keeping`; one that the lens
        // empties is dropped below, even if its header is listed.
        if (group.ids.empty()) {
            if (keeping.contains(group.header)) kept.push_back(group);
            continue;
        }
        PanelGroup lensed{group.header, {}};
        for (const std::string& id : group.ids) {
            if (alive.contains(id)) lensed.ids.push_back(id);
        }
        if (!lensed.ids.empty()) kept.push_back(std::move(lensed));
    }
    return kept;
}

TabResidue tabResidue(const std::vector<PanelGroup>& before, const std::vector<PanelGroup>& after) {
    std::unordered_map<std::string, std::size_t> counts;
    // Groups are matched by header; if a header repeats, the size of its first group is the one
    // kept.
    for (const PanelGroup& group : after) counts.try_emplace(group.header, group.ids.size());
    TabResidue residue;
    for (const PanelGroup& group : before) {
        const auto found = counts.find(group.header);
        // Cards of a wholly hidden group are not added to the card count. From A with 5 and B with
        // 3 cards down to A with 2, the residue is 1 group and 3 cards.
        if (found == counts.end()) {
            ++residue.groups;
        } else if (group.ids.size() > found->second) {
            residue.cards += static_cast<int>(group.ids.size() - found->second);
        }
    }
    return residue;
}

std::set<std::string> focusFinishingIds(const std::map<std::string, SessionSnapshot>& sessions, TimePoint now) {
    std::set<std::string> finishing;
    for (const auto& [id, session] : sessions) {
        // The limit is exclusive: a flare 4 seconds old is still finishing, one of exactly 5
        // seconds is not.
        if (session.status == AgentActivity::finishedFlare && !session.flareSuppressed &&
            secondsBetween(session.enteredBucketAt, now) < focusFinishingGrace) {
            finishing.insert(finishing.end(), id);
        }
    }
    return finishing;
}

bool isCoworkPresenceCard(const SessionSnapshot& session) {
    return session.source == "cowork" && !session.coworkAuditDriven;
}

std::vector<std::string> autoArchiveIds(const TabMembership& membership, const std::set<std::string>& pinned,
                                        const std::set<std::string>& goneMarked,
                                        const std::map<std::string, SessionSnapshot>& sessions, long long hours,
                                        TimePoint now) {
    if (hours <= 0) return {};
    // In doubles and clamped: a huge stored setting must not overflow into a short span.
    const double span = std::min(static_cast<double>(hours) * 3600.0, 1e15);
    std::set<std::string> protectedIds = membership.priority;
    protectedIds.insert(pinned.begin(), pinned.end());
    // Runs after both sets are merged, so a gone mark lifts the protection of a pin as well as
    // that of priority.
    for (const std::string& gone : goneMarked) protectedIds.erase(gone);

    std::vector<std::pair<TimePoint, std::string>> archivable;
    // Merging into a set means a card that is both pending and done is looked at once.
    std::set<std::string> candidates = membership.pending;
    candidates.insert(membership.done.begin(), membership.done.end());
    for (const std::string& id : candidates) {
        // A sealed card can be in Done while it works, so membership in Done alone does not make
        // it archivable.
        if (protectedIds.contains(id) || membership.working.contains(id)) continue;
        const auto found = sessions.find(id);
        if (found == sessions.end()) continue;
        const SessionSnapshot& session = found->second;
        const bool resting = session.status == AgentActivity::finishedFlare || session.status == AgentActivity::idle;
        // The snapshot's own parked flag protects a card even when the priority set lacks it, and
        // a gone mark lifts that too.
        if (!resting || session.archived || session.reminderDueAt || (session.parked && !goneMarked.contains(id))) {
            continue;
        }
        const TimePoint last = lastActivityOf(session);
        // The limit is inclusive: with 2 hours, a card whose last activity is exactly 7200 seconds
        // old is taken.
        if (secondsBetween(last, now) >= span) archivable.emplace_back(last, id);
    }
    std::stable_sort(archivable.begin(), archivable.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return OrganizationText::ascending(a.second, b.second);
    });
    std::vector<std::string> ids;
    ids.reserve(archivable.size());
    for (auto& [at, id] : archivable) ids.push_back(std::move(id));
    return ids;
}

} // namespace torvel
