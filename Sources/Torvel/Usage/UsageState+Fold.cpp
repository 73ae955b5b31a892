/*
 * Turns a finished reading into the state the panel shows. landUsageFold sifts the meters through
 * the record of removed accounts, publishes them, updates the weekly figures and environment
 * lines, and then adjusts the selection. The selection steps depend on one another: Codex ticks
 * move from directories to accounts, ticks follow changed logins, and settleUsageAccounts drops
 * what has expired. All of them rely on the candidates that setAccountMeters refreshed at the
 * start.
 */
#include "Torvel/Usage/UsageState.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Usage/UsageStateHost.h"
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"
#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"
#include "TorvelCore/UsagePicker/StatusLineDisplayFile.h"

#include <algorithm>

namespace torvel {

namespace {

std::string opaqueID(const AccountMeter& meter) { return UsageSelectionStore::opaqueID(meter.provider, meter.accountKey); }

// Tells a Codex account key from a Codex meter keyed in some other way, and from a Claude account.
bool isCodexKey(const std::string& key) { return key.starts_with(CodexUsageReader::accountKeyPrefix); }

// How the picker names an account: a Claude account by its address, else by its label.
std::string pickerName(const AccountMeter& meter, const PanelStrings& strings) {
    if (meter.provider == MeterProvider::claude && meter.email && !meter.email->empty()) return *meter.email;
    return AccountUsageReader::label(meter, strings);
}

} // namespace

void UsageState::landUsageFold(const AccountUsageReader::Fold& fold,
                               const std::vector<AccountUsageReader::DirSignals>& signals) {
    const TimePoint now = usageRecordClock();
    ForgottenAccounts record = forgotten;
    // Pruning comes before sifting, so entries that have lapsed no longer affect which meters are
    // shown.
    const bool pruned = record.prune(now);
    const ForgottenAccounts::Sifted sifted = record.sift(fold.meters, opaqueID);
    std::set<std::string> returningIDs;
    for (const AccountMeter& meter : sifted.returning) returningIDs.insert(opaqueID(meter));
    const std::set<std::string> confirmed = record.confirmReturns(returningIDs, now);
    // Stored before the meters are set, because setAccountMeters can end in a rewatch that changes
    // the record; storing later would overwrite that change.
    forgotten = std::move(record);
    setAccountMeters(sifted.shown);

    if (fold.sessionWeeks != sessionWeeksValue) {
        sessionWeeksValue = fold.sessionWeeks;
        Q_EMIT sessionWeeksChanged();
    }
    const Sessions& cards = host.cards();
    for (const auto& [sessionId, week] : fold.sessionWeeks) {
        // The fold names sessions, but the account history sits on the card that carries the
        // session, which may be filed under another key.
        const std::optional<std::string> carrier =
            host.claudeAgentListLiveCarrier(host.claudeAgentListCarrierKeys(sessionId), sessionId);
        if (!carrier) continue;
        const auto card = cards.find(*carrier);
        if (card == cards.end()) continue;
        const SessionSnapshot& session = card->second;
        const std::string& identity = session.claudeAgentListIdentity && session.claudeAgentListIdentity->sessionID
                                          ? *session.claudeAgentListIdentity->sessionID
                                          : *carrier;
        if (identity != sessionId || !session.accountFirst) continue;
        // The week is noted only while the session is still on its first account. With first A and
        // latest A, a week of A is stored; once latest is B, the stored value stays put, and
        // confirmedAccount has it to compare with.
        if (session.accountLatest && session.accountLatest->accountUuid != session.accountFirst->accountUuid) continue;
        if (week.account != session.accountFirst->accountUuid) continue;
        weeksUnderFirstValue.insert_or_assign(sessionId, week.resetsAt);
    }
    // Sessions that no card carries any more are dropped, so the map does not grow without end.
    std::erase_if(weeksUnderFirstValue,
                  [&](const auto& entry) { return host.claudeAgentListCarrierKeys(entry.first).empty(); });

    std::vector<std::string> knownEmails;
    for (const auto& [id, card] : cards) {
        for (const auto* seen : {&card.accountFirst, &card.accountLatest}) {
            if (*seen && (*seen)->email) knownEmails.push_back(*(*seen)->email);
        }
    }
    std::vector<EnvironmentAccounts::Line> lines = EnvironmentAccounts::lines(signals, knownEmails);
    if (lines != environmentLinesValue) {
        environmentLinesValue = std::move(lines);
        Q_EMIT environmentLinesChanged();
    }
    // Comes before the logins are followed, because that step looks for ticks by account and would
    // not match one still filed under a directory.
    carryCodexTicksToAccounts();
    followEnvironmentLogins(EnvironmentAccounts::accounts(signals));

    std::vector<AccountMeter> returned;
    for (const AccountMeter& meter : sifted.returning) {
        if (confirmed.contains(opaqueID(meter))) returned.push_back(meter);
    }
    // Pruning and confirmed returns have so far changed the record in memory only; the flag asks
    // for it to be saved.
    settleUsageAccounts(fold, returned, now, pruned || !confirmed.empty());
    if (sharesProcessState) {
        // The texts as written, placeholders kept: the bridge fills them in.
        const L10n& l10n = L10n::shared();
        StatusLineDisplayFile::sync(*selectionStore.defaults,
                                    {l10n["um_head_five"], l10n["um_head_week"], l10n["um_compact_left"]});
    }
}

void UsageState::carryCodexTicksToAccounts() {
    std::map<std::string, std::string> mapping;
    for (const AccountMeter& meter : accountMetersValue) {
        // Without an account key there is nothing better than the directory to tick.
        if (meter.provider != MeterProvider::codex || !isCodexKey(meter.accountKey)) continue;
        const std::string to = opaqueID(meter);
        // Each directory of the account maps to the same ID: if directories /a and /b are both
        // ticked, both ticks move to the one account.
        for (const std::string& dir : meter.environmentDirs) {
            const std::string from = UsageSelectionStore::opaqueID(MeterProvider::codex, dir);
            if (from != to) mapping.insert_or_assign(from, to);
        }
    }
    // Keeps only the directory IDs the user has ticked or made main, so the usual case ends
    // without touching the selection.
    std::erase_if(mapping, [&](const auto& entry) {
        const auto& ticked = selection.orderedIDs;
        return std::find(ticked.begin(), ticked.end(), entry.first) == ticked.end() && selection.mainID != entry.first;
    });
    if (mapping.empty()) return;
    UsageSelection next = selection;
    if (next.replace(mapping)) updateUsageSelection(next);
}

void UsageState::followEnvironmentLogins(const std::map<std::string, std::string>& current) {
    const std::vector<EnvironmentAccounts::Change> changes =
        EnvironmentAccounts::changes(lastKnownEnvironmentAccounts, current);
    // With usage hidden the changes are not applied, yet they are still recorded at the end, so
    // they are not replayed when usage is shown again.
    if (!changes.empty() && showsUsage()) {
        const L10nPanelStrings strings;
        UsageSelection next = selection;
        std::vector<std::string> notices;
        for (const EnvironmentAccounts::Change& change : changes) {
            const MeterProvider provider = isCodexKey(change.to) ? MeterProvider::codex : MeterProvider::claude;
            const std::string to = UsageSelectionStore::opaqueID(provider, change.to);
            // A tick may only move to an account the picker offers.
            if (std::none_of(candidates.begin(), candidates.end(), [&](const UsageCandidate& c) { return c.id == to; })) {
                continue;
            }
            // No notice is written unless the selection really held the old account.
            if (!next.follow(UsageSelectionStore::opaqueID(provider, change.from), to)) continue;
            const auto meter = std::find_if(accountMetersValue.begin(), accountMetersValue.end(),
                                            [&](const AccountMeter& m) { return m.accountKey == change.to; });
            std::string name = meter == accountMetersValue.end() ? EnvironmentName::name(change.dir)
                                                                 : pickerName(*meter, strings);
            // Shortens an address to the part before the at sign. A name without one is kept
            // whole, since find then returns npos.
            if (provider == MeterProvider::claude) name = name.substr(0, name.find('@'));
            notices.push_back(strings.usage(UsageCopyKey::um_login_followed, {EnvironmentName::name(change.dir), name}));
        }
        // Compared as a whole: a move from A to B and another back to A leave nothing to announce,
        // and their notices are dropped.
        if (next != selection) {
            updateUsageSelection(next);
            loginNotices.insert(loginNotices.end(), notices.begin(), notices.end());
            // Keeps the new notices through a collapse until an expansion has shown them.
            loginNoticesSeen = false;
            Q_EMIT usageLoginNoticesChanged();
        }
    }
    // Merged, not replaced: a directory absent from this reading keeps its last known account for
    // the next comparison.
    for (const auto& [dir, account] : current) lastKnownEnvironmentAccounts.insert_or_assign(dir, account);
}

void UsageState::settleUsageAccounts(const AccountUsageReader::Fold& fold, const std::vector<AccountMeter>& returned,
                                     TimePoint now, bool recordChanged) {
    if (AccountNameStore* names = nameStore()) {
        for (const AccountMeter& meter : returned) names->stopWithholding(meter.accountKey);
    }
    // Read afresh, since the steps before this one may have rewatched and changed the record.
    ForgottenAccounts record = forgotten;
    std::set<std::string> held(selection.orderedIDs.begin(), selection.orderedIDs.end());
    if (selection.mainID) held.insert(*selection.mainID);
    std::set<std::string> produced;
    // Taken from the whole fold and not from the shown meters, so an account that was sifted out
    // still counts as produced.
    for (const AccountMeter& meter : fold.meters) produced.insert(opaqueID(meter));
    std::set<std::string> expired;
    for (const std::string& key : fold.expiredFormer) expired.insert(UsageSelectionStore::opaqueID(MeterProvider::claude, key));
    const std::set<std::string> unticked = record.confirmUnticks(held, produced, expired, now);
    // Stored before the selection changes, because the rewatch inside updateUsageSelection starts
    // from this member.
    forgotten = std::move(record);
    if (!unticked.empty()) {
        UsageSelection next = selection;
        next.forget(unticked);
        updateUsageSelection(next);
    }
    // The rewatch always runs and saves if it changed something; the second save covers changes
    // made earlier in the landing.
    if (!rewatchUsageAccounts() && recordChanged) saveUsageRecord();
}

} // namespace torvel
