/*
 * Turns the signals of all folders into a sorted list of account meters. `fold` merges the orphan
 * caches into the signals, groups folders by account key, lets `attribute` assign their readings,
 * and moves Codex homes to the account that took their readings. `FoldTables` is the state these
 * steps fill in turn, and `accountMeter` is then asked once for each key found, so the tables must
 * be complete before that loop. `meters` runs the same path and returns only the meters.
 */
#include "TorvelCore/AccountUsage/Readers/FoldTables.h"

#include <algorithm>

namespace torvel::AccountUsageReader {

namespace {

// The strongest identity wins: the signed-in account, then the Codex account, then the folder
// itself, so folders of one account share a group.
std::string groupKey(const DirSignals& signals) {
    if (signals.identity) return signals.identity->accountUuid;
    if (signals.codexAccount) return *signals.codexAccount;
    return signals.dir;
}

bool everyWindowReset(const RateWindows& windows, TimePoint now) {
    // A reading that has no windows has nothing that could have ended, so it does not count as
    // lapsed.
    if (!windows.fiveHour && !windows.sevenDay) return false;
    return (!windows.fiveHour || windows.fiveHour->resetsAt <= now) && (!windows.sevenDay || windows.sevenDay->resetsAt <= now);
}

// The account a home's readings went to: the one that took most of them, then the one holding
// its newest reading, then the smaller key, so the home stays put from one refresh to the next.
std::map<std::string, std::string> homeAccounts(const std::map<std::string, std::vector<UsageReading>>& attributed) {
    struct Share {
        std::size_t count = 0;
        TimePoint newest = distantPast();
    };
    std::map<std::string, std::map<std::string, Share>> shares;
    for (const auto& [account, readings] : attributed) {
        for (const UsageReading& reading : readings) {
            Share& share = shares[reading.dir][account];
            ++share.count;
            share.newest = std::max(share.newest, reading.fetchedAt);
        }
    }
    std::map<std::string, std::string> result;
    for (const auto& [dir, byAccount] : shares) {
        const std::pair<const std::string, Share>* best = nullptr;
        for (const auto& entry : byAccount) {
            // With three readings under A and two under B the home goes to A; at two each, the
            // newer reading decides. Accounts come in ascending order and only a strictly better
            // one replaces `best`, which leaves a full tie with the smaller key.
            if (!best || entry.second.count > best->second.count ||
                (entry.second.count == best->second.count && entry.second.newest > best->second.newest)) {
                best = &entry;
            }
        }
        result.emplace(dir, best->first);
    }
    return result;
}

} // namespace

Fold fold(const std::vector<DirSignals>& from, const std::map<std::string, ClaudeUsageScanner::Snapshot>& tokens,
          const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
          const std::map<std::string, std::string>& sessionAccounts,
          const std::map<std::string, std::string>& sessionAccountsLatest,
          const std::map<std::string, TimePoint>& sessionActivity, const std::map<std::string, std::string>& accountEmails,
          std::optional<TimePoint> now) {
    // The groups below store pointers into this vector, so it must stay alive and unchanged until
    // the meters are built.
    const std::vector<DirSignals> signals = apply(orphanCaches, from);

    FoldTables tables;
    tables.tokens = &tokens;
    tables.accountEmails = &accountEmails;
    tables.now = now;
    std::map<std::string, std::string> storeKey;
    std::map<std::string, std::string> codexKeys;
    for (const DirSignals& folder : signals) {
        const std::string key = groupKey(folder);
        tables.groups[key].push_back(&folder);
        tables.providers[key] = folder.provider;
        // The Codex account is kept out of `storeKey`, so a reading without a hint falls back to
        // the home's path and `chosenAccount` can weigh the home's account separately. The first
        // entry for a folder stays.
        storeKey.try_emplace(folder.dir, folder.identity ? folder.identity->accountUuid : folder.dir);
        if (folder.codexAccount) codexKeys.try_emplace(folder.dir, *folder.codexAccount);
    }

    std::vector<UsageReading> readings;
    for (const DirSignals& folder : signals) {
        // A logged-out folder gives no readings, but it is already in its group, so its key still
        // reaches `accountMeter`.
        if (folder.identityState == ReadState::loggedOut) continue;
        if (!folder.readings.empty()) {
            readings.insert(readings.end(), folder.readings.begin(), folder.readings.end());
        } else if (folder.windows && folder.fetchedAt) {
            // A folder without single readings stands in with its own windows. No hint or session
            // is set, so it casts no vote and can only follow its family or its fallback.
            UsageReading own;
            own.dir = folder.dir;
            own.windows = *folder.windows;
            own.fetchedAt = *folder.fetchedAt;
            own.source = folder.limitsSource;
            readings.push_back(std::move(own));
        }
    }

    if (now) {
        // `dated` gets a copy because `attribute` needs the full list afterwards. `attribute`
        // drops readings whose windows have all ended, so those that name their account are saved
        // here first.
        for (UsageReading& reading : dated(readings, sessionActivity)) {
            if (everyWindowReset(reading.windows, *now) && reading.accountHint && reading.source != LimitsSource::herdr) {
                tables.lapsed[*reading.accountHint].push_back(std::move(reading));
            }
        }
    }
    tables.attributed = attribute(readings, storeKey, sessionAccounts, sessionAccountsLatest, sessionActivity, codexKeys, now);

    for (const auto& [account, list] : tables.attributed) {
        if (tables.providers.contains(account)) continue;
        if (std::any_of(list.begin(), list.end(), [](const UsageReading& r) { return r.source && isCodex(*r.source); })) {
            // Accounts known only through readings have no folder to state a provider; one Codex
            // reading is enough to mark them.
            tables.providers[account] = MeterProvider::codex;
        }
    }

    Fold result;
    std::map<std::string, TimePoint> weekTimes;
    for (const auto& [account, list] : tables.attributed) {
        for (const UsageReading& reading : list) {
            if (reading.source != LimitsSource::skerrowBridge || !reading.sessionId || !reading.windows.sevenDay) continue;
            const auto known = weekTimes.find(*reading.sessionId);
            // Each session keeps the week of its newest bridge reading, whichever account holds
            // it; on equal times the first one found stays.
            if (known != weekTimes.end() && known->second >= reading.fetchedAt) continue;
            weekTimes[*reading.sessionId] = reading.fetchedAt;
            result.sessionWeeks[*reading.sessionId] = SessionWeek{account, reading.windows.sevenDay->resetsAt};
        }
    }

    // A Codex home without an account key of its own joins the account its readings went to.
    for (const auto& [dir, account] : homeAccounts(tables.attributed)) {
        // The readings went to the home's own key, so its group is already in the right place.
        if (dir == account) continue;
        const auto provider = tables.providers.find(dir);
        if (provider == tables.providers.end() || provider->second != MeterProvider::codex) continue;
        const auto group = tables.groups.find(dir);
        if (group == tables.groups.end()) continue;
        // The members are taken out before the erase destroys the entry. Without the erase the
        // home's key would remain a group beside the account it joined.
        std::vector<const DirSignals*> members = std::move(group->second);
        tables.groups.erase(group);
        std::vector<const DirSignals*>& joined = tables.groups[account];
        joined.insert(joined.end(), members.begin(), members.end());
        tables.providers[account] = MeterProvider::codex;
    }

    for (const auto& [session, latest] : sessionAccountsLatest) tables.latestSessionAccounts.insert(latest);
    for (const DirSignals& folder : signals) {
        tables.checksOff.try_emplace(folder.dir, folder.usageChecksOff);
        if (folder.provider == MeterProvider::claude) tables.claudeFolders.insert(folder.dir);
    }

    // The union of all three tables, since an account may be known from a folder, from current
    // readings or from lapsed ones alone. The set asks for each key once, in ascending order.
    std::set<std::string> keys;
    for (const auto& [key, members] : tables.groups) keys.insert(key);
    for (const auto& [key, list] : tables.attributed) keys.insert(key);
    for (const auto& [key, list] : tables.lapsed) keys.insert(key);
    std::vector<AccountMeter> meters;
    for (const std::string& key : keys) {
        if (std::optional<AccountMeter> meter = accountMeter(key, tables)) meters.push_back(std::move(*meter));
    }
    // Ranks must be set before ordering, because `inFoldOrder` sorts by labels and a label can
    // contain the rank.
    result.meters = inFoldOrder(rankFormerNames(std::move(meters)));
    // Moved out last, once no further `accountMeter` call needs the tables.
    result.expiredFormer = std::move(tables.expiredFormer);
    return result;
}

std::vector<AccountMeter> meters(const std::vector<DirSignals>& from,
                                 const std::map<std::string, ClaudeUsageScanner::Snapshot>& tokens,
                                 const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
                                 const std::map<std::string, std::string>& sessionAccounts,
                                 const std::map<std::string, std::string>& sessionAccountsLatest,
                                 const std::map<std::string, TimePoint>& sessionActivity,
                                 const std::map<std::string, std::string>& accountEmails, std::optional<TimePoint> now) {
    return fold(from, tokens, orphanCaches, sessionAccounts, sessionAccountsLatest, sessionActivity, accountEmails, now).meters;
}

} // namespace torvel::AccountUsageReader
