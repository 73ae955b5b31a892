/*
 * Fills a card from its session's files in two ways: an ordinary event reads once, and only if the
 * card has no prompt, while a turn's end reads repeatedly until the files are as new as the event.
 * Both finish in land, and a save is scheduled only when land changed the card. The turn number
 * kept for each card lets a newer turn end, or forget, stop the reads of an earlier one.
 */
#include "Torvel/Persistence/ClinePromptBackfill.h"

#include "Torvel/Discovery/DiscoveryMerge.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace torvel {

namespace {

// Searches from the newest message back; a conversation with only user messages gives nothing.
std::optional<std::string> lastReply(const std::vector<ChatMessage>& messages) {
    const auto found = std::find_if(messages.rbegin(), messages.rend(), [](const ChatMessage& message) { return !message.isUser; });
    if (found == messages.rend()) return std::nullopt;
    return found->text;
}

} // namespace

ClinePromptBackfill::ClinePromptBackfill(ClinePromptBackfillHost& host) : host(host), timers(std::make_unique<QObject>()) {
    readSession = [](const std::string& sessionId) {
        return ClineSession::read(ClineSession::sessionsFolder(TorvelHome::current().path), sessionId, true);
    };
    // The timers go with the backfill: no read runs after it.
    schedule = [context = timers.get()](double seconds, std::function<void()> work) {
        QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(seconds * 1000)), context, std::move(work));
    };
}

ClinePromptBackfill::~ClinePromptBackfill() = default;

void ClinePromptBackfill::backfillPromptIfNeeded(const std::string& sessionId, const HookEvent& event,
                                                 std::string_view normalizedName) {
    const SessionSnapshot* card = host.cards().card(sessionId);
    if (!card || card->isRemote() || card->source != "cline") return;
    if (normalizedName == "TaskRoundComplete" || normalizedName == "StopFailure") {
        // Numbers are not reused between cards or turns, so a read still scheduled for an earlier
        // end finds a different number and stops.
        const unsigned long turn = ++nextTurn;
        turnEnds[sessionId] = turn;
        // The hook's stamp and the conversation's come from the one clock of Cline's process.
        const std::optional<std::string> stamp = event.string("timestamp");
        // Without a stamp there is nothing to compare the files with, and the first read is
        // accepted as it is.
        readAtTurnEnd(sessionId, stamp ? ClineSession::parseStamp(*stamp) : std::nullopt, turn, readsAtTurnEnd);
        return;
    }
    if (card->lastUserPrompt) return;
    if (const std::optional<ClineSession> session = readSession(sessionId); session && land(sessionId, *session)) {
        host.scheduleSave();
    }
}

void ClinePromptBackfill::readAtTurnEnd(const std::string& sessionId, std::optional<TimePoint> endedAt,
                                        unsigned long turn, int readsLeft) {
    const auto latest = turnEnds.find(sessionId);
    if (latest == turnEnds.end() || latest->second != turn) return;
    const std::optional<ClineSession> session = host.cards().card(sessionId) ? readSession(sessionId) : std::nullopt;
    // No session files: the editor extension's card, or one the agent has left.
    const bool holdsTurn =
        !session || !endedAt || (session->messagesUpdatedAt && *session->messagesUpdatedAt >= *endedAt);
    // The last attempt takes whatever the files hold. Twenty reads 0.25 s apart put it at least 19
    // × 0.25 = 4.75 s after the first.
    if (holdsTurn || readsLeft <= 1) {
        turnEnds.erase(sessionId);
        if (session && land(sessionId, *session)) host.scheduleSave();
        return;
    }
    schedule(retrySeconds, [this, sessionId, endedAt, turn, readsLeft] {
        readAtTurnEnd(sessionId, endedAt, turn, readsLeft - 1);
    });
}

bool ClinePromptBackfill::land(const std::string& sessionId, const ClineSession& session) {
    const SessionSnapshot* card = host.cards().card(sessionId);
    if (!card) return false;
    std::optional<std::vector<ChatMessage>> messages =
        DiscoveryMerge::reconcileRecentMessages(card->recentMessages, session.recentMessages);
    // A differing prompt replaces the card's own, but a reply is taken only where the card has
    // none, so one that is already there is not overwritten.
    const bool prompt = session.prompt && session.prompt != card->lastUserPrompt;
    const std::optional<std::string> reply = card->lastAssistantMessage ? std::nullopt : lastReply(session.recentMessages);
    // Decided before the store operation opens, so a read that brings nothing new touches no card
    // and causes no save.
    if (!prompt && !messages && !reply) return false;
    StoreOperation operation(host.cards());
    SessionSnapshot* changing = host.cards().writableSession(sessionId);
    if (prompt) changing->lastUserPrompt = session.prompt;
    if (messages) changing->recentMessages = std::move(*messages);
    if (reply) changing->lastAssistantMessage = reply;
    return true;
}

void ClinePromptBackfill::forget(const std::string& sessionId) { turnEnds.erase(sessionId); }

} // namespace torvel
