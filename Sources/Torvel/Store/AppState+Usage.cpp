/*
 * Forwards the store's usage and account calls, so callers need only the store and not the
 * component behind it. Calls that depend on the store's state go through usage(); the two session
 * maps and the transcript time come from static functions of UsageState, and the Codex signals
 * come from a shared reader. No result is changed or cached on the way, so a change in behavior
 * belongs in those components.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Usage/Codex/CodexHomeReader.h"
#include "Torvel/Usage/UsageState.h"

namespace torvel {

void StoreCore::maybeResolveAccount(const std::string& forSession) { usage().maybeResolveAccount(forSession); }

std::optional<AccountTagIdentity> StoreCore::shownAccount(const std::string& forSession) const {
    return usage().shownAccount(forSession);
}

std::optional<AccountTagWords> StoreCore::accountTagWords(const std::string& forSession) const {
    return usage().accountTagWords(forSession);
}

std::optional<std::string> StoreCore::environmentLabel(const std::string& forSession) const {
    return usage().environmentLabel(forSession);
}

StoreCore::Sessions StoreCore::usageFoldSessions() const { return usage().usageFoldSessions(); }

// Works from the sessions passed in and not from the store's own, so a caller can give it a
// filtered or earlier set. sessionActivityMap below does the same.
std::map<std::string, std::string> StoreCore::accountEmailMap(const Sessions& sessions) {
    return UsageState::accountEmailMap(sessions);
}

std::map<std::string, TimePoint> StoreCore::sessionActivityMap(const Sessions& sessions) {
    return UsageState::sessionActivityMap(sessions);
}

// The result is optional, so a caller has to be ready for a path that yields no time.
std::optional<TimePoint> StoreCore::transcriptLastWrite(const std::string& path) {
    return UsageState::transcriptLastWrite(path);
}

void StoreCore::setUsageAccount(const std::string& id, bool selected) { usage().setUsageAccount(id, selected); }

void StoreCore::setUsageMain(const std::optional<std::string>& id) { usage().setUsageMain(id); }

void StoreCore::forgetUsageAccount(const std::string& id) { usage().forgetUsageAccount(id); }

void StoreCore::initializeUsageSelectionIfNeeded(TimePoint now) { usage().initializeUsageSelectionIfNeeded(now); }

void StoreCore::updateUsageSelection(const UsageSelection& selection) { usage().updateUsageSelection(selection); }

void StoreCore::usageLoginNoticesSurfaceChanged(bool expanded) { usage().usageLoginNoticesSurfaceChanged(expanded); }

void StoreCore::askNextIdleEnvironmentIfDue() { usage().askNextIdleEnvironmentIfDue(); }

void StoreCore::landUsageFold(const AccountUsageReader::Fold& fold,
                             const std::vector<AccountUsageReader::DirSignals>& signals) {
    usage().landUsageFold(fold, signals);
}

void StoreCore::refreshClaudeUsageIfStale() { usage().refreshClaudeUsageIfStale(); }

void StoreCore::refreshLimitsIfDue(bool force) { usage().refreshLimitsIfDue(force); }

void StoreCore::updateLimitsTimer() { usage().updateLimitsTimer(); }

bool StoreCore::usageAskVisible() const { return usage().usageAskVisible(); }

// Goes to the reader shared by the whole process, not to usage(), so any state it keeps is common
// to all its callers.
std::vector<AccountUsageReader::DirSignals> StoreCore::codexSignals(TimePoint now) {
    return CodexHomeReader::shared().signals(now);
}

} // namespace torvel
