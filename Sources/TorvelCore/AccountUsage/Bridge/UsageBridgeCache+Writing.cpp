/*
 * Merges the usage that Claude Code reports to its status line into a cache file per configuration
 * folder. `write` drives it: it parses the payload, reads the stored file, merges each window on
 * its own, updates the reporting session's entry, prunes the sessions and replaces the file.
 * Several sessions may report the same window with older or newer figures, so each stored window
 * carries the time its figure was last confirmed. That stamp decides when a higher stored figure
 * may give way to a lower one.
 */
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"

#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace torvel::UsageBridgeCache {

namespace {

// A window needs both its figure and its reset; if either is missing or cannot be converted, the
// whole window is dropped.
std::optional<RateWindow> payloadWindow(const JSON* value, std::int64_t windowMinutes) {
    if (!value || !value->is_object()) return std::nullopt;
    const auto used = JSONReading::number(*value, "used_percentage");
    const auto resetsAt = JSONReading::number(*value, "resets_at");
    if (!used || !resetsAt) return std::nullopt;
    const auto roundedUsed = UsageNumbers::rounded(*used);
    if (!roundedUsed || !std::isfinite(*resetsAt)) return std::nullopt;
    // The cache stores resets in whole seconds too, so a stored reset and the same one reported
    // again compare equal in `mergedWindow`.
    const auto reset = UsageNumbers::instantFromSeconds(std::round(*resetsAt));
    if (!reset) return std::nullopt;
    return RateWindow{*roundedUsed, *reset, windowMinutes};
}

// A window without a readable stamp gives none, which `mergedWindow` treats as no ground for
// lowering its figure.
std::optional<TimePoint> stampOf(const JSON& root, std::string_view window) {
    const JSON* object = JSONReading::member(root, window);
    if (!object || !object->is_object()) return std::nullopt;
    const auto milliseconds = JSONReading::number(*object, "observedAtMs");
    if (!milliseconds) return std::nullopt;
    return UsageNumbers::instantFromMilliseconds(*milliseconds);
}

WindowObservations observations(const JSON& root) { return {stampOf(root, "fiveHour"), stampOf(root, "sevenDay")}; }

std::optional<RateWindow> liveAt(const std::optional<RateWindow>& window, TimePoint now) {
    if (window && window->resetsAt > now) return window;
    return std::nullopt;
}

// Lapsed windows drop out first, then the later reset wins, and for equal resets the higher
// figure. With 60% stored, a report of 55% for the same reset leaves 60% standing until its stamp
// is older than `carriedMaximumWindow`.
std::optional<RateWindow> mergedWindow(const std::optional<RateWindow>& stored, const std::optional<TimePoint>& stamp,
                                       const std::optional<RateWindow>& incoming, TimePoint now) {
    const auto old = liveAt(stored, now);
    const auto fresh = liveAt(incoming, now);
    if (!old) return fresh;
    if (!fresh) return old;
    // A later reset means a newer window, so its figure wins even when lower, such as 5% after
    // 90%.
    if (fresh->resetsAt > old->resetsAt) return fresh;
    if (fresh->resetsAt < old->resetsAt) return old;
    if (fresh->usedPercentage >= old->usedPercentage) return fresh;
    // A lagging session may still report less for the same window; only a high mark that no
    // report has confirmed for a while gives way.
    if (stamp && secondsBetween(*stamp, now) > carriedMaximumWindow) return fresh;
    return old;
}

TimePoint adoptedStamp(const std::optional<RateWindow>& merged, const std::optional<RateWindow>& incoming,
                       const std::optional<TimePoint>& storedStamp, TimePoint now) {
    // A report equal to the merged window confirms it and renews the stamp. Otherwise the old
    // stamp is carried on, so an unconfirmed high figure keeps ageing; without a stamp the ageing
    // starts now.
    if (merged == incoming) return now;
    return storedStamp.value_or(now);
}

JSON encodedWindow(const RateWindow& window, const std::optional<TimePoint>& observedAt) {
    JSON object = {{"usedPercentage", window.usedPercentage},
                   {"resetsAt", UsageNumbers::roundedSeconds(window.resetsAt)},
                   {"windowMinutes", window.windowMinutes}};
    if (observedAt) object["observedAtMs"] = UsageNumbers::roundedMilliseconds(*observedAt);
    return object;
}

bool sessionIdLess(const SessionReading& a, const SessionReading& b) {
    return Text::nfc(a.sessionId) < Text::nfc(b.sessionId);
}

} // namespace

FileManager FileManager::standard() {
    return FileManager{
        [](const std::string& path) { return FileContents::read(path); },
        [](const std::string& path, const Bytes& data) {
            // One temporary name per process: several sessions' bridges write the same file at once.
            const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
            // Mode 0600 lets only the owner read or write the file.
            return AtomicFile::write(path, asStringView(data), 0600, temporary).succeeded();
        },
    };
}

std::optional<RateWindows> parseStatusLinePayload(const Bytes& payload) {
    const auto json = JSONReading::parse(asStringView(payload));
    if (!json || !json->is_object()) return std::nullopt;
    const JSON* limits = JSONReading::member(*json, "rate_limits");
    if (!limits || !limits->is_object()) return std::nullopt;
    RateWindows windows{payloadWindow(JSONReading::member(*limits, "five_hour"), fiveHourWindowMinutes),
                        payloadWindow(JSONReading::member(*limits, "seven_day"), sevenDayWindowMinutes)};
    // One usable window is enough; the other stays empty and the merge can fill it from the stored
    // file.
    if (!windows.fiveHour && !windows.sevenDay) return std::nullopt;
    return windows;
}

RateWindows merged(const std::optional<RateWindows>& existing, const std::optional<WindowObservations>& existingObservedAt,
                   const RateWindows& incoming, TimePoint now) {
    const RateWindows stored = existing.value_or(RateWindows{});
    const WindowObservations stamps = existingObservedAt.value_or(WindowObservations{});
    return RateWindows{mergedWindow(stored.fiveHour, stamps.fiveHour, incoming.fiveHour, now),
                       mergedWindow(stored.sevenDay, stamps.sevenDay, incoming.sevenDay, now)};
}

RateWindows merged(const std::optional<RateWindows>& existing, const RateWindows& incoming, TimePoint now) {
    // Without stamps a higher stored figure for the same reset cannot age out, so it stands until
    // that reset passes.
    return merged(existing, std::nullopt, incoming, now);
}

EntryStamp entryStamp(const std::optional<SessionReading>& previous, const RateWindows& incoming,
                      const std::optional<std::string>& identity) {
    // An unknown current account says nothing new, so the session keeps the accounts it was last
    // stored with.
    if (!identity) return previous ? EntryStamp{previous->accountUuid, previous->storeAccountUuid} : EntryStamp{};
    if (!previous || !previous->accountUuid || *previous->accountUuid == *identity) return {identity, std::nullopt};
    // The same weekly window means the session still runs under its earlier account, although
    // the folder has since been signed in to another.
    const auto& before = previous->windows.sevenDay;
    // For a session stored under A in a folder now signed in to B, weekly resets 30 seconds apart
    // give account A with store B. Resets 60 seconds or more apart, or a missing weekly window,
    // give B alone.
    if (incoming.sevenDay && before && std::fabs(secondsBetween(before->resetsAt, incoming.sevenDay->resetsAt)) < 60) {
        return {previous->accountUuid, identity};
    }
    return {identity, std::nullopt};
}

std::vector<SessionReading> pruned(const std::vector<SessionReading>& entries, const std::optional<SessionReading>& adding,
                                   TimePoint now) {
    // Keyed by session id so that each session has one entry: a later duplicate replaces an
    // earlier one, and `adding` replaces the stored entry.
    std::map<std::string, SessionReading> byId;
    for (const SessionReading& entry : entries) byId.insert_or_assign(entry.sessionId, entry);
    if (adding) byId.insert_or_assign(adding->sessionId, *adding);

    std::vector<SessionReading> kept;
    for (auto& [id, entry] : byId) {
        if (!entry.windows.fiveHour && !entry.windows.sevenDay) continue;
        // An entry dated after `now` has a negative age and is kept.
        if (secondsBetween(entry.fetchedAt, now) > sessionRetention) continue;
        kept.push_back(std::move(entry));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const SessionReading& a, const SessionReading& b) { return a.fetchedAt > b.fetchedAt; });
    // The cut has to come between the two sorts: newest first makes it drop the oldest entries,
    // and the order by id afterwards keeps the result independent of which session reported last.
    if (kept.size() > maxSessions) kept.resize(maxSessions);
    std::stable_sort(kept.begin(), kept.end(), sessionIdLess);
    return kept;
}

std::optional<Bytes> encode(const RateWindows& windows, std::string_view dir, TimePoint fetchedAt,
                            const std::optional<std::string>& accountUuid, const std::optional<WindowObservations>& observed,
                            const std::vector<SessionReading>& sessions) {
    JSON root = {{"schema", schemaVersion},
                 {"writer", writerTag},
                 {"dir", dir},
                 {"fetchedAtMs", UsageNumbers::roundedMilliseconds(fetchedAt)}};
    // An empty uuid is left out like a missing one, so a reader finds no account rather than an
    // empty one.
    if (accountUuid && !accountUuid->empty()) root["accountUuid"] = *accountUuid;
    const WindowObservations stamps = observed.value_or(WindowObservations{});
    if (windows.fiveHour) root["fiveHour"] = encodedWindow(*windows.fiveHour, stamps.fiveHour);
    if (windows.sevenDay) root["sevenDay"] = encodedWindow(*windows.sevenDay, stamps.sevenDay);
    if (!sessions.empty()) {
        JSON entries = JSON::object();
        for (const SessionReading& session : sessions) {
            JSON entry = {{"fetchedAtMs", UsageNumbers::roundedMilliseconds(session.fetchedAt)}};
            if (session.accountUuid && !session.accountUuid->empty()) entry["accountUuid"] = *session.accountUuid;
            // The store account is written only beside a session account that it differs from; an
            // equal one would add nothing.
            if (session.accountUuid && session.storeAccountUuid && !session.storeAccountUuid->empty() &&
                *session.storeAccountUuid != *session.accountUuid) {
                entry["storeAccountUuid"] = *session.storeAccountUuid;
            }
            // Session windows carry no stamps of their own; the entry's `fetchedAtMs` dates both.
            if (session.windows.fiveHour) entry["fiveHour"] = encodedWindow(*session.windows.fiveHour, std::nullopt);
            if (session.windows.sevenDay) entry["sevenDay"] = encodedWindow(*session.windows.sevenDay, std::nullopt);
            entries[session.sessionId] = std::move(entry);
        }
        root["sessions"] = std::move(entries);
    }
    // nlohmann keeps object keys sorted, so the compact dump is the sorted form.
    const std::optional<std::string> text = JSONWriting::write(root);
    if (!text) return std::nullopt;   // text that is not UTF-8
    return bytesOf(*text);
}

bool write(const Bytes& payload, std::string_view forConfigDir, std::string_view homeDir, TimePoint now,
           const std::optional<std::string>& accountUuid, const std::optional<std::string>& sessionId,
           const FileManager& fileManager) {
    const auto incoming = parseStatusLinePayload(payload);
    if (!incoming) return false;
    // Normalised once for both the file path and the stored `dir`, so two Unicode spellings of a
    // folder share one cache.
    const std::string dir = Text::nfc(forConfigDir);
    const std::string file = path(dir, homeDir);

    std::optional<RateWindows> storedWindows;
    std::optional<WindowObservations> storedStamps;
    std::vector<SessionReading> entries;
    if (const auto bytes = fileManager.readFile(file)) {
        if (const auto root = JSONReading::parse(asStringView(*bytes)); root && root->is_object()) {
            // Read before the account comparison, so sessions survive a change of account in the
            // folder.
            entries = sessions(&*root);
            // Windows of another account say nothing about this one's; its sessions stay.
            const auto storedAccount = JSONReading::string(*root, "accountUuid");
            // Only two known and different uuids discard the stored windows; when either is
            // missing, they are still merged.
            if (!(storedAccount && accountUuid && *storedAccount != *accountUuid)) {
                if (auto limits = AccountUsageParser::parseLimitsObject(*root)) storedWindows = limits->windows;
                storedStamps = observations(*root);
            }
        }
    }

    const RateWindows result = merged(storedWindows, storedStamps, *incoming, now);
    // With no live window on either side, the existing file is left untouched.
    if (!result.fiveHour && !result.sevenDay) return false;
    const WindowObservations stored = storedStamps.value_or(WindowObservations{});
    const WindowObservations stamps{adoptedStamp(result.fiveHour, incoming->fiveHour, stored.fiveHour, now),
                                    adoptedStamp(result.sevenDay, incoming->sevenDay, stored.sevenDay, now)};

    std::optional<SessionReading> entry;
    if (sessionId) {
        // Only live windows enter the session's entry. When both have lapsed the entry is empty,
        // and `pruned` lets it replace the stored one and then drops it, which removes the
        // session.
        const RateWindows live{liveAt(incoming->fiveHour, now), liveAt(incoming->sevenDay, now)};
        std::optional<SessionReading> previous;
        for (const SessionReading& candidate : entries) {
            // The last match wins, as it does for duplicates in `pruned`.
            if (candidate.sessionId == *sessionId) previous = candidate;
        }
        // Needs the session's stored entry, so it runs before `pruned` replaces that entry with
        // the new one.
        EntryStamp accounts = entryStamp(previous, live, accountUuid);
        entry = SessionReading{*sessionId, live, now, std::move(accounts.account), std::move(accounts.store)};
    }
    entries = pruned(entries, entry, now);

    const auto data = encode(result, dir, now, accountUuid, stamps, entries);
    // Text that cannot be encoded ends the call before the write, so the previous file stays in
    // place.
    if (!data) return false;
    return fileManager.writeAtomically(file, *data);
}

} // namespace torvel::UsageBridgeCache
