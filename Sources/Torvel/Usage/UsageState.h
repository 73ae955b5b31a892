#pragma once

#include "Torvel/Usage/UsageStateHost.h"
#include "TorvelCore/AccountUsage/Accounts/AccountIdentityFileCache.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagIdentity.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagWords.h"
#include "TorvelCore/AccountUsage/Accounts/SessionAccountRead.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentAccounts.h"

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The store's usage work: which account each card runs under and how its tag reads. Main thread
// only; identity files are read off it and land back by a queued call.
class UsageState : public QObject {
    Q_OBJECT

public:
    using Sessions = std::map<std::string, SessionSnapshot>;
    // Reads a card's identity file; called off the main thread.
    using ProbeRead = std::function<SessionAccountRead(const std::string& store, const std::string& homeDir)>;

    explicit UsageState(UsageStateHost& host, QObject* parent = nullptr);

    // ===== Session accounts (UsageState+AccountTag.cpp) =====

    // One identity probe at a time for a local Claude Code card that knows its store.
    void maybeResolveAccount(const std::string& forSession);
    std::optional<AccountTagIdentity> shownAccount(const std::string& forSession) const;
    std::optional<AccountTagWords> accountTagWords(const std::string& forSession) const;
    std::optional<std::string> environmentLabel(const std::string& forSession) const;
    // The cards keyed as the fold attributes readings: by Claude's own session id.
    Sessions usageFoldSessions() const;
    static std::map<std::string, std::string> accountEmailMap(const Sessions& sessions);
    static std::map<std::string, TimePoint> sessionActivityMap(const Sessions& sessions);
    static std::optional<TimePoint> transcriptLastWrite(const std::string& path);

    const std::set<std::string>& accountProbesInFlight() const { return probesInFlight; }
    // The one identity-file cache of the process.
    static AccountIdentityFileCache& accountIdentityFileCache();
    // Tests read identity files their own way.
    ProbeRead probeRead;

    // ===== What the usage fold's landing leaves for the tags =====

    const std::map<std::string, AccountUsageReader::SessionWeek>& sessionWeeks() const { return sessionWeeksValue; }
    const std::map<std::string, TimePoint>& weeksUnderFirst() const { return weeksUnderFirstValue; }
    const std::vector<EnvironmentAccounts::Line>& environmentLines() const { return environmentLinesValue; }

private:
    void landAccountProbe(const std::string& sessionId, const std::string& store, const SessionAccountRead& read);
    std::optional<std::string> confirmedAccount(const std::string& sessionId, const SessionSnapshot& card) const;
    const std::vector<std::string>& knownAddresses() const;

    UsageStateHost& host;
    std::set<std::string> probesInFlight;
    std::map<std::string, AccountUsageReader::SessionWeek> sessionWeeksValue;
    std::map<std::string, TimePoint> weeksUnderFirstValue;
    std::vector<EnvironmentAccounts::Line> environmentLinesValue;

    // Every card's addresses, gathered once per cards revision for the tags.
    mutable std::optional<std::uint64_t> addressesRevision;
    mutable std::vector<std::string> addresses;
};

} // namespace torvel
