/*
 * Turns successive session snapshots into log rows by comparing each card with the observation
 * kept from its last look. observe chooses the cards: all of them on a full pass, otherwise those
 * whose revision moved or whose next quiet threshold is due. observeCard writes what changed,
 * stores the new observation and schedules the next threshold. quietDue, ordered by time, and
 * quietDueOf, keyed by card, mirror each other and must change together.
 */
#include "TorvelCore/Status/Done/DoneRecordLog.h"

#include "TorvelCore/Status/Done/SessionDoneSeal.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace torvel {

namespace {

// Minutes, in ascending order: the search for the next due threshold takes the first one not yet
// reached.
constexpr std::array<int, 5> quietThresholds{5, 15, 30, 60, 120};

bool hasMonitor(const SessionSnapshot& session) {
    return !session.monitorTaskIds.empty() ||
           std::any_of(session.backgroundTasks.begin(), session.backgroundTasks.end(),
                       [](const BackgroundTask& task) { return task.isMonitor; });
}

} // namespace

void DoneRecordLog::observe(const Sessions& sessions, TimePoint at, const CardRevisions* revisions) {
    if (!enabled) return;
    std::optional<std::set<std::string>> moved = revisions ? cursor.look(*revisions) : std::nullopt;
    // A clock set back may take quiet minutes back from any card.
    if (lastObservedAt && at < *lastObservedAt) moved.reset();
    lastObservedAt = at;
    // Without a list of moved cards, everything is looked at again; the schedule can be emptied
    // because observeCard enters each card anew.
    if (!moved) {
        std::erase_if(observations, [&](const auto& entry) { return !sessions.contains(entry.first); });
        std::erase_if(ended, [&](const auto& entry) { return !sessions.contains(entry.first); });
        quietDue.clear();
        quietDueOf.clear();
        for (const auto& [id, session] : sessions) observeCard(id, session, at);
        return;
    }
    std::set<std::string> candidates = std::move(*moved);
    // Time alone makes a card quiet without moving its revision, so due cards join the candidates
    // here. The loop finishes before any card is observed, so a card that schedules itself in the
    // past again waits for the next call.
    while (!quietDue.empty() && quietDue.begin()->first <= at) {
        candidates.insert(quietDue.begin()->second);
        quietDueOf.erase(quietDue.begin()->second);
        quietDue.erase(quietDue.begin());
    }
    for (const std::string& id : candidates) {
        const auto card = sessions.find(id);
        if (card != sessions.end()) {
            observeCard(id, card->second, at);
            continue;
        }
        // The card is gone; if its id comes back, it counts as seen for the first time.
        observations.erase(id);
        ended.erase(id);
        forgetQuietDue(id);
    }
}

void DoneRecordLog::observeCard(const std::string& id, const SessionSnapshot& session, TimePoint at) {
    const auto known = observations.find(id);
    const std::optional<Observation> previous =
        known == observations.end() ? std::nullopt : std::optional<Observation>(known->second);
    Observation current = observation(session);
    // The same id with another start time is a new life of the card: it inherits no reported seal
    // or threshold.
    const bool reborn = previous && previous->birth != current.birth;
    // Only a first or a later interaction time counts; one that vanishes or moves back does not.
    const bool interacted = previous && current.interaction && current.interaction != previous->interaction &&
                            (!previous->interaction || *current.interaction > *previous->interaction);

    bool stirred = false;
    bool resumed = false;
    if (previous && !previous->running && current.running) {
        stirred = resumed = true;
    } else if (previous && previous->turnEndSeen) {
        // After a seen turn end, an interaction alone stirs the card, but it resumes only once the
        // turn end is no longer seen.
        stirred = interacted || reborn || !current.turnEndSeen;
        resumed = !current.turnEndSeen;
    } else {
        stirred = interacted || reborn;
    }
    if (stirred) {
        // A later process end of this same birth is news again.
        ended.erase(id);
        if (interacted && !reborn) write(Kind::userInteraction, id, session, at, Extras{});
        if (resumed && !reborn) {
            write(Kind::activityResumed, id, session, at,
                  Extras{std::nullopt, interacted ? "user_interaction" : "unknown", false});
        }
    }

    if (!session.archived && session.gitFacts) {
        // The card without its done mark and exit seal: only the git facts may seal it.
        SessionSnapshot plain = session;
        plain.manuallyDone = false;
        plain.exitSealed = false;
        current.git = sessionDoneSeal(plain, session.gitFacts);
    }
    // Written when the seal appears and not repeated while it holds, unless the card was reborn or
    // the user interacted.
    if (current.git && !(previous && previous->git && !reborn && !interacted)) {
        write(Kind::shadowGit, id, session, at, Extras{std::nullopt, std::nullopt, !previous || reborn});
    }

    const std::optional<double> minutes = elapsed(session, at);
    // Everything of the quiet rule but the minutes, which the clock alone moves on.
    const bool restsQuietly = !session.archived && !session.sealVetoed &&
                              (session.status == AgentActivity::finishedFlare ||
                               session.status == AgentActivity::idle) &&
                              sessionEndedLastTurnCleanly(session) && !current.running && !hasMonitor(session) &&
                              !(session.subagentProgress && session.subagentProgress->counts().unknown != 0);
    if (restsQuietly && minutes) {
        for (int threshold : quietThresholds) {
            if (*minutes >= threshold) current.quiet.insert(threshold);
        }
    }
    // Thresholds already reported. With 5 and 15 known and 31 minutes elapsed, only 30 is written;
    // on a first look 5, 15 and 30 each get a row.
    const std::set<int> base = (interacted || reborn || !previous) ? std::set<int>{} : previous->quiet;
    for (int threshold : current.quiet) {
        if (!base.contains(threshold)) {
            write(Kind::shadowQuiet, id, session, at, Extras{threshold, std::nullopt, !previous || reborn});
        }
    }
    // The old entry must go first, since emplace would keep an existing due time in quietDueOf
    // while quietDue gained a second one.
    forgetQuietDue(id);
    if (restsQuietly) {
        const auto next = std::find_if(quietThresholds.begin(), quietThresholds.end(),
                                       [&](int threshold) { return !current.quiet.contains(threshold); });
        if (next != quietThresholds.end()) {
            // Counted from the time the card entered its bucket, not from now: at 31 minutes the
            // next look is due 60 minutes after entry. Past 120 nothing is scheduled.
            const TimePoint due = addingSeconds(session.enteredBucketAt, *next * 60.0);
            quietDue.emplace(due, id);
            quietDueOf.emplace(id, due);
        }
    }
    // Stored last, because every comparison above needs the previous look.
    observations[id] = std::move(current);
}

void DoneRecordLog::forgetQuietDue(const std::string& id) {
    const auto due = quietDueOf.find(id);
    if (due == quietDueOf.end()) return;
    quietDue.erase({due->second, id});
    quietDueOf.erase(due);
}

} // namespace torvel
