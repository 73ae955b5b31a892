#pragma once

#include "TorvelCore/Codex/CodexPermissionRules.h"
#include "Torvel/HookServer/CopilotTurnEndHold.h"
#include "Torvel/HookServer/DiagnosticHookEvent.h"
#include "Torvel/HookServer/GeminiToolPolicies.h"
#include "Torvel/HookServer/HookConnection.h"
#include "Torvel/HookServer/HookIntake.h"
#include "Torvel/HookServer/HookSocketListener.h"
#include "Torvel/HookServer/QuitReplyLedger.h"
#include "Torvel/Remote/RemoteForwardEndpoints.h"
#include "Torvel/Remote/RemoteHost.h"
#include "TorvelCore/Status/Driver/ReplySlot.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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
    // The largest request read; a larger one gets the deny body unprocessed.
    static constexpr std::size_t maximumRequestBytes = 10'485'760;
    static constexpr std::size_t readChunkBytes = 65'536;
    // How long a held ask's connection is kept before it is given up.
    static constexpr std::chrono::milliseconds standardReaperDelay = std::chrono::hours(24);
    // How long a connection the server is reading from may send nothing before it is closed.
    static constexpr std::chrono::milliseconds standardReadDeadline = std::chrono::seconds(5);
    // How long a whole request may take: the largest one at the slowest rate a live sender keeps
    // (256 KiB/s), so a peer that trickles cannot hold its descriptor for ever.
    static constexpr std::chrono::milliseconds standardRequestDeadline =
        std::chrono::milliseconds(maximumRequestBytes * 1000 / (256 * 1024));
    // The request bytes buffered across all connections; beyond it further connections wait
    // unread. The oldest connection still sending is always read, so waiting always ends.
    static constexpr std::size_t standardBufferedBytesLimit = 64 * 1'048'576;

    // Listens on the hook socket (`SocketPath::path()`); logs and runs without one on failure.
    void start();
    // Stops listening; the socket file goes one second later if it is still this server's.
    void stop();
    bool isListening() const { return listener.has_value(); }
    QuitReplyLedger& quitReplyLedger();

    std::optional<std::string> openRemoteEndpoint(const std::string& hostId) override;
    void closeRemoteEndpoint(const std::string& hostId) override;

    void setReaperDelay(std::chrono::milliseconds delay) { reaperDelay = delay; }
    void setReadDeadline(std::chrono::milliseconds deadline) { readDeadline = deadline; }
    void setRequestDeadline(std::chrono::milliseconds deadline) { requestDeadline = deadline; }
    void setBufferedBytesLimit(std::size_t bytes) { bufferedBytesLimit = bytes; }
    void setLongestCopilotTurnEndHold(std::chrono::milliseconds hold) { copilotTurnEnds.setLongestHold(hold); }
    void setGeminiToolPolicies(GeminiToolPolicies policies) { geminiToolPolicies = std::move(policies); }
    // Copilot turn ends waiting for their session's log.
    std::size_t heldCopilotTurnEndCount() const { return copilotTurnEnds.heldCount(); }
    // The request bytes held for connections still sending.
    std::size_t bufferedRequestBytes() const { return bufferedBytes; }
    // What is still open, so a caller can see that finished connections leave nothing behind.
    std::size_t openConnectionCount() const { return connections.size(); }
    std::size_t connectionContextCount() const { return connectionContexts.size(); }

    // ===== request processing (HookServer+Processing.cpp) =====
    static constexpr std::string_view parseFailedReply = R"({"error":"parse_failed"})";
    static constexpr std::string_view plainReply = "{}";

    // A permission request allowed without asking: an auto-approved tool outside the folders
    // that are never auto-approved.
    static bool answersAllowAtOnce(const HookEvent& event);
    // Where Codex's own reviewer of a permission request can be looked up; none for other asks.
    static std::optional<CodexPermissionRules::ReviewerLookup> providerDeferLookup(const HookEvent& event);
    // Whether Codex reviews this approval itself. Reads Codex's files: never on the main thread.
    static bool codexReviewsItself(const CodexPermissionRules::ReviewerLookup& lookup);
    // The diagnostic record of one parsed request.
    static DiagnosticHookEvent diagnosticEntry(const HookEvent& event, TimePoint at);
    // The request bytes with the origin keys the listener vouches for: a remote endpoint's host id
    // and name replace whatever the payload said; the local socket's payloads lose them. No
    // payload keeps the folded-child marks, which only the store sets.
    static std::string stampedOrigin(const std::string& data, const std::optional<std::string>& remoteHostId,
                                     const std::optional<std::string>& remoteHostName);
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
    // Shared by the connection's map entry, its hang-up watch and its reaper.
    struct ConnectionContext {
        bool responded = false;
        std::string sessionId;  // the key the ask is withdrawn under
        std::unique_ptr<QTimer> reaper;
    };
    // Lets work on other threads post back only while the server exists.
    struct Lifeline {
        std::mutex lock;
        HookServer* server = nullptr;
    };

    void acceptConnections(HookSocketListener& from);
    void handleConnection(int socket, const std::optional<std::string>& remoteHostId);
    void receiveAll(std::uint64_t connection);
    // Room rules for the bytes buffered across connections (HookServer.cpp).
    bool mayRead(const HookConnection& connection) const;
    void waitForRoom(HookConnection& connection);
    void admitWaiting();
    void armReadDeadline(HookConnection& connection);
    void armRequestDeadline(HookConnection& connection);
    // The connection's request is complete, refused or abandoned: its bytes no longer count.
    void stopReading(HookConnection& connection);
    void processRequest(std::string data, std::uint64_t connection);
    void sendResponse(std::uint64_t connection, std::string data);
    void flushReply(std::uint64_t connection);
    void monitorPeerDisconnect(std::uint64_t connection, const std::string& sessionId);
    void handleHangUps();
    void reap(std::uint64_t connection);
    // Ends the link; a held ask that got no reply is withdrawn from the store.
    void closeConnection(std::uint64_t connection);
    // Ends the link and gives the held ask that got no reply (session id, prompt id) for the caller
    // to withdraw.
    std::optional<std::pair<std::string, std::string>> closeConnectionKeepingAsk(std::uint64_t connection);
    void tellReplyWritten(const std::string& promptId);
    // Frees Qt objects on a later turn of the loop, never inside their own signals.
    void retire(std::unique_ptr<QObject> object);
    HookConnection* findConnection(std::uint64_t connection);
    bool isHeld(std::uint64_t connection) const { return connectionContexts.count(connection) > 0; }

    std::optional<std::string> remoteCwdFilter(const HookEvent& event) const;
    std::optional<std::string> remoteHostName(const std::string& hostId) const;
    void recordDiagnostic(const HookEvent& event);
    ReplySlot replySlot(std::uint64_t connection, std::string bodyIfDropped);
    // Runs `task` on a later turn of the loop unless the connection's ask is no longer held.
    void whileHeld(std::uint64_t connection, std::function<void()> task);
    void queuePermission(const HookEvent& event, std::uint64_t connection);

    HookIntake& appState;
    std::function<std::vector<RemoteHost>()> remoteHosts;
    CopilotTurnEndHold copilotTurnEnds{[this](const HookEvent& event) { appState.handleEvent(event); }};
    GeminiToolPolicies geminiToolPolicies = GeminiToolPolicies::system();
    std::optional<HookSocketListener> listener;
    QuitReplyLedger replyLedger;
    std::map<std::uint64_t, std::shared_ptr<ConnectionContext>> connectionContexts;
    std::map<std::uint64_t, std::unique_ptr<HookConnection>> connections;
    std::map<std::string, HookSocketListener> remoteEndpoints;
    std::uint64_t nextConnectionNumber = 1;
    std::uint64_t nextEndpointNumber = 1;
    // An epoll set of the held connections: it reports a peer's hang-up, which a socket already
    // at the end of its request stream cannot show through readability.
    int hangUpWatch = -1;
    std::unique_ptr<QSocketNotifier> hangUpNotifier;
    std::chrono::milliseconds reaperDelay = standardReaperDelay;
    std::chrono::milliseconds readDeadline = standardReadDeadline;
    std::chrono::milliseconds requestDeadline = standardRequestDeadline;
    std::size_t bufferedBytesLimit = standardBufferedBytesLimit;
    std::size_t bufferedBytes = 0;
    std::set<std::uint64_t> readers;            // connections still sending, oldest first
    std::deque<std::uint64_t> waitingForRoom;   // in the order they began to wait
    std::vector<std::unique_ptr<QObject>> retired;
    std::shared_ptr<Lifeline> lifeline;
};

} // namespace torvel
