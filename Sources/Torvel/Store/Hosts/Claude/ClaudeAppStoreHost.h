/*
 * Declares the adapter through which the Claude desktop app's component reads and changes the
 * store. ClaudeAppHost sets the calls and this class overrides them over one StoreCore. The groups
 * follow the users of the calls: the shared desktop cards, the chats, Cowork, the store reads and
 * the component itself.
 */
#pragma once

#include "Torvel/ClaudeApp/ClaudeAppHost.h"

namespace torvel {

// A forward declaration is enough, as the class holds only a reference; the source file includes
// the full type.
class StoreCore;

// The store as the Claude desktop app's component sees it. Main thread only.
class ClaudeAppStoreHost final : public ClaudeAppHost {
public:
    // The host doesn't own the store, which must outlive it. A reference member also can't be
    // pointed at another store later.
    explicit ClaudeAppStoreHost(StoreCore& store) : store(store) {}

    // The desktop cards, shared.
    const Sessions& sessions() const override;
    // Taken by value, so a caller can edit a copy from sessions() and move it back in.
    void storeSession(const std::string& sessionId, SessionSnapshot card) override;
    const StatusEngine& statusEngine() const override;
    void promptInput(const StatusInput& input, const std::string& sessionId) override;
    void removeEndedSession(const std::string& sessionId) override;
    void integrateDiscovered(const std::vector<DiscoveredSession>& records) override;
    void executeEffect(const SideEffect& effect, const std::string& sessionId) override;
    void settleArchiveUndoIfStale() override;
    // The time is there for the interface; this host requests a refresh and doesn't use it.
    void refreshDerivedState(TimePoint now) override;
    void markStanding(const std::string& sessionId) override;
    void playCoworkAsk() override;
    void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind) override;
    bool appCardRestoreGraceHolds(const std::string& sessionId, TimePoint now, double window) const override;
    void noteAppTurnEnded(const std::string& sessionId, AgentActivity before) override;
    TimePoint now() const override;
    StoreCards& cards() override;

    // The chat cards.
    bool chatsEnabled() const override;
    std::set<std::string> hiddenSessionIds() const override;
    void armSettleGrace(const std::string& sessionId) override;
    // A reference into live state, not a copy: don't hold it across calls that may change the
    // attachments.
    const std::map<std::string, std::string>& coworkCloudAttachedChats() const override;
    void scheduleSave() override;
    void claudechatDiagnostics(const std::string& line) override;
    void claudeWindowDiagnostics(const std::string& line) override;

    // The Cowork cards.
    bool coworkEnabled() const override;
    bool claudeDesktopRunning() const override;
    void clearReminder(const std::string& sessionId) override;
    void dropCoworkCloudConsumer() override;
    std::vector<CoworkAuditSessionHandle> liveAuditSessions(TimePoint now) override;
    void coworkCloudDiagnostics(const std::string& line) override;

    // The store reads.
    void refreshClaudeBlindNotice() override;
    void settlePanelOrganizationMigrationIfReady() override;
    std::shared_ptr<const ClaudechatStoreReader> claudechatReader() const override;
    std::shared_ptr<const CoworkCloudTaskSource> coworkCloudTaskSource() const override;
    // Can be empty, so test it before comparing times.
    std::optional<TimePoint> newestLogMtime() const override;

    // The component's own members.
    QObject& context() override;
    void noteGroupCloseHostGone(const std::string& bundleId) override;
    void deliverClaudeWindowReport(const ClaudeWindowReport& report) override;
    void claudeBlindNoticeShownChanged() override;
    void claudeBlindNoticeDismissedChanged() override;

private:
    StoreCore& store;
};

} // namespace torvel
