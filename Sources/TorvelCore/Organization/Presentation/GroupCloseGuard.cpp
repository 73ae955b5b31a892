/*
 * Keeps timed records of endings, departed hosts, done cards and a closed stream, and judges from
 * them whether an ending belongs to a group close. The note methods write the records, `refuses`
 * judges a done card up front, and `takeBack` judges the noted mints again once later endings or
 * departures are known. Both share `endedInAGroup` for the burst test. Not every call prunes, so
 * the const queries set their own time limits and may meet records past the window.
 */
#include "TorvelCore/Organization/Presentation/GroupCloseGuard.h"

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

template <typename Map, typename TimeOf>
void eraseOlderThan(Map& map, TimePoint cutoff, TimeOf timeOf) {
    std::erase_if(map, [&](const auto& entry) { return timeOf(entry.second) < cutoff; });
}

TimePoint itself(TimePoint t) { return t; }

} // namespace

// Only records strictly before the cutoff go: pruning at 100 sets it to 40, so a record from 40
// stays and one from 39 is dropped.
void GroupCloseGuard::prune(TimePoint at) {
    const TimePoint cutoff = addingSeconds(at, -hostGoneWindow);
    eraseOlderThan(endings, cutoff, itself);
    eraseOlderThan(formerEndings, cutoff, itself);
    eraseOlderThan(hostsGone, cutoff, itself);
    eraseOlderThan(mints, cutoff, [](const Mint& mint) { return mint.at; });
    if (streamClosure && streamClosure->at < cutoff) streamClosure.reset();
}

void GroupCloseGuard::noteEnding(const std::string& id, TimePoint at) {
    prune(at);
    endings.try_emplace(id, at);
}

// After an ending at 0, a return at 10 changes nothing. A return at 11 moves the ending to
// `formerEndings` and drops the mint, so `takeBack` no longer names that id.
void GroupCloseGuard::noteRevived(const std::string& id, TimePoint at) {
    auto ending = endings.find(id);
    if (ending == endings.end()) return;
    const TimePoint endedAt = ending->second;
    // Back within the flight time, it is still the same ending (a late event of a closing agent).
    if (secondsBetween(endedAt, at) <= inFlight) return;
    endings.erase(ending);
    formerEndings[id] = endedAt;
    mints.erase(id);
}

void GroupCloseGuard::noteHostGone(const Host& host, TimePoint at) {
    prune(at);
    hostsGone[host] = at;
    // Herdr is already known to be gone, so no verdict on its daemon is awaited any more.
    if (host.isHerdr()) streamClosure.reset();
}

void GroupCloseGuard::noteMinted(const std::string& id, bool declared, const std::vector<Host>& hosts,
                                 TimePoint at) {
    prune(at);
    mints[id] = Mint{at, declared, hosts};
}

bool GroupCloseGuard::refuses(const std::string& id, bool declared, const std::vector<Host>& hosts,
                              TimePoint at) const {
    // A departed host refuses even a declared session, so this loop has to come before the
    // `declared` check. A departure dated after `at` does not count.
    for (const Host& host : hosts) {
        auto gone = hostsGone.find(host);
        if (gone == hostsGone.end()) continue;
        const double since = secondsBetween(gone->second, at);
        if (since >= 0 && since <= hostGoneWindow) return true;
    }
    // A session that declared itself done keeps its done card even inside a burst of endings.
    if (declared) return false;
    return endedInAGroup(id, at);
}

bool GroupCloseGuard::endedInAGroup(const std::string& id, TimePoint at) const {
    auto own = endings.find(id);
    // Without a recorded ending the session is taken to end at `at`, so the question can be asked
    // before `noteEnding`.
    const TimePoint mine = own != endings.end() ? own->second : at;

    // One time per id, with a current ending overwriting a former one, so a session that ended
    // twice does not count twice towards the threshold.
    std::map<std::string, TimePoint> all = formerEndings;
    for (const auto& [other, time] : endings) all[other] = time;
    all[id] = mine;

    std::vector<TimePoint> near;
    for (const auto& entry : all) {
        if (std::fabs(secondsBetween(mine, entry.second)) <= simultaneity) near.push_back(entry.second);
    }
    std::sort(near.begin(), near.end());

    // A window that qualifies can slide forward to its first ending, so it is enough to try
    // endings as starts. Endings at 0, 3 and 5 share the window from 0 to 5 and reach the
    // threshold; with 0, 4 and 8 no window holds more than two.
    for (TimePoint windowStart : near) {
        const TimePoint windowEnd = addingSeconds(windowStart, simultaneity);
        if (!(windowStart <= mine && mine <= windowEnd)) continue;
        const auto inWindow = std::count_if(near.begin(), near.end(), [&](TimePoint t) {
            return windowStart <= t && t <= windowEnd;
        });
        if (inWindow >= threshold) return true;
    }
    return false;
}

std::vector<std::string> GroupCloseGuard::takeBack(TimePoint at) {
    prune(at);
    std::vector<std::string> taken;
    for (const auto& entry : mints) {  // the map walks the ids in ascending order
        const std::string& id = entry.first;
        const Mint& mint = entry.second;
        // A host that left before the mint gives a negative difference and also counts; one that
        // left 6 seconds after it does not.
        bool hostLeftWithIt = std::any_of(mint.hosts.begin(), mint.hosts.end(), [&](const Host& host) {
            auto gone = hostsGone.find(host);
            return gone != hostsGone.end() && secondsBetween(mint.at, gone->second) <= simultaneity;
        });
        if (hostLeftWithIt || (!mint.declared && endedInAGroup(id, at))) taken.push_back(id);
    }
    // Erasing waits until the walk is over, because erasing the current entry inside the loop
    // would invalidate its iterator.
    for (const std::string& id : taken) mints.erase(id);
    return taken;
}

void GroupCloseGuard::noteStreamClosed(std::int32_t daemonPid, TimePoint at) {
    prune(at);
    streamClosure = StreamClosure{at, daemonPid};
}

// Asking does not clear the closure, so the same pid comes back until a verdict, a herdr departure
// or the window's end.
std::optional<std::int32_t> GroupCloseGuard::daemonAwaitingVerdict(TimePoint at) const {
    if (!streamClosure || secondsBetween(streamClosure->at, at) > hostGoneWindow) return std::nullopt;
    return streamClosure->daemonPid;
}

void GroupCloseGuard::noteDaemonVerdict(bool alive, TimePoint at) {
    // A closure of a live daemon simply expires.
    if (alive || !streamClosure) return;
    if (secondsBetween(streamClosure->at, at) > hostGoneWindow) return;
    // The departure is dated back to the closing: a stream closed at 100 with a dead verdict at
    // 130 makes herdr gone since 100, so it refuses cards up to 160. The time is copied because
    // the closure is reset below.
    const TimePoint closedAt = streamClosure->at;
    prune(closedAt);
    hostsGone[Host::herdr()] = closedAt;
    streamClosure.reset();
}

std::vector<GroupCloseGuard::Host> GroupCloseGuard::hosts(const SessionSnapshot& of) {
    std::vector<Host> result;
    const std::string paneKey(herdrPaneKey);
    // A captured but empty pane id hides an inherited one.
    const std::string* pane = nullptr;
    if (auto captured = of.capturedEnvironment.find(paneKey); captured != of.capturedEnvironment.end()) {
        pane = &captured->second;
    } else if (auto inherited = of.inheritedEnvironment.find(paneKey); inherited != of.inheritedEnvironment.end()) {
        pane = &inherited->second;
    }
    if (pane && !pane->empty()) result.push_back(Host::herdr());
    if (of.termBundleId && !of.termBundleId->empty()) result.push_back(Host::app(*of.termBundleId));
    return result;
}

} // namespace torvel
