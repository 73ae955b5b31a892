#include "Torvel/Liveness/Heartbeat.h"

#include "Torvel/Liveness/HeartbeatHost.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Codex/CodexStateReaders.h"
#include "Torvel/Persistence/TranscriptLocations.h"
#include "TorvelCore/Codex/CodexRollouts.h"
#include "TorvelCore/Liveness/TurnEndReaders.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"

#include <algorithm>

namespace torvel {

namespace {

// Enough of a transcript's end to hold its last turn.
constexpr std::uint64_t turnEndTailBytes = 131072;

std::optional<std::string> tailOf(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    return AgentTranscripts::readTranscriptTail(*path, turnEndTailBytes);
}

std::string trimmed(const std::string& text) {
    // Text of only blanks must return here, since `substr` throws when started at `npos`. For "
    // ab " the first kept index is 2 and the last 3, giving a length of 2.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::optional<CodexTurnEnd> Heartbeat::codexLatestTurnEnd(const std::string& sessionId, const SessionSnapshot& session) {
    // A missing or blank provider id falls back to the session id as the thread to look for.
    std::string threadId = session.providerSessionId ? trimmed(*session.providerSessionId) : std::string();
    if (threadId.empty()) threadId = sessionId;
    // The start time saved on the card is preferred; failing that, the running process is asked
    // for its own. It may stay empty, and the rollout lookup then goes without it.
    std::optional<TimePoint> processStart = session.cliStartTime;
    if (!processStart && session.cliPid && *session.cliPid >= 1) {
        if (const std::optional<ProcessIdentity> live = ProcessLiveness::system().liveIdentity(*session.cliPid)) {
            processStart = live->startTime;
        }
    }
    const std::string home = TorvelHome::current().path;
    const std::optional<std::string> tail = tailOf(CodexRollouts::codexTranscriptPath(
        threadId, session.cwd, processStart, CodexStateReaders::codexStatePath(home), home + "/.codex/sessions",
        WallClock::now()));
    return tail ? TurnEndReaders::codexLatestTerminalTurnEnd(*tail) : std::nullopt;
}

std::optional<TimePoint> Heartbeat::nativeAppFinishedTurnTimestamp(const std::string& sessionId,
                                                                  const SessionSnapshot& session) {
    const std::string home = TorvelHome::current().path;
    // For Codex only the time survives here; the interrupted flag is dropped, which is why the
    // sweep reads the turn end again.
    if (session.source == "codex") {
        const std::optional<CodexTurnEnd> end = codexLatestTurnEnd(sessionId, session);
        return end ? std::optional<TimePoint>(end->at) : std::nullopt;
    }
    if (session.source == "qoder" || session.source == "qoder-cli") {
        const std::optional<std::string> tail = tailOf(TranscriptLocations::qoderTranscriptPath(sessionId, session.cwd, home));
        return tail ? TurnEndReaders::qoderLatestTerminalTurnTimestamp(*tail) : std::nullopt;
    }
    if (session.source == "codebuddy") {
        const std::optional<std::string> tail =
            tailOf(TranscriptLocations::codeBuddyTranscriptPath(sessionId, session.cwd, home));
        return tail ? TurnEndReaders::codeBuddyLatestTerminalTurnTimestamp(*tail) : std::nullopt;
    }
    // Other sources have no transcript reader here, so they give no finished-turn time.
    return std::nullopt;
}

// Desktop apps send no hook when a turn ends: a quiet working card gets a stand-in witness
// sample instead, backed by the app's transcript when that shows the finished turn.
void Heartbeat::sweepNativeAppTurnEnds() {
    StoreLiveness& live = host.liveness();
    StoreCards& cards = host.cards();
    const TimePoint at = cards.now();
    // Pruning against the current cards comes first, so the readings below start without entries
    // of cards that have left.
    live.nativeAppTurnEndMemo.prune(cards.sessionMap());
    // Readings are collected before any is acted on, because applying a turn end or a status input
    // may change the map being walked. For the same reason the next loop looks its card up again.
    std::vector<std::pair<std::string, NativeAppTurnEndReading>> readings;
    for (const auto& [id, card] : cards.sessionMap()) {
        const std::optional<NativeAppTurnEndReading> reading = live.nativeAppTurnEndMemo.reading(
            id, card, live.processMonitors.isMonitored(id), at, live.nativeAppFinishedTurn);
        if (reading) readings.emplace_back(id, *reading);
    }
    // The map walks its ids in order already: the samples go out by ascending session id.
    for (const auto& [id, reading] : readings) {
        if (const SessionSnapshot* card = cards.card(id); card && card->source == "codex") {
            const std::optional<CodexTurnEnd> end = live.codexLatestTurnEnd(id, *card);
            // The interruption counts only if it is no older than the card's last activity less
            // the slack; an earlier one belongs to a turn the card has since moved past.
            if (end && end->interrupted &&
                end->at >= addingSeconds(card->lastActivity, -NativeAppTurnEndMemo::markerSlackSeconds)) {
                host.applyTurnEnd(id, true);
                // Skipping the rest keeps an interrupted turn from also being reported as an idle
                // sample.
                continue;
            }
        }
        WitnessSample sample;
        sample.status = WitnessSample::PaneStatus::idle;
        sample.isStandIn = true;
        // A reading other than `marker` still sends the sample, but without claiming the
        // transcript's backing.
        sample.markerBacked = reading == NativeAppTurnEndReading::marker;
        cards.promptInput(StatusInput::witnessSample(sample), id);
    }
}

} // namespace torvel
