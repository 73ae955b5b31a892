#pragma once

#include "Torvel/ClaudeApp/AccessibilityTrustSeams.h"
#include "Torvel/ClaudeApp/CoworkAuditProbe.h"
#include "Torvel/ClaudeApp/Window/ClaudeWindowObserver.h"
#include "Torvel/Platform/ApplicationLifecycleFeed.h"
#include "TorvelCore/Claudechat/ClaudechatStoreReader.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAccessibility.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAppFacts.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowOwnershipMemo.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowReport.h"
#include "TorvelCore/Cowork/CoworkCloudTaskSource.h"
#include "TorvelCore/Discovery/CoworkVMPresence.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class ClaudeAppHost;
class ClaudeStoreReads;
class ClaudechatCards;
class CoworkCards;

// The Claude desktop app and Cowork, a component the store owns: the desktop-app signals, the chat
// cards, the store reads, the Cowork cards, the window observer and the blind notice. Each part
// keeps its own state behind the host; callers reach it as `store.claudeApp()`. Files:
// ClaudeApp.cpp, ClaudeApp+Window.cpp. Main thread only.
class ClaudeApp {
public:
    explicit ClaudeApp(ClaudeAppHost& host);
    ~ClaudeApp();
    ClaudeApp(const ClaudeApp&) = delete;
    ClaudeApp& operator=(const ClaudeApp&) = delete;

    // The parts, each declared in its own header.
    ClaudechatCards& claudechat();
    const ClaudechatCards& claudechat() const;
    CoworkCards& cowork();
    const CoworkCards& cowork() const;
    ClaudeStoreReads& storeReads();
    const ClaudeStoreReads& storeReads() const;

    // ===== App signals (ClaudeApp.cpp) =====
    // Right after a desktop card took a new activity: queues its completion when that ended a turn.
    void noteAppTurnEnded(const std::string& sessionId, AgentActivity before);
    // Subscribes once to the quits of applications; a quit of an app that hosts cards tells the
    // driver, which withdraws the done cards that ended with it.
    void startHostAppTerminationWatch();
    void handleHostAppTerminated(const std::string& bundleId);
    // The feed the watch subscribes to; tests put theirs in place before the watch starts.
    ApplicationLifecycleFeed* applicationLifecycleFeed = &ApplicationLifecycleFeed::system();
    ApplicationLifecycleFeed::Subscription hostAppTerminationObserver;

    // ===== The Claude window (ClaudeApp+Window.cpp) =====
    // Makes the observer on the first tick with a fresh chat card to watch, then lets it reconcile.
    void reconcileClaudeWindowObserver(TimePoint now);
    void applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now);
    ClaudeWindowAppFacts claudeWindowAppFacts(TimePoint now) const;
    std::optional<std::string> claudechatPermissionAnswerHintKey(const std::string& sessionId) const;
    void shutdownClaudeWindowObserver();
    const ClaudeWindowObserver* claudeWindowObserver() const { return observer.get(); }
    static ClaudeWindowProbe::Limits claudeWindowProbeLimits();

    // ===== The blind notice (ClaudeApp.cpp) =====
    bool claudeBlindNoticeShown() const { return noticeShown; }
    bool claudeBlindNoticeDismissed() const { return noticeDismissed; }
    void refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn);
    void dismissClaudeBlindNotice();

    // ===== Seams shared by every store; tests put theirs in place =====
    // Without a reader of their own, reads go through the system reader of the store under the
    // config home as it is at that read.
    static std::shared_ptr<const ClaudechatStoreReader> claudechatReader;
    static std::shared_ptr<const CoworkCloudTaskSource> coworkCloudTaskSource;
    static std::function<std::optional<TimePoint>()> claudechatLogMtimeProbe;
    static std::function<void(const std::string& line)> claudechatDiagnosticsSink;
    // The system probe of the sessions folder under the config home, unless a test sets one.
    static std::shared_ptr<const CoworkAuditProbe> coworkAuditProbe;
    // The system probe of the VM under the config home, unless a test sets one.
    static std::shared_ptr<const CoworkVMProbe> coworkVMProbe;
    static std::function<void(const std::string& line)> coworkCloudDiagnosticsSink;
    static std::shared_ptr<ClaudeWindowAccessibility> claudeWindowAccessibility;
    static std::shared_ptr<ClaudeWindowOwnershipMemo> claudeWindowOwnershipMemo;
    static std::function<void(const std::string& line)> claudeWindowDiagnosticsSink;
    static AccessibilityTrustSeams claudeWindowTrust;
    static bool claudeWindowObserverRunsInline;

private:
    ClaudeAppHost& host;
    std::unique_ptr<ClaudechatCards> claudechatCards;
    std::unique_ptr<CoworkCards> coworkCards;
    std::unique_ptr<ClaudeStoreReads> claudeStoreReads;
    std::unique_ptr<ClaudeWindowObserver> observer;
    bool noticeShown = false;
    bool noticeDismissed = false;
};

} // namespace torvel
