#include "Torvel/Store/AppState.h"

#include "Torvel/Usage/Codex/CodexHomeReader.h"
#include "Torvel/Usage/UsageState.h"

namespace torvel {

void AppState::maybeResolveAccount(const std::string& forSession) { usage().maybeResolveAccount(forSession); }

std::optional<AccountTagIdentity> AppState::shownAccount(const std::string& forSession) const {
    return usage().shownAccount(forSession);
}

std::optional<AccountTagWords> AppState::accountTagWords(const std::string& forSession) const {
    return usage().accountTagWords(forSession);
}

std::optional<std::string> AppState::environmentLabel(const std::string& forSession) const {
    return usage().environmentLabel(forSession);
}

AppState::Sessions AppState::usageFoldSessions() const { return usage().usageFoldSessions(); }

std::map<std::string, std::string> AppState::accountEmailMap(const Sessions& sessions) {
    return UsageState::accountEmailMap(sessions);
}

std::map<std::string, TimePoint> AppState::sessionActivityMap(const Sessions& sessions) {
    return UsageState::sessionActivityMap(sessions);
}

std::optional<TimePoint> AppState::transcriptLastWrite(const std::string& path) {
    return UsageState::transcriptLastWrite(path);
}

void AppState::setUsageAccount(const std::string& id, bool selected) { usage().setUsageAccount(id, selected); }

void AppState::setUsageMain(const std::optional<std::string>& id) { usage().setUsageMain(id); }

void AppState::forgetUsageAccount(const std::string& id) { usage().forgetUsageAccount(id); }

void AppState::initializeUsageSelectionIfNeeded(TimePoint now) { usage().initializeUsageSelectionIfNeeded(now); }

void AppState::updateUsageSelection(const UsageSelection& selection) { usage().updateUsageSelection(selection); }

void AppState::usageLoginNoticesSurfaceChanged(bool expanded) { usage().usageLoginNoticesSurfaceChanged(expanded); }

void AppState::askNextIdleEnvironmentIfDue() { usage().askNextIdleEnvironmentIfDue(); }

void AppState::landUsageFold(const AccountUsageReader::Fold& fold,
                             const std::vector<AccountUsageReader::DirSignals>& signals) {
    usage().landUsageFold(fold, signals);
}

void AppState::refreshClaudeUsageIfStale() { usage().refreshClaudeUsageIfStale(); }

void AppState::refreshLimitsIfDue(bool force) { usage().refreshLimitsIfDue(force); }

void AppState::updateLimitsTimer() { usage().updateLimitsTimer(); }

bool AppState::usageAskVisible() const { return usage().usageAskVisible(); }

std::vector<AccountUsageReader::DirSignals> AppState::codexSignals(TimePoint now) {
    return CodexHomeReader::shared().signals(now);
}

} // namespace torvel
