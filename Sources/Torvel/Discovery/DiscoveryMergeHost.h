#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// What merging a scan's finds needs of the store (main thread only).
class DiscoveryMergeHost {
public:
    virtual ~DiscoveryMergeHost() = default;

    virtual const std::map<std::string, SessionSnapshot>& sessions() const = 0;
    virtual void storeSession(const std::string& sessionId, SessionSnapshot session) = 0;

    virtual bool isLiveProcess(const ProcessIdentity& identity) const = 0;
    // The pid answers a null signal.
    virtual bool processExists(std::int32_t pid) const = 0;
    virtual std::optional<TimePoint> processStartTime(std::int32_t pid) const = 0;
    // The process is the Codex desktop app's.
    virtual bool discoveredIsCodexApp(std::int32_t pid, const std::string& sessionId) const = 0;
    // The desktop-app bundle guess from the card's owning process, stamped or withdrawn; true when
    // the card changed. The second form works on a card not yet stored, from its own process.
    virtual bool stampCodexAppBundleFromOwningProcess(const std::string& sessionId,
                                                      const std::optional<ProcessIdentity>& owningProcess) = 0;
    virtual void stampCodexAppBundleOnNewCard(SessionSnapshot& on) const = 0;

    // The Claude agent-list card that stands for the find's session; none when no such card.
    virtual std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& record) const = 0;
    // A Claude Code child run folded into its parent's card: no card of its own then.
    virtual bool claudeDiscoveredChildFolds(const DiscoveredSession& record) = 0;
    // A Codex thread whose card was withdrawn as archived, and whose find shows no life since.
    virtual bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork) = 0;
    // A `codex exec` child folded into its launcher's card: no card of its own then.
    virtual bool codexExecDiscoveredChildFolds(const DiscoveredSession& record) = 0;
    // The user swept the session away and it may not come back as a card yet.
    virtual bool sweptSessionStaysAway(const DiscoveredSession& record) = 0;
    // A Codex sub-agent find taken in as a row of its ancestor's card: no card of its own then.
    virtual bool routeDiscoveredSubsessionIfNeeded(const DiscoveredSession& record) = 0;
    // The card a child of the thread would fold into; none when no ancestor has one.
    virtual std::optional<std::string> codexFoldTarget(const std::string& parentThreadId) = 0;
    virtual std::optional<std::string> findSessionId(const std::string& providerSessionId) = 0;
    // The card starts as working: its agent's history says a turn runs.
    virtual void applyTurnStart(const std::string& sessionId) = 0;
    // The Codex and Cursor fold passes over the cards now known; true when either changed something.
    virtual bool applySubsessionModesToKnownSessions() = 0;

    virtual void attachTranscriptTailerIfNeeded(const std::string& sessionId) = 0;
    virtual void tryMonitorSession(const std::string& sessionId) = 0;
    // The agent's own title for the session, at once or on the titles queue.
    virtual void refreshProviderTitle(const std::string& sessionId, const std::string& providerSessionId,
                                      bool readNow) = 0;
    // A new card is evidence for the returning-session rules.
    virtual void stampReturningEvidence(const std::string& sessionId) = 0;

    virtual const std::optional<std::string>& activeSessionId() const = 0;
    virtual void setActiveSessionId(std::optional<std::string> sessionId) = 0;
    virtual void scheduleSave() = 0;
    virtual void refreshDerivedState() = 0;
    virtual TimePoint now() const = 0;
};

} // namespace torvel
