/*
 * Keeps the account meters, the picker's candidates, the user's selection and the record of
 * removed accounts in step. New meters enter through setAccountMeters, which rebuilds the
 * candidates and may initialize the selection. Selection changes go through updateUsageSelection,
 * which announces and saves them and then lets rewatchUsageAccounts bring the removal record up to
 * date.
 */
#include "Torvel/Usage/UsageState.h"

#include "TorvelCore/Log/Log.h"

#include <algorithm>

namespace torvel {

namespace {

const Log& storeLog() {
    static const Log* const log = new Log("AppState");
    return *log;
}

// Claude, signed in nowhere and still holding a reading: the only accounts the user may remove.
bool isFormer(const AccountMeter& meter) {
    return meter.provider == MeterProvider::claude && meter.signedInNowhere && meter.hasReading();
}

} // namespace

bool UsageState::showsUsage() const {
    const UserDefaults& defaults = *selectionStore.defaults;
    // A preference that was never set counts as on.
    return defaults.objectForKey("showUsageStats") ? defaults.boolForKey("showUsageStats") : true;
}

void UsageState::setAccountMeters(std::vector<AccountMeter> meters) {
    if (meters != accountMetersValue) {
        accountMetersValue = std::move(meters);
        Q_EMIT accountMetersChanged();
    }
    std::vector<UsageCandidate> next;
    for (const AccountMeter& meter : accountMetersValue) {
        next.push_back(UsageCandidate{UsageSelectionStore::opaqueID(meter.provider, meter.accountKey), meter});
    }
    if (next != candidates) {
        candidates = std::move(next);
        Q_EMIT usageCandidatesChanged();
    }
    // Runs even when nothing changed above, and only after the candidates are current, because
    // initialization picks from them.
    initializeUsageSelectionIfNeeded(limitsClock());
}

void UsageState::initializeUsageSelectionIfNeeded(TimePoint now) {
    if (!showsUsage()) return;
    UsageSelection next = selection;
    next.initializeIfNeeded(candidates, now);
    updateUsageSelection(next);
}

void UsageState::updateUsageSelection(const UsageSelection& next) {
    // An unchanged selection stops here, so it causes no signal, no save and no rewatch.
    if (next == selection) return;
    selection = next;
    Q_EMIT usageSelectionChanged();
    // A true result means the save failed; the selection in memory stays in force.
    if (selectionStore.save(selection)) storeLog().error("Could not save usage account selection");
    rewatchUsageAccounts();
}

bool UsageState::rewatchUsageAccounts() {
    std::set<std::string> held(selection.orderedIDs.begin(), selection.orderedIDs.end());
    if (selection.mainID) held.insert(*selection.mainID);
    std::set<std::string> former;
    std::set<std::string> present;
    for (const UsageCandidate& candidate : candidates) {
        present.insert(candidate.id);
        if (isFormer(candidate.meter)) former.insert(candidate.id);
    }
    ForgottenAccounts next = forgotten;
    // The work is done on a copy, so an unchanged record costs no write. The return value tells
    // settleUsageAccounts whether the record has just been saved.
    if (!next.rewatch(former, present, held)) return false;
    forgotten = std::move(next);
    saveUsageRecord();
    return true;
}

void UsageState::saveUsageRecord() {
    if (selectionStore.saveForgotten(forgotten)) storeLog().error("Could not save the removed usage accounts");
}

void UsageState::setUsageAccount(const std::string& id, bool selected) {
    const bool isCandidate =
        std::any_of(candidates.begin(), candidates.end(), [&](const UsageCandidate& c) { return c.id == id; });
    if (!isCandidate) {
        // A stale tick can still be removed; an account without a meter cannot be ticked.
        const auto& ticked = selection.orderedIDs;
        if (selected || std::find(ticked.begin(), ticked.end(), id) == ticked.end()) return;
    }
    UsageSelection next = selection;
    next.set(id, selected);
    updateUsageSelection(next);
}

void UsageState::setUsageMain(const std::optional<std::string>& id) {
    // An empty ID passes and clears the main account; an ID without a candidate is ignored.
    if (id && std::none_of(candidates.begin(), candidates.end(), [&](const UsageCandidate& c) { return c.id == *id; })) {
        return;
    }
    UsageSelection next = selection;
    next.mainID = id;
    updateUsageSelection(next);
}

void UsageState::forgetUsageAccount(const std::string& id) {
    const auto found =
        std::find_if(candidates.begin(), candidates.end(), [&](const UsageCandidate& c) { return c.id == id; });
    if (found == candidates.end() || !isFormer(found->meter)) return;
    const std::string accountKey = found->meter.accountKey;
    // Entered before the selection changes, because updateUsageSelection can rewatch and save this
    // same record.
    forgotten.forget(id, usageRecordClock());
    if (AccountNameStore* names = nameStore()) names->forget(accountKey);
    UsageSelection next = selection;
    next.forget({id});
    updateUsageSelection(next);
    std::vector<AccountMeter> shown;
    for (const AccountMeter& meter : accountMetersValue) {
        if (UsageSelectionStore::opaqueID(meter.provider, meter.accountKey) != id) shown.push_back(meter);
    }
    // This replaces the candidates, so found must not be used from here on.
    setAccountMeters(std::move(shown));
    // The earlier rewatch, if there was one, still saw the account among the candidates; this one
    // sees it gone.
    rewatchUsageAccounts();
    // Needed even when the rewatch changed nothing, since the removal itself has to reach the
    // disk.
    saveUsageRecord();
}

void UsageState::usageLoginNoticesSurfaceChanged(bool expanded) {
    if (expanded) {
        // Notices are cleared by a collapse only after an expansion has shown them. A notice that
        // arrives later resets the flag, so it needs an expansion of its own first.
        if (!loginNotices.empty()) loginNoticesSeen = true;
    } else if (loginNoticesSeen) {
        loginNotices.clear();
        loginNoticesSeen = false;
        Q_EMIT usageLoginNoticesChanged();
    }
}

} // namespace torvel
