/*
 * Works out which account each usage reading belongs to, keeping no state between calls.
 * `attribute` first strips windows that have ended, lets `dated` drop repeats and correct times,
 * and then groups readings into families that share a provider and a reset minute. Each family
 * votes through its held account hints and its sessions; families whose sessions changed account
 * wait until the clear ones are settled, and the rest go to `chosenAccount` or to each reading's
 * own fallback. `sessionActivity` builds the times that `dated` relies on, using a session-to-path
 * map of the kind `transcriptIndex` returns.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageConstants.h"
#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"
#include "TorvelCore/Support/PathString.h"

#include <algorithm>
#include <cmath>

namespace torvel::AccountUsageReader {

namespace {

constexpr std::string_view codexAccountPrefix = "codex-account:";
// 5 × 3600 seconds, taken off a window's reset time to get the moment it began.
constexpr double fiveHourSeconds = 18'000;

using Readings = std::vector<UsageReading>;

bool codexSource(const UsageReading& reading) { return reading.source && isCodex(*reading.source); }

std::optional<std::int64_t> flooredMinute(TimePoint at) {
    const double minutes = std::floor(secondsSince1970(at) / 60.0);
    // Casting a double outside the range of int64 is undefined, so such values give null. The test
    // is written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(minutes > -9.2e18 && minutes < 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(minutes);
}

std::optional<std::int64_t> minute(const RateWindow& window) { return flooredMinute(window.resetsAt); }

// Codex states its resets to the second and a later report of one week lands in the same minute;
// Claude's sources disagree by a few seconds around the minute, so they are rounded.
std::optional<std::int64_t> weekMinute(const UsageReading& reading) {
    if (!reading.windows.sevenDay) return std::nullopt;
    if (codexSource(reading)) return flooredMinute(reading.windows.sevenDay->resetsAt);
    // Resets at 3598 s and 3602 s are 59.97 and 60.03 minutes: both round to 60, while flooring
    // would split them into 59 and 60 and so into two families.
    return UsageNumbers::rounded(secondsSince1970(reading.windows.sevenDay->resetsAt) / 60.0);
}

// Holds references to the maps given to `attribute`, so it must not outlive that call.
struct Context {
    const std::map<std::string, std::string>& storeKey;
    const std::map<std::string, std::string>& sessionAccounts;
    const std::map<std::string, std::string>& sessionAccountsLatest;
    const std::map<std::string, std::string>& codexAccounts;

    // The account a reading points to by itself: its hint, else the key stored for its folder,
    // else the folder path. There is a result for every reading, which lets it serve as the last
    // resort.
    std::string fallback(const UsageReading& reading) const {
        if (reading.accountHint) return *reading.accountHint;
        if (const auto found = storeKey.find(reading.dir); found != storeKey.end()) return found->second;
        return reading.dir;
    }

    // Builds the key that puts readings of one window together. A weekly key has no folder in it,
    // so a Claude week resetting in minute 5000 is "claude:w:5000" wherever it was read, and one
    // vote can settle several folders. A five-hour key adds the fallback, so two accounts whose
    // short windows merely end in the same minute stay apart.
    std::optional<std::string> family(const UsageReading& reading) const {
        const std::string provider = codexSource(reading) ? "codex" : "claude";
        if (reading.windows.sevenDay) {
            const std::optional<std::int64_t> week = weekMinute(reading);
            // A week without a usable minute gives no key at all, even if a five-hour window is
            // present; `attribute` then leaves the reading out.
            if (!week) return std::nullopt;
            return provider + ":w:" + std::to_string(*week);
        }
        if (reading.windows.fiveHour) {
            const std::optional<std::int64_t> five = minute(*reading.windows.fiveHour);
            if (!five) return std::nullopt;
            return provider + ":f:" + fallback(reading) + ":" + std::to_string(*five);
        }
        return std::nullopt;
    }

    std::optional<std::string> lookup(const std::map<std::string, std::string>& table, const UsageReading& reading) const {
        if (!reading.sessionId) return std::nullopt;
        const auto found = table.find(*reading.sessionId);
        return found == table.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    // A tie goes to the account more readings name as their own, then to the smaller key.
    std::optional<std::string> decide(const std::map<std::string, int>& tally, const Readings& among) const {
        // Null means that nobody voted, which the caller must tell apart from a tie.
        if (tally.empty()) return std::nullopt;
        int most = 0;
        for (const auto& [account, count] : tally) most = std::max(most, count);
        std::vector<std::string> tied;
        for (const auto& [account, count] : tally) {
            if (count == most) tied.push_back(account);
        }
        if (tied.size() == 1) return tied.front();
        std::map<std::string, int> named;
        // Votes play no part here: this counts the fallback of each member, including those that
        // could not vote.
        for (const UsageReading& reading : among) ++named[fallback(reading)];
        std::string best = tied.front();   // the map gives them in ascending order
        for (const std::string& account : tied) {
            // The strict comparison keeps the earlier, smaller key on equal counts. With "a" and
            // "b" tied, one reading naming "a" and two naming "b" give "b"; one each gives "a".
            if (named[account] > named[best]) best = account;
        }
        return best;
    }
};

// The sort key for deferred families: the latest weekly minute, else the latest five-hour minute,
// else 0. A week wins even when a five-hour reset is later.
std::int64_t resetMinute(const Readings& readings) {
    std::optional<std::int64_t> week;
    std::optional<std::int64_t> five;
    for (const UsageReading& reading : readings) {
        if (const auto value = weekMinute(reading); value && (!week || *value > *week)) week = value;
        if (reading.windows.fiveHour) {
            if (const auto value = minute(*reading.windows.fiveHour); value && (!five || *value > *five)) five = value;
        }
    }
    return week ? *week : five.value_or(0);
}

bool isWeekly(const Readings& readings) {
    return std::any_of(readings.begin(), readings.end(), [](const UsageReading& r) { return r.windows.sevenDay.has_value(); });
}

// What no vote settled: a Codex week goes to the account its rollouts name, else the home's one
// account, else the default home's key; everything else stays with its own fallback.
std::optional<std::string> chosenAccount(const Readings& group, const Context& context,
                                         const std::map<std::string, std::set<std::int64_t>>& rolloutMinutes) {
    // Null tells `attribute` to place the readings one by one. A single reading from another
    // source, or a group without a week, is enough for that.
    if (!isWeekly(group) || !std::all_of(group.begin(), group.end(), codexSource)) return std::nullopt;
    const UsageReading* newest = nullptr;
    for (const UsageReading& reading : group) {
        // Only readings whose fallback is a Codex account key compete. The newest by creation
        // wins, then by fetch time, then the smaller key; a missing creation time counts as the
        // distant past, so it loses to a known one.
        if (!context.fallback(reading).starts_with(codexAccountPrefix)) continue;
        if (!newest) {
            newest = &reading;
            continue;
        }
        const TimePoint created = reading.createdAt.value_or(distantPast());
        const TimePoint newestCreated = newest->createdAt.value_or(distantPast());
        if (created != newestCreated) {
            if (created > newestCreated) newest = &reading;
        } else if (reading.fetchedAt != newest->fetchedAt) {
            if (reading.fetchedAt > newest->fetchedAt) newest = &reading;
        } else if (context.fallback(reading) < context.fallback(*newest)) {
            newest = &reading;
        }
    }
    if (newest) return context.fallback(*newest);

    std::set<std::string> homeAccounts;
    bool everyHomeKnown = true;
    for (const UsageReading& reading : group) {
        const auto found = context.codexAccounts.find(reading.dir);
        if (found == context.codexAccounts.end()) {
            everyHomeKnown = false;
        } else {
            homeAccounts.insert(found->second);
        }
    }
    // The home's account is used only if every reading comes from a known home and all homes agree
    // on one account. If rollouts already show weeks for that account, the home alone is too
    // little to give it this week, which none of the group's readings name as its own.
    if (everyHomeKnown && homeAccounts.size() == 1) {
        const auto evidence = rolloutMinutes.find(*homeAccounts.begin());
        if (evidence == rolloutMinutes.end() || evidence->second.empty()) return *homeAccounts.begin();
    }
    for (const UsageReading& reading : group) {
        std::string key = context.fallback(reading);
        if (PathString::lastPathComponent(key) == ".codex") return key;
    }
    // One key for the whole group keeps its week in one piece, and taking the smallest makes the
    // result independent of the order of the readings. A family has at least one member, so a key
    // is found.
    std::optional<std::string> smallest;
    for (const UsageReading& reading : group) {
        std::string key = context.fallback(reading);
        if (!smallest || key < *smallest) smallest = std::move(key);
    }
    return smallest;
}

} // namespace

// Flattens the per-folder transcripts into one map by session id. If two folders list the same
// session, the folder with the greater key wins, because it is visited later and overwrites.
std::map<std::string, std::string> transcriptIndex(const std::map<std::string, ClaudeUsageScanner::Snapshot>& of) {
    std::map<std::string, std::string> index;
    for (const auto& [folder, snapshot] : of) {
        for (const auto& [sessionId, path] : snapshot.transcripts) index[sessionId] = path;
    }
    return index;
}

// Returns `known` plus the last write time of each bridge session whose transcript has gone quiet.
// Sessions come from the bridge readings in the folders and from the orphan caches.
std::map<std::string, TimePoint> sessionActivity(const std::map<std::string, TimePoint>& known,
                                                 const std::vector<DirSignals>& signals,
                                                 const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
                                                 const std::map<std::string, std::string>& transcripts, TimePoint now,
                                                 const ClaudeConfigPaths::LastWrite& lastWrite) {
    std::set<std::string> sessions;
    for (const DirSignals& folder : signals) {
        for (const UsageReading& reading : folder.readings) {
            if (reading.source == LimitsSource::skerrowBridge && reading.sessionId) sessions.insert(*reading.sessionId);
        }
    }
    for (const auto& [key, cache] : orphanCaches) {
        for (const UsageBridgeCache::SessionReading& session : cache.sessions) sessions.insert(session.sessionId);
    }
    std::map<std::string, TimePoint> activity = known;
    for (const std::string& sessionId : sessions) {
        // A session already known keeps its time and costs no further call to `lastWrite`.
        if (activity.contains(sessionId)) continue;
        const auto transcript = transcripts.find(sessionId);
        if (transcript == transcripts.end()) continue;
        const std::optional<TimePoint> written = lastWrite(transcript->second);
        // Sessions without a transcript or a write time are left out, so `dated` leaves the fetch
        // time of their readings alone.
        if (!written) continue;
        // A transcript written lately may still be running; only a quiet one dates its readings.
        if (secondsBetween(*written, now) > AccountUsageConstants::staleAfter + AccountUsageConstants::clockSkewTolerance) {
            activity.emplace(sessionId, *written);
        }
    }
    return activity;
}

// Drops herdr readings that repeat the bridge and moves bridge readings back to when their session
// was last active. Other readings pass unchanged and in order.
std::vector<UsageReading> dated(std::vector<UsageReading> readings, const std::map<std::string, TimePoint>& activity) {
    std::map<std::string, std::vector<RateWindows>> bridgeWindows;
    for (const UsageReading& reading : readings) {
        // Collected in a pass of its own so that a herdr reading is recognised even when it stands
        // before the bridge reading it repeats.
        if (reading.source == LimitsSource::skerrowBridge) bridgeWindows[reading.dir].push_back(reading.windows);
    }
    std::vector<UsageReading> result;
    result.reserve(readings.size());
    for (UsageReading& reading : readings) {
        if (reading.source == LimitsSource::herdr) {
            // herdr repeats what the bridge of the same folder saw.
            const auto found = bridgeWindows.find(reading.dir);
            if (found != bridgeWindows.end() &&
                std::find(found->second.begin(), found->second.end(), reading.windows) != found->second.end()) {
                // Only an exact match of the windows within one folder is dropped; a herdr reading
                // that differs in any of them is kept as evidence of its own.
                continue;
            }
        } else if (reading.source == LimitsSource::skerrowBridge && reading.sessionId) {
            if (const auto active = activity.find(*reading.sessionId); active != activity.end()) {
                TimePoint moment = addingSeconds(active->second, AccountUsageConstants::clockSkewTolerance);
                if (reading.windows.fiveHour) {
                    const TimePoint start = addingSeconds(reading.windows.fiveHour->resetsAt, -fiveHourSeconds);
                    // The reading cannot be older than the window it reports. If activity plus
                    // tolerance is 10,000 s and the five-hour reset 30,000 s, the window began at
                    // 12,000 s, so a fetch time of 20,000 s becomes 12,000 s and not 10,000 s.
                    if (start >= moment) moment = start;
                }
                // The time only ever moves back; a reading fetched before that moment keeps its
                // own.
                if (moment < reading.fetchedAt) reading.fetchedAt = moment;
                reading.datedByActivity = true;
            }
        }
        result.push_back(std::move(reading));
    }
    return result;
}

std::map<std::string, std::vector<UsageReading>> attribute(const std::vector<UsageReading>& readings,
                                                           const std::map<std::string, std::string>& storeKey,
                                                           const std::map<std::string, std::string>& sessionAccounts,
                                                           const std::map<std::string, std::string>& sessionAccountsLatest,
                                                           const std::map<std::string, TimePoint>& sessionActivity,
                                                           const std::map<std::string, std::string>& codexAccounts,
                                                           std::optional<TimePoint> now) {
    const Context context{storeKey, sessionAccounts, sessionAccountsLatest, codexAccounts};

    Readings lapsed;
    lapsed.reserve(readings.size());
    for (UsageReading reading : readings) {
        if (now) {
            // A window that resets exactly at `now` counts as ended. Without `now` nothing lapses
            // and all windows take part.
            if (reading.windows.fiveHour && reading.windows.fiveHour->resetsAt <= *now) {
                reading.windows.fiveHour.reset();
                reading.fiveHourLapsed = true;
            }
            if (reading.windows.sevenDay && reading.windows.sevenDay->resetsAt <= *now) {
                // The ended week is kept aside for readings that stay in play through their
                // five-hour window, while the cleared `sevenDay` keeps it out of the family key.
                reading.lapsedWeek = reading.windows.sevenDay;
                reading.windows.sevenDay.reset();
            }
            // Nothing is left to attribute. `fold` collects readings whose windows have all ended
            // in a table of its own.
            if (!reading.windows.fiveHour && !reading.windows.sevenDay) continue;
        }
        lapsed.push_back(std::move(reading));
    }
    // Dating comes after the lapse, so an ended five-hour window can no longer push a reading's
    // date up to its start.
    const Readings datedReadings = dated(std::move(lapsed), sessionActivity);

    std::map<std::string, Readings> families;
    for (const UsageReading& reading : datedReadings) {
        if (std::optional<std::string> key = context.family(reading)) families[*key].push_back(reading);
    }

    // A family in which no vote counted because its sessions moved from one account to another. It
    // waits here until the accounts that already have a week are known.
    struct Deferred {
        std::string key;
        std::int64_t minute = 0;
        Readings members;
    };
    std::map<std::string, Readings> attributed;
    std::vector<Deferred> deferred;
    std::vector<Readings> unattributed;
    for (auto& [key, members] : families) {
        std::map<std::string, int> tally;
        bool contested = false;
        for (const UsageReading& member : members) {
            // A held hint is one vote and overrides the session. Otherwise the session votes for
            // its first account, but only if its latest account is the same or unknown; a session
            // that switched marks the family contested and casts no vote.
            if (member.accountHeld && member.accountHint) {
                ++tally[*member.accountHint];
            } else if (const std::optional<std::string> first = context.lookup(sessionAccounts, member)) {
                const std::optional<std::string> latest = context.lookup(sessionAccountsLatest, member);
                if (latest && *latest != *first) {
                    contested = true;
                } else {
                    ++tally[*first];
                }
            }
        }
        // One clear vote is enough, and contested members then follow it. The family moves as a
        // whole, including members that voted otherwise or not at all.
        if (const std::optional<std::string> account = context.decide(tally, members)) {
            Readings& list = attributed[*account];
            list.insert(list.end(), members.begin(), members.end());
        } else if (contested) {
            // Braced initialisers run from left to right, so the minute is read from `members`
            // before they are moved out.
            deferred.push_back({key, resetMinute(members), std::move(members)});
        } else {
            unattributed.push_back(std::move(members));
        }
    }

    // Accounts that already have a week. A deferred session does not vote for its latest account
    // if that is in here, as an account would otherwise collect two weeks.
    std::set<std::string> weeklyAccounts;
    for (const auto& [account, list] : attributed) {
        if (isWeekly(list)) weeklyAccounts.insert(account);
    }
    for (const Readings& group : unattributed) {
        if (!isWeekly(group)) continue;
        for (const UsageReading& reading : group) {
            // A reading that no vote placed counts only if it shows both windows; its fallback
            // account is then taken as having its week.
            if (reading.windows.sevenDay && reading.windows.fiveHour) weeklyAccounts.insert(context.fallback(reading));
        }
    }

    // The newest week first, so a switched session's later week claims its latest account.
    std::sort(deferred.begin(), deferred.end(), [](const Deferred& a, const Deferred& b) {
        // The key settles equal minutes, so the order does not hang on chance.
        if (a.minute != b.minute) return a.minute > b.minute;
        return a.key > b.key;
    });
    for (Deferred& family : deferred) {
        std::map<std::string, int> tally;
        for (const UsageReading& member : family.members) {
            std::optional<std::string> first;
            std::optional<std::string> latest;
            if (member.accountHeld && member.accountHint) {
                first = member.accountHint;
            } else if ((first = context.lookup(sessionAccounts, member))) {
                latest = context.lookup(sessionAccountsLatest, member);
            }
            if (!first) continue;
            // Take a session that went from A to B, with deferred weeks at minutes 200 and 100.
            // Minute 200 comes first and goes to B, which then has its week, so minute 100 goes to
            // A.
            ++tally[latest && !weeklyAccounts.contains(*latest) ? *latest : *first];
        }
        if (const std::optional<std::string> account = context.decide(tally, family.members)) {
            Readings& list = attributed[*account];
            list.insert(list.end(), family.members.begin(), family.members.end());
            // Must happen inside the loop, because the next, older family is judged against it.
            if (isWeekly(family.members)) weeklyAccounts.insert(*account);
        } else {
            unattributed.push_back(std::move(family.members));
        }
    }

    // The weeks settled by votes, taken before the fallback placement below so that unproven
    // readings cannot vouch for each other.
    std::map<std::string, std::set<std::int64_t>> weeklyMinutes;
    for (const auto& [account, list] : attributed) {
        std::set<std::int64_t>& minutes = weeklyMinutes[account];
        for (const UsageReading& reading : list) {
            if (const auto week = weekMinute(reading)) minutes.insert(*week);
        }
    }
    struct CacheMinute {
        std::int64_t minute = 0;
        TimePoint at{};
    };
    std::map<std::string, CacheMinute> cacheMinutes;
    std::map<std::string, std::set<std::int64_t>> rolloutMinutes;
    for (const UsageReading& reading : datedReadings) {
        if (!reading.accountHint) continue;
        if (reading.source == LimitsSource::claudeUsageCache) {
            if (const auto week = weekMinute(reading)) {
                const auto existing = cacheMinutes.find(*reading.accountHint);
                if (existing == cacheMinutes.end() || existing->second.at < reading.fetchedAt) {
                    // Keeps the week of the most recently fetched cache reading for each account;
                    // on equal times the first one stays.
                    cacheMinutes[*reading.accountHint] = {*week, reading.fetchedAt};
                }
            }
        } else if (reading.source == LimitsSource::codexRollout && reading.accountHint->starts_with(codexAccountPrefix) &&
                   reading.windows.sevenDay) {
            if (const auto week = minute(*reading.windows.sevenDay)) rolloutMinutes[*reading.accountHint].insert(*week);
        }
    }

    for (const Readings& group : unattributed) {
        const std::optional<std::string> chosen = chosenAccount(group, context, rolloutMinutes);
        for (const UsageReading& reading : group) {
            // With no choice for the group, each reading follows its own fallback, so one family
            // can end up under several accounts.
            const std::string key = chosen ? *chosen : context.fallback(reading);
            const std::optional<std::int64_t> week = weekMinute(reading);
            // A reading of another week than its account's known ones belongs to someone else.
            if (const auto minutes = weeklyMinutes.find(key);
                minutes != weeklyMinutes.end() && !minutes->second.empty() && (!week || !minutes->second.contains(*week))) {
                // An account with known weeks {100} refuses a reading of week 101 and also one
                // without a week. An account with no known weeks takes either.
                continue;
            }
            if (!chosen && !reading.accountHint) {
                // The folder's account cached another week since: this older reading is not its.
                const auto cached = cacheMinutes.find(key);
                if (cached != cacheMinutes.end() && reading.fetchedAt < cached->second.at && week &&
                    *week != cached->second.minute) {
                    // If the cache showed week 300 at time 50, a reading of week 290 from time 40
                    // is dropped, while one from time 60 is kept as possibly newer news.
                    continue;
                }
            }
            attributed[key].push_back(reading);
        }
    }
    return attributed;
}

} // namespace torvel::AccountUsageReader
