/*
 * Takes one complete request from raw bytes to its reply. The payload is stamped with its true
 * origin, folded onto the right card, parsed, recorded for diagnostics and filtered by folder
 * before it is routed as an event, a permission or a question. Plain events and calls already
 * allowed are answered at once, while asks are queued to the store and answered later through a
 * reply slot. Connections are passed on by number, not by pointer, so each later step can find
 * that the client has gone. A reviewer check that may read a long transcript runs on a pool thread
 * and posts its result back to the server's thread.
 */
#include "Torvel/HookServer/HookServer.h"

#include "Torvel/Codex/CodexHookTraffic.h"
#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Session/EventNormalizer.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Driver/AllowReply.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelClock.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <array>

namespace torvel {

namespace {

const std::string remoteHostIdKey = "_remote_host_id";
const std::string remoteHostNameKey = "_remote_host_name";

// Tried in this order, and the first text that is not blank wins: a blank "prompt" beside the
// "message" "hi" previews "hi".
constexpr std::array<std::string_view, 7> previewKeys = {"prompt", "user_prompt", "userPrompt", "message",
                                                        "input",  "content",     "text"};
constexpr std::size_t previewCharacters = 80;

// Events a session already shown keeps receiving when its folder no longer passes the filter:
// these canonical names, and Gemini's pre-tool hook, where it waits for its asks' answers.
constexpr std::array<std::string_view, 7> filterBypassEvents = {
    "SessionEnd", "Stop", "SubagentStop", "AgentTurnEnded", "PermissionRequest", "Notification", "AfterAgentResponse"};
constexpr std::string_view geminiPreToolEvent = "BeforeTool";

// The reviewer check reads at most this much of a Codex transcript, a chunk at a time.
constexpr std::uint64_t reviewerTranscriptCapBytes = 64ull * 1024 * 1024;
constexpr std::uint64_t reviewerChunkBytes = 1024 * 1024;
constexpr std::int64_t reviewerLineCapBytes = 1024 * 1024;

std::optional<std::string> promptPreview(const JSON& payload) {
    for (std::string_view key : previewKeys) {
        const std::optional<std::string> value = JSONReading::string(payload, key);
        if (!value) continue;
        const std::string trimmed = Text::trimmed(*value);
        if (trimmed.empty()) continue;
        // Cut by graphemes, not bytes, so an accented letter or a joined emoji is not split at the
        // limit of 80.
        return Text::graphemePrefix(trimmed, previewCharacters);
    }
    return std::nullopt;
}

// The member as a list of texts; none when it is missing or holds anything else.
std::optional<std::vector<std::string>> textList(const JSON& payload, std::string_view key) {
    const JSON* member = JSONReading::member(payload, key);
    if (!member || !member->is_array()) return std::nullopt;
    std::vector<std::string> texts;
    for (const JSON& element : *member) {
        // One element of another type discards the whole list, while an empty array gives an empty
        // list.
        if (!element.is_string()) return std::nullopt;
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

} // namespace

// The order of steps matters: later ones trust what earlier ones wrote into the payload. Each path
// through it either sends a reply or leaves the connection held with a task queued for it.
void HookServer::processRequest(std::string data, std::uint64_t connection) {
    const HookConnection* link = findConnection(connection);
    if (!link) return;
    // Copied out of the connection, so nothing below depends on the link pointer staying valid.
    const std::optional<std::string> remoteHostId = link->remoteHostId;
    const std::optional<std::string> hostName = remoteHostId ? remoteHostName(*remoteHostId) : std::nullopt;

    // Stamped before folding and parsing, so that every later test of the remote keys sees the
    // endpoint's host id and not one the sender wrote.
    data = stampedOrigin(data, remoteHostId, hostName);
    data = routeSubsessionPayload(data);

    std::optional<HookEvent> parsed = HookEvent::make(data);
    if (!parsed) {
        sendResponse(connection, std::string(parseFailedReply));
        return;
    }
    const HookEvent event = CodexTerminalRule::withHostDaemonReading(
        *parsed, [this](std::int32_t pid) { return appState.isManagedCodexDaemon(pid); });
    const JSON& payload = event.rawJSON;

    // Recorded before the source and folder checks, so events dropped by them still show in
    // diagnostics. A request that failed to parse has no entry.
    recordDiagnostic(event);
    if (isLocalCodexHookTraffic(payload)) appState.noteCodexHookTraffic(event.eventName);

    if (StatusDriverRouting::dropsUnsupportedSource(event)) {
        sendResponse(connection, std::string(plainReply));
        return;
    }

    if (const std::optional<std::string> filter = remoteCwdFilter(event)) {
        const bool passes = remoteEventPassesCwdFilter(JSONReading::string(payload, "cwd"),
                                                       textList(payload, "workspace_roots"), *filter);
        // Failing the filter is not final: closing and asking events of a session that already has
        // a card still go through, or that card could wait for an end that never comes.
        if (!passes && !remoteEventBypassesCwdFilter(event.eventName, event.sessionId, appState.sessionKeys())) {
            sendResponse(connection, std::string(StatusReplies::answeredAtOnce(event)));
            return;
        }
    }

    // A session's held turn end lands before anything else of the session.
    copilotTurnEnds.release(event.sessionId);
    // The policy reference is valid only until the next policyFor call, so it is used within this
    // expression and not kept.
    switch (StatusDriverRouting::routeKind(event.normalizedName(), payload, geminiToolPolicies.policyFor(event))) {
    case HookRouteKind::event:
        copilotTurnEnds.arrive(event);
        // The bridge waits on every Gemini pre-tool call: one let through goes on by Gemini's policy.
        sendResponse(connection, std::string(StatusReplies::answeredAtOnce(event)));
        return;

    case HookRouteKind::permission: {
        // Comes before every other permission case, so an auto-approved call is neither watched
        // for a hang-up nor shown to the store.
        if (answersAllowAtOnce(event)) {
            sendResponse(connection, AllowReply::once(event));
            return;
        }
        if (event.toolName == "AskUserQuestion") {
            // This ask is withdrawn under the event's own session id, unlike the other asks, whose
            // key comes from the store. The watch starts before the task is queued, so a hang-up
            // in between is noticed.
            monitorPeerDisconnect(connection, event.sessionId.value_or("default"));
            whileHeld(connection, [this, event, connection] {
                appState.handleAskUserQuestion(event, HookConnection::promptId(connection),
                                               replySlot(connection, StatusReplies::deny()));
            });
            return;
        }
        // An "Always" the app keeps for the session covers the call: it goes on with nothing held,
        // a Gemini call by Gemini's own policy, which the card shows as it shows the calls it runs.
        if (appState.alwaysAllowedForSession(event)) {
            const std::string body(StatusReplies::alwaysAllowedAtOnce(event));
            // Only a call that is let go without a decision also lands as a plain event, the same
            // step the event route takes.
            if (body == StatusReplies::notHeld) copilotTurnEnds.arrive(event);
            sendResponse(connection, body);
            return;
        }
        monitorPeerDisconnect(connection, appState.peerDisconnectSessionId(event));
        // With no lookup there is no reviewer to check, and the ask goes straight to the store.
        const std::optional<CodexPermissionRules::ReviewerLookup> lookup = providerDeferLookup(event);
        if (!lookup) {
            whileHeld(connection, [this, event, connection] { queuePermission(event, connection); });
            return;
        }
        whileHeld(connection, [this, event, connection, lookup = *lookup] {
            // The task holds copies and the shared lifeline instead of the server itself, because
            // the server can be destroyed while the transcript is being read.
            QThreadPool::globalInstance()->start([alive = lifeline, event, connection, lookup] {
                const bool codexReviews = codexReviewsItself(lookup);
                // Held from reading the server pointer until the call is posted, so the pointer
                // cannot change in between. A null pointer drops the result.
                const std::lock_guard guard(alive->lock);
                HookServer* server = alive->server;
                if (!server) return;
                // Posts back to the server's thread, where connections are handled. Qt discards
                // the queued call if the server is destroyed before it runs, which makes the plain
                // pointer usable inside.
                QMetaObject::invokeMethod(
                    server,
                    [server, event, connection, codexReviews] {
                        if (codexReviews) {
                            server->sendResponse(connection, std::string(CodexPermissionRules::noDecisionAnswer));
                            return;
                        }
                        // The bridge went away during the check: nobody waits for this ask.
                        if (!server->isHeld(connection)) return;
                        server->queuePermission(event, connection);
                    },
                    Qt::QueuedConnection);
            });
        });
        return;
    }

    case HookRouteKind::question:
        monitorPeerDisconnect(connection, appState.peerDisconnectSessionId(event));
        whileHeld(connection, [this, event, connection] {
            appState.handleQuestion(event, HookConnection::promptId(connection),
                                    replySlot(connection, StatusReplies::noDecision()));
        });
        return;
    }
}

// Passes deny as the slot's fallback body, whereas a question falls back to no decision.
void HookServer::queuePermission(const HookEvent& event, std::uint64_t connection) {
    appState.handlePermissionRequest(event, HookConnection::promptId(connection),
                                     replySlot(connection, StatusReplies::deny()));
}

// The task runs in a later turn of the event loop, after processRequest has returned, and the hold
// is checked at that moment and not when it was queued.
void HookServer::whileHeld(std::uint64_t connection, std::function<void()> task) {
    // A client that hung up before the store was reached leaves no ask behind.
    QMetaObject::invokeMethod(
        this,
        [this, connection, task = std::move(task)] {
            if (isHeld(connection)) task();
        },
        Qt::QueuedConnection);
}

// The store may answer from inside its own handler, so the reply is queued and not sent in place.
// The server is checked twice, once when the slot is used and again when the queued call runs,
// since it may go away between the two.
ReplySlot HookServer::replySlot(std::uint64_t connection, std::string bodyIfDropped) {
    const QPointer<HookServer> server(this);
    return ReplySlot(
        [server, connection](std::string body) {
            if (!server) return;
            QMetaObject::invokeMethod(
                server.data(),
                [server, connection, body = std::move(body)]() mutable {
                    if (server) server->sendResponse(connection, std::move(body));
                },
                Qt::QueuedConnection);
        },
        std::move(bodyIfDropped));
}

void HookServer::recordDiagnostic(const HookEvent& event) {
    std::vector<DiagnosticHookEvent>& ring = appState.recentHookEvents();
    ring.push_back(diagnosticEntry(event, TorvelClock::system()()));
    // The newest entry is at the back, so the surplus comes off the front: 101 entries lose one.
    if (ring.size() > DiagnosticHookEvent::maxRecentHookEvents) {
        ring.erase(ring.begin(),
                   ring.begin() + static_cast<std::ptrdiff_t>(ring.size() - DiagnosticHookEvent::maxRecentHookEvents));
    }
}

// Built from the event after stamping and folding, so the session id can be the parent card's and
// not the one the client sent.
DiagnosticHookEvent HookServer::diagnosticEntry(const HookEvent& event, TimePoint at) {
    const JSON& payload = event.rawJSON;
    DiagnosticHookEvent entry;
    entry.timestamp = at;
    entry.source = JSONReading::string(payload, "_source");
    entry.sessionId = event.sessionId;
    entry.eventName = event.eventName;
    entry.toolName = event.toolName;
    entry.viaPlugin = JSONReading::boolean(payload, "_via_plugin").value_or(false);
    if (payload.is_object()) {
        for (auto member = payload.begin(); member != payload.end(); ++member) {
            if (!member.key().starts_with('_')) entry.payloadKeys.push_back(member.key());
        }
    }
    std::sort(entry.payloadKeys.begin(), entry.payloadKeys.end());
    entry.promptPreview = promptPreview(payload);
    return entry;
}

// Makes the origin keys the server's word alone. If a request through host h1 claims to be from
// h2, the claim is erased and h1 written; a local request just loses it. The name is written only
// when the host is known, so a claimed name does not survive either.
std::string HookServer::stampedOrigin(const std::string& data, const std::optional<std::string>& remoteHostId,
                                      const std::optional<std::string>& remoteHostName) {
    // A local payload can hold the keys only by naming them, plainly or behind a \u escape.
    if (!remoteHostId && !Text::contains(data, "_remote_host") && !Text::contains(data, "_folded_child") &&
        !Text::contains(data, "\\u")) {
        return data;
    }
    std::optional<JSON> parsed = JSONReading::parseLenient(data);
    if (!parsed || !parsed->is_object()) return data;
    JSON object = std::move(*parsed);
    // Only the store marks an event as a folded child's, when it re-addresses one to its parent.
    const std::size_t foldClaims = object.erase(std::string(StatusDriverRouting::foldedChildKey)) +
                                   object.erase(std::string(StatusDriverRouting::foldedChildSessionKey)) +
                                   object.erase(std::string(StatusDriverRouting::foldedChildOriginalKey));
    // The counts are added, not joined with a logical or, so every erase runs even after the first
    // has found something.
    const bool claimed = object.erase(remoteHostIdKey) + object.erase(remoteHostNameKey) + foldClaims > 0;
    // A local payload parsed only because of some unrelated escape keeps its exact bytes.
    if (!remoteHostId && !claimed) return data;
    if (remoteHostId) {
        object[remoteHostIdKey] = *remoteHostId;
        if (remoteHostName) object[remoteHostNameKey] = *remoteHostName;
    }
    // Never pass on a claim that could not be taken out: the request then fails to parse.
    return JSONWriting::writeReplacingInvalidUTF8(object).value_or(std::string());
}

// The hidden folders are tested first and override the list of auto-approved tools. A missing cwd
// is matched as an empty path.
bool HookServer::answersAllowAtOnce(const HookEvent& event) {
    const std::string cwd = JSONReading::string(event.rawJSON, "cwd").value_or("");
    const std::string hidden = SettingsStore::defaults()->stringForKey("hiddenFoldersNoAutoApprove").value_or("");
    // Tools are never auto-approved inside those folders.
    if (StatusDriverRouting::cwdMatchesAnyPattern(cwd, hidden)) return false;
    return StatusDriverRouting::autoApproves(event, SettingsManager::autoApproveTools());
}

// None tells processRequest to queue the ask without a reviewer check.
std::optional<CodexPermissionRules::ReviewerLookup> HookServer::providerDeferLookup(const HookEvent& event) {
    if (EventNormalizer::normalize(event.eventName) != "PermissionRequest") return std::nullopt;
    if (event.toolName == "AskUserQuestion") return std::nullopt;
    return CodexPermissionRules::reviewerLookup(event);
}

// Sources are asked from nearest to broadest: the payload, the latest turn in the transcript, then
// the configuration. A reviewer named in the payload settles it either way, but one from the
// transcript counts only when its verdict is known; otherwise the configuration decides. It uses
// no server state, which lets it run on the pool thread.
bool HookServer::codexReviewsItself(const CodexPermissionRules::ReviewerLookup& lookup) {
    if (lookup.payloadReviewer) return CodexPermissionRules::isAutoReviewReviewer(*lookup.payloadReviewer);
    if (lookup.transcriptPath) {
        const std::optional<std::string> reviewer = CodexPermissionRules::latestTurnReviewer(
            *lookup.transcriptPath, reviewerTranscriptCapBytes, reviewerChunkBytes, reviewerLineCapBytes, nullptr);
        if (reviewer) {
            if (const std::optional<bool> verdict = CodexPermissionRules::knownReviewerVerdict(*reviewer)) return *verdict;
        }
    }
    return CodexPermissionRules::autoReviewEnabled(lookup.configPath);
}

// None means no filtering at all, and that covers local events, hosts not in the list and a server
// without a host list.
std::optional<std::string> HookServer::remoteCwdFilter(const HookEvent& event) const {
    const std::optional<std::string> hostId = JSONReading::string(event.rawJSON, remoteHostIdKey);
    if (!hostId || Text::trimmed(*hostId).empty() || !remoteHosts) return std::nullopt;
    for (const RemoteHost& host : remoteHosts()) {
        if (host.id == *hostId) return host.cwdFilter;
    }
    return std::nullopt;
}

std::optional<std::string> HookServer::remoteHostName(const std::string& hostId) const {
    if (!remoteHosts) return std::nullopt;
    for (const RemoteHost& host : remoteHosts()) {
        if (host.id == hostId) return host.name;
    }
    return std::nullopt;
}

// The cwd or a single workspace root is enough to pass. An event that carries neither fails as
// soon as the filter holds one real pattern, while a filter like " , " holds none and lets
// everything through.
bool HookServer::remoteEventPassesCwdFilter(const std::optional<std::string>& cwd,
                                            const std::optional<std::vector<std::string>>& workspaceRoots,
                                            const std::string& filterCSV) {
    const std::vector<std::string> pieces = Text::split(filterCSV, ',', false);
    const bool anyPattern = std::any_of(pieces.begin(), pieces.end(), [](const std::string& piece) {
        return !Text::trimmedSpacesAndTabs(piece).empty();
    });
    // An empty or blank filter shows everything.
    if (!anyPattern) return true;
    if (cwd && !cwd->empty() && StatusDriverRouting::cwdMatchesAnyPattern(*cwd, filterCSV)) return true;
    if (workspaceRoots) {
        for (const std::string& root : *workspaceRoots) {
            if (!root.empty() && StatusDriverRouting::cwdMatchesAnyPattern(root, filterCSV)) return true;
        }
    }
    return false;
}

bool HookServer::remoteEventBypassesCwdFilter(const std::string& eventName, const std::optional<std::string>& sessionId,
                                              const std::set<std::string>& trackedSessionIds) {
    // An unknown session gets no exception, so a filtered folder cannot gain a card through its
    // Stop or Notification events.
    if (!sessionId || !trackedSessionIds.contains(*sessionId)) return false;
    // Compared as sent, so the exception covers this one name and not every hook that normalises
    // to the same event.
    if (eventName == geminiPreToolEvent) return true;
    const std::string normalized = EventNormalizer::normalize(eventName);
    return std::find(filterBypassEvents.begin(), filterBypassEvents.end(), normalized) != filterBypassEvents.end();
}

} // namespace torvel
