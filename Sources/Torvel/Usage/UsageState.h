#pragma once

#include "Torvel/Usage/ClaudeUsageAsk.h"
#include "Torvel/Usage/Codex/CodexDaemonUsageAsk.h"
#include "Torvel/Usage/Codex/CodexUsageAsk.h"
#include "Torvel/Usage/UsageAskBook.h"
#include "Torvel/Usage/UsageAskLanding.h"
#include "Torvel/Usage/UsageReadingTask.h"
#include "Torvel/Usage/UsageRefreshSchedule.h"
#include "Torvel/Usage/UsageUpkeep.h"
#include "TorvelCore/AccountUsage/Accounts/ForgottenAccounts.h"
#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"
#include "TorvelCore/AccountUsage/Model/UsageCandidate.h"
#include "TorvelCore/UsagePicker/UsageSelectionStore.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagIdentity.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagWords.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentAccounts.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class UsageStateHost;

// The store's usage work: the meters' readings and asks, the accounts and their selection, and how
// a card's account tag reads (the account itself comes from `CardAccountProbe`). Main thread only;
// the readings run off it and land back by a queued call.
class UsageState final : public QObject, public UsageUpkeep {
    Q_OBJECT

public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    UsageState(UsageStateHost& host, UsageSelectionStore selectionStore, QObject* parent = nullptr);

    // ===== Session accounts (UsageState+AccountTag.cpp) =====

    std::optional<AccountTagIdentity> shownAccount(const std::string& forSession) const;
    std::optional<AccountTagWords> accountTagWords(const std::string& forSession) const override;
    std::optional<std::string> environmentLabel(const std::string& forSession) const override;
    // The cards keyed as the fold attributes readings: by Claude's own session id.
    Sessions usageFoldSessions() const;
    static std::map<std::string, std::string> accountEmailMap(const Sessions& sessions);
    static std::map<std::string, TimePoint> sessionActivityMap(const Sessions& sessions);


    // ===== Fold results (UsageState+Fold.cpp) =====

    const std::map<std::string, AccountUsageReader::SessionWeek>& sessionWeeks() const { return sessionWeeksValue; }
    const std::map<std::string, TimePoint>& weeksUnderFirst() const { return weeksUnderFirstValue; }
    const std::vector<EnvironmentAccounts::Line>& environmentLines() const { return environmentLinesValue; }
    void landUsageFold(const AccountUsageReader::Fold& fold, const std::vector<AccountUsageReader::DirSignals>& signals);

    // ===== Accounts and selection (UsageState+Accounts.cpp) =====

    const std::vector<AccountMeter>& accountMeters() const { return accountMetersValue; }
    // Every assignment, also of an equal list, rebuilds the candidates and may seed the selection.
    void setAccountMeters(std::vector<AccountMeter> meters);
    const std::vector<UsageCandidate>& usageCandidates() const { return candidates; }
    const UsageSelection& usageSelection() const { return selection; }
    const ForgottenAccounts& forgottenAccounts() const { return forgotten; }
    const std::vector<std::string>& usageLoginNotices() const { return loginNotices; }
    void setUsageAccount(const std::string& id, bool selected);
    void setUsageMain(const std::optional<std::string>& id);
    void forgetUsageAccount(const std::string& id);
    void initializeUsageSelectionIfNeeded(TimePoint now);
    void updateUsageSelection(const UsageSelection& next);
    bool rewatchUsageAccounts();
    void saveUsageRecord();
    void usageLoginNoticesSurfaceChanged(bool expanded) override;
    std::function<TimePoint()> usageRecordClock = [] { return WallClock::now(); };

    // ===== Refresh (UsageState+Refresh.cpp) =====

    void refreshClaudeUsageIfStale() override;
    void refreshLimitsIfDue(bool force) override;
    void updateLimitsTimer();
    void setUsagePageVisible(bool visible);
    bool usagePageVisible() const { return pageVisible; }
    bool usageAskVisible() const;
    bool usageReadingPending() const { return readingPending; }
    const UsageRefreshSchedule& refreshSchedule() const { return schedule; }
    const std::vector<AccountUsageReader::DirSignals>& lastDirSignals() const { return lastSignals; }
    // The limits spacing's and the asks' clock.
    std::function<TimePoint()> limitsClock = [] { return WallClock::now(); };
    std::function<bool()> usageAskAppIsActive;
    // What the readings use of the machine; tests give their own.
    std::function<std::vector<std::string>()> liveConfigDirs;
    std::function<std::vector<AccountUsageReader::DirSignals>(TimePoint now)> codexSignals;
    std::optional<ClaudeTrafficGate::MachineLayers> claudeTrafficMachineOverride;
    AccountNameStore* usageNameStoreOverride = nullptr;
    // The island's surface changed: refresh what is due, run the timer while usage shows.
    void surfaceChanged() override;
    // Whether this store drives the process-wide files (the status line's wording).
    bool sharesProcessState = true;

    // ===== Asks (UsageState+Ask.cpp) =====

    // One ask at a time, for the due environment, while usage shows and idle refresh is on.
    void askNextIdleEnvironmentIfDue();
    static bool usageRefreshIdleIsOn(const UserDefaults& defaults);
    // A new run of asks: the running ask is cancelled and whatever it brings is dropped.
    void renewUsageAskGeneration();
    // At quit: nothing owed, the ask cancelled.
    void stopUsage();
    bool usageAskInFlight() const { return askCancellation != nullptr; }
    UsageAskBook usageAskBook = UsageAskBook::fresh();
    static const ClaudeUsageAsk& claudeUsageAsk();
    static const CodexUsageAsk& codexUsageAsk();
    static const CodexDaemonUsageAsk& codexDaemonUsageAsk();
    std::shared_ptr<const ClaudeUsageAsk> claudeUsageAskOverride;
    std::shared_ptr<const CodexUsageAsk> codexUsageAskOverride;
    std::shared_ptr<const CodexDaemonUsageAsk> codexDaemonUsageAskOverride;
    std::optional<std::string> usageAskHomeDirOverride;
    // The homes running Codex processes use, none when that cannot be told; this user's by default.
    std::function<std::optional<std::set<std::string>>()> codexAskLiveHomes;

Q_SIGNALS:
    void sessionWeeksChanged();
    void environmentLinesChanged();
    void accountMetersChanged();
    void usageCandidatesChanged();
    void usageSelectionChanged();
    void usageLoginNoticesChanged();
    void usageReadingPendingChanged();

private:
    std::optional<std::string> confirmedAccount(const std::string& sessionId, const SessionSnapshot& card) const;
    const std::vector<std::string>& knownAddresses() const;

    void carryCodexTicksToAccounts();
    void followEnvironmentLogins(const std::map<std::string, std::string>& current);
    void settleUsageAccounts(const AccountUsageReader::Fold& fold, const std::vector<AccountMeter>& returned,
                             TimePoint now, bool recordChanged);
    bool showsUsage() const;
    AccountNameStore* nameStore() const;
    void launchUsageAsk(const UsageAskPolicy::Candidate& pick, TimePoint askedAt);
    void landUsageAsk(const UsageAskLanding& landing, const UsageAskPolicy::Candidate& pick, TimePoint askedAt,
                      const std::string& generation);
    UsageReadingTask::Inputs readingInputs() const;
    void landScan(UsageReadingTask::Result result);
    void landLimits(UsageReadingTask::Result result, UsageRefreshSchedule::LimitsStart started);
    void afterLanding(UsageRefreshSchedule::Then then);
    void setReadingPending(bool pending);

    UsageStateHost& host;
    UsageSelectionStore selectionStore;
    std::vector<AccountMeter> accountMetersValue;
    std::vector<UsageCandidate> candidates;
    UsageSelection selection;
    ForgottenAccounts forgotten;
    std::vector<std::string> loginNotices;
    bool loginNoticesSeen = false;
    std::map<std::string, std::string> lastKnownEnvironmentAccounts;
    UsageRefreshSchedule schedule;
    bool readingPending = false;
    bool pageVisible = false;
    std::vector<AccountUsageReader::DirSignals> lastSignals;
    UsageReadingTask::Caches usageFileCaches;
    UsageReadingTask::Tokens lastTokenSnapshots;
    std::unique_ptr<QTimer> limitsTimer;
    std::shared_ptr<std::atomic<bool>> askCancellation;
    std::map<std::string, AccountUsageReader::SessionWeek> sessionWeeksValue;
    std::map<std::string, TimePoint> weeksUnderFirstValue;
    std::vector<EnvironmentAccounts::Line> environmentLinesValue;

    // Every card's addresses, gathered once per cards revision for the tags.
    mutable std::optional<std::uint64_t> addressesRevision;
    mutable std::vector<std::string> addresses;
};

} // namespace torvel
