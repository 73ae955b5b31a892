#pragma once

#include "HookIntake.h"
#include "QuitReplyLedger.h"
#include "RemoteForwardEndpoints.h"
#include "RemoteHost.h"
#include "Support/JSON.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The app's end of the hook socket: one connection per hook event, read to the client's
// half-close, routed into the store, answered once and closed. Main thread only.
class HookServer : public QObject, public RemoteForwardEndpoints {
    Q_OBJECT
public:
    // `remoteHosts` gives the remote manager's hosts (for their folder filters).
    HookServer(HookIntake& appState, std::function<std::vector<RemoteHost>()> remoteHosts,
               QObject* parent = nullptr);
    ~HookServer() override;

    // ===== listener and connections (HookServer.cpp) =====
    // [owned by the listener work: add members here]
    void start();
    void stop();
    QuitReplyLedger& quitReplyLedger();

    std::optional<std::string> openRemoteEndpoint(const std::string& hostId) override;
    void closeRemoteEndpoint(const std::string& hostId) override;

    // ===== request processing (HookServer+Processing.cpp) =====
    // [owned by the listener work: add members here]
    static bool answersAllowAtOnce(const HookEvent& event);
    static bool remoteEventPassesCwdFilter(const std::optional<std::string>& cwd,
                                           const std::optional<std::vector<std::string>>& workspaceRoots,
                                           const std::string& filterCSV);
    static bool remoteEventBypassesCwdFilter(const std::string& eventName, const std::optional<std::string>& sessionId,
                                             const std::set<std::string>& trackedSessionIds);

    // ===== sub-session folding (HookServer+Folding.cpp) =====
    // [owned by the folding work: add members here]
    // The request bytes as they arrived, or a rewritten object addressed to the parent card.
    std::string routeSubsessionPayload(const std::string& data);
    static JSON codexMergedSubagentPayload(const JSON& raw, const std::string& parentSessionId,
                                           const std::string& childSessionId,
                                           const std::optional<std::string>& agentType);
    static bool payloadCarriesCodexSourceValue(std::string_view bytes);

private:
    // ===== sub-session folding, private (HookServer+Folding.cpp) =====
    std::optional<std::string> codexNativeSubsessionParentId(const JSON& object);
    std::optional<CodexSubagentMetadata> codexSubagentMetadata(const JSON& object);
    static std::optional<std::int64_t> pluginPpid(const JSON& object);
    static std::optional<std::string> rawSessionId(const JSON& object);
    static std::optional<std::string> nonEmptyString(const JSON* value);

    // ===== listener, connections and processing, private =====
    // [owned by the listener work]
    HookIntake& appState;
    std::function<std::vector<RemoteHost>()> remoteHosts;
};

} // namespace torvel
