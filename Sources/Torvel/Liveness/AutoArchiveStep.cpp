/*
 * Archives resting cards that have been quiet for the given hours. The step runs only with the
 * island collapsed, and handles the pass made before the wave is marked done apart, since its
 * stamps become one undo offer. A pass looks for a candidate, gathers tab membership, pins and
 * gone marked cards, then passes the chosen ids to the host, whose returned stamps decide what is
 * logged.
 */
#include "Torvel/Liveness/AutoArchiveStep.h"

#include "TorvelCore/Organization/Tabs/TabLens.h"
#include "TorvelCore/Status/Done/TidyClock.h"

#include <algorithm>

namespace torvel {

namespace {

bool rests(const SessionSnapshot& card) {
    return (card.status == AgentActivity::finishedFlare || card.status == AgentActivity::idle) && !card.archived;
}

} // namespace

void AutoArchiveStep::runAutoArchiveStep(int hours, TimePoint now) {
    if (hours < 1 || !host.islandCollapsed()) return;
    host.noteTidyVisibility();
    if (host.waveDone()) {
        autoArchivePass(hours, now);
        return;
    }
    if (!host.firstWaveMayRun()) return;
    ArchiveStamps stamps = autoArchivePass(hours, now);
    // The wave is marked done even when nothing was archived, so an empty first pass also ends the
    // chance of this undo.
    host.markWaveDone();
    if (!stamps.empty()) host.offerOwedUndo(ArchiveUndoBatch{ArchiveUndoBatch::FirstTidy{hours}, std::move(stamps)});
}

ArchiveStamps AutoArchiveStep::autoArchivePass(int hours, TimePoint now) {
    const std::map<std::string, SessionSnapshot>& sessions = host.sessions();
    // This early check spares the membership and pin lookups when no card qualifies. It ignores
    // priority and pins, so passing it can still end with no ids.
    const bool anyCandidate = std::any_of(sessions.begin(), sessions.end(), [&](const auto& entry) {
        const SessionSnapshot& card = entry.second;
        return rests(card) && TidyClock::isQuiet(card, hours, now) && !card.reminderIsSet() &&
               (!card.parked || host.markedSessionIsGone(entry.first));
    });
    if (!anyCandidate) return {};
    const TabMembership membership = host.tabMembership();
    const std::set<std::string> pinned = host.pinnedSessionIds();
    std::set<std::string> marked = membership.priority;
    marked.insert(pinned.begin(), pinned.end());
    std::set<std::string> goneMarked;
    for (const std::string& id : marked) {
        if (!membership.pending.contains(id) && !membership.done.contains(id)) continue;
        const auto card = sessions.find(id);
        // The host is asked last, only about cards that already rest and are quiet.
        if (card != sessions.end() && rests(card->second) && TidyClock::isQuiet(card->second, hours, now) &&
            host.markedSessionIsGone(id)) {
            goneMarked.insert(id);
        }
    }
    const std::vector<std::string> ids = autoArchiveIds(membership, pinned, goneMarked, sessions, hours, now);
    if (ids.empty()) return {};
    // Quiet times are taken before archiving because `sessions` refers to the host's own map,
    // where later reads would see changed cards.
    std::map<std::string, TimePoint> quietSince;
    for (const std::string& id : ids) {
        if (const std::optional<TimePoint> since = TidyClock::quietSince(sessions.at(id))) quietSince[id] = *since;
    }
    const ArchiveStamps stamps = host.archiveAutomatically(ids);
    for (const std::string& id : ids) {
        if (!stamps.contains(id)) continue;
        const auto since = quietSince.find(id);
        // Hours are cut to whole ones: 5400 seconds logs 1, and an unknown start logs 0.
        const long long quietHours =
            since == quietSince.end() ? 0 : static_cast<long long>(secondsBetween(since->second, now) / 3600);
        host.log("🗂️ auto-archive session=" + id + " quiet=" + std::to_string(quietHours) + "h after=" +
                 std::to_string(hours) + "h");
    }
    return stamps;
}

} // namespace torvel
