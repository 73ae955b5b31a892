/*
 * Builds the finished meter of one account key from the tables a fold has filled. The value to
 * show is settled first, since provider, plan label and the handling of former accounts depend on
 * it; identity, token totals, folders and e-mail follow. Besides returning a meter, accountMeter
 * writes to the tables: it may register a key as Codex, and it records former accounts that are
 * too old to show. An account with nothing to display yields no meter.
 */
#include "TorvelCore/AccountUsage/Readers/FoldTables.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageConstants.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"

#include <algorithm>

namespace torvel::AccountUsageReader {

namespace {

// Null for an empty list; on equal times the first reading stays. The pointer is valid only as
// long as the vector is unchanged.
const UsageReading* newestOf(const std::vector<UsageReading>& readings) {
    const UsageReading* newest = nullptr;
    for (const UsageReading& reading : readings) {
        if (!newest || reading.fetchedAt > newest->fetchedAt) newest = &reading;
    }
    return newest;
}

void add(ClaudeUsageTotals& into, const ClaudeUsageTotals& totals) {
    into.inputTokens += totals.inputTokens;
    into.outputTokens += totals.outputTokens;
    into.cacheCreationTokens += totals.cacheCreationTokens;
    into.cacheReadTokens += totals.cacheReadTokens;
    into.messageCount += totals.messageCount;
}

std::vector<std::string> sortedDistinct(std::set<std::string> dirs) { return {dirs.begin(), dirs.end()}; }

} // namespace

std::optional<AccountMeter> accountMeter(const std::string& key, FoldTables& tables) {
    // Shared empty vectors give the references below something lasting to bind to when the key is
    // missing, without copying or inserting into the tables.
    static const std::vector<const DirSignals*> noMembers;
    static const std::vector<UsageReading> noReadings;
    const auto groupFound = tables.groups.find(key);
    const std::vector<const DirSignals*>& members = groupFound == tables.groups.end() ? noMembers : groupFound->second;
    const auto attributedFound = tables.attributed.find(key);
    const std::vector<UsageReading>& attributed =
        attributedFound == tables.attributed.end() ? noReadings : attributedFound->second;
    const auto lapsedFound = tables.lapsed.find(key);
    const std::vector<UsageReading>& lapsed = lapsedFound == tables.lapsed.end() ? noReadings : lapsedFound->second;

    // What the meter shows; readings that have all reset stand in only when nothing live does.
    std::optional<MergedValue> merged;
    if (!attributed.empty()) merged = merge(attributed, tables.now);
    // Also reached when attributed readings exist but merge found no window in them.
    if (!merged && !lapsed.empty()) {
        const UsageReading& newest = *newestOf(lapsed);
        const bool codex = newest.source && isCodex(*newest.source);
        // The newest lapsed reading is taken whole, without merging. A missing five-hour window
        // means idle only outside Codex.
        merged = MergedValue{newest.windows, newest.fetchedAt, newest.source, newest.planRaw,
                             !newest.windows.fiveHour && !codex};
        // Must come before the provider lookup, which falls back to Claude for an unknown key. An
        // entry that already exists is left alone.
        if (codex) tables.providers.try_emplace(key, MeterProvider::codex);
    }
    const auto providerFound = tables.providers.find(key);
    const MeterProvider provider = providerFound == tables.providers.end() ? MeterProvider::claude : providerFound->second;

    // The identity of the folder behind the newest reading, else the first one known.
    std::optional<AccountIdentity> identity;
    if (const UsageReading* newest = newestOf(attributed)) {
        // The newest reading may come from a folder outside this group, or from one without an
        // identity; both cases fall through to the search below.
        const auto member = std::find_if(members.begin(), members.end(),
                                         [&](const DirSignals* signals) { return signals->dir == newest->dir; });
        if (member != members.end()) identity = (*member)->identity;
    }
    if (!identity) {
        for (const DirSignals* signals : members) {
            if (signals->identity) {
                identity = signals->identity;
                break;
            }
        }
    }
    // One signed-out folder is enough, but only if no member supplied an identity.
    const bool signedOut = !identity && std::any_of(members.begin(), members.end(), [](const DirSignals* signals) {
        return signals->identityState == ReadState::loggedOut;
    });

    AccountMeter meter;
    meter.accountKey = key;
    meter.provider = provider;
    meter.isSignedOut = signedOut;
    if (provider == MeterProvider::codex) {
        meter.tierLabel = AccountUsageParser::codexPlanLabel(merged ? merged->planRaw : std::nullopt);
    } else {
        meter.tierLabel = identity ? AccountUsageParser::tierLabel(identity->tierRaw, identity->organizationTypeRaw)
                                   : std::nullopt;
    }
    if (merged) {
        meter.windows = merged->windows;
        meter.fetchedAt = merged->fetchedAt;
        meter.limitsSource = merged->source;
        meter.fiveHourIdle = merged->fiveHourIdle;
    }

    // The sparkline has its full length even when no folder has a snapshot.
    meter.hourlySparkline.assign(ClaudeUsageScanner::sparklineHours, 0);
    for (const DirSignals* signals : members) {
        const auto snapshot = tables.tokens->find(signals->dir);
        if (snapshot == tables.tokens->end()) continue;
        add(meter.fiveHourTokens, snapshot->second.last5h);
        add(meter.todayTokens, snapshot->second.today);
        // Snapshots may hold fewer or more hours than the sparkline; only the shared slots are
        // added, so 3 and 5 in the same slot of two folders show as 8.
        const std::size_t hours = std::min(snapshot->second.hourlyOutputTokens.size(), ClaudeUsageScanner::sparklineHours);
        for (std::size_t hour = 0; hour < hours; ++hour) meter.hourlySparkline[hour] += snapshot->second.hourlyOutputTokens[hour];
        // Tells a counted total of zero apart from an account for which no snapshot was found.
        meter.tokensCounted = true;
    }

    std::set<std::string> sources;
    std::set<std::string> environments;
    for (const DirSignals* signals : members) {
        sources.insert(signals->dir);
        // Signed-out folders remain sources but are no environments, so they do not take part in
        // the usage-check test below.
        if (signals->identityState != ReadState::loggedOut) environments.insert(signals->dir);
    }
    for (const UsageReading& reading : attributed) sources.insert(reading.dir);
    meter.sourceDirs = sortedDistinct(std::move(sources));
    meter.environmentDirs = sortedDistinct(std::move(environments));

    if (provider == MeterProvider::claude) {
        if (!meter.environmentDirs.empty() || signedOut) {
            // The emptiness test is needed because all_of is true for an empty list. A folder
            // missing from checksOff counts as having its checks on, and one such folder keeps the
            // flag false.
            meter.usageChecksOff = !meter.environmentDirs.empty() &&
                                   std::all_of(meter.environmentDirs.begin(), meter.environmentDirs.end(), [&](const std::string& dir) {
                                       const auto found = tables.checksOff.find(dir);
                                       return found != tables.checksOff.end() && found->second;
                                   });
        } else if (!key.starts_with('/') && merged && !tables.latestSessionAccounts.contains(key)) {
            // Signed in nowhere any more: named after the folder it was last seen in, kept a week.
            if (tables.now && secondsBetween(merged->fetchedAt, *tables.now) > AccountUsageConstants::formerRetention) {
                // Recorded before leaving, so that the fold can still report the account although
                // it gets no meter.
                tables.expiredFormer.insert(key);
                return std::nullopt;
            }
            // Lapsed readings join in because the value shown, and thus the time to match, may
            // come from them.
            std::vector<UsageReading> seen = attributed;
            seen.insert(seen.end(), lapsed.begin(), lapsed.end());
            meter.formerFolder = formerFolder(seen, merged->fetchedAt, tables.claudeFolders);
            meter.signedInNowhere = true;
        }
    }
    // A starting value for every meter; telling several former accounts of one folder apart is the
    // job of rankFormerNames.
    meter.formerRank = 1;
    meter.formerFolderIsSole = meter.formerFolder && tables.claudeFolders.size() == 1;

    // An identity settles the address even if it holds none; the table is asked only when there is
    // no identity.
    if (identity) {
        meter.email = identity->email;
    } else if (const auto mail = tables.accountEmails->find(key); mail != tables.accountEmails->end()) {
        meter.email = mail->second;
    }

    const bool blank = !meter.email && !meter.windows && meter.fiveHourTokens.messageCount == 0 &&
                       meter.todayTokens.messageCount == 0;
    if (blank) {
        // A blank Claude meter is always dropped, while a blank Codex one survives if at least one
        // of its homes has readable limits.
        if (provider == MeterProvider::claude) return std::nullopt;
        const bool cached = std::any_of(members.begin(), members.end(), [](const DirSignals* signals) {
            return signals->cacheState == ReadState::present;
        });
        if (!cached) return std::nullopt;
    }
    return meter;
}

} // namespace torvel::AccountUsageReader
