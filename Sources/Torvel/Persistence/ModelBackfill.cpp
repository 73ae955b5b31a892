#include "Torvel/Persistence/ModelBackfill.h"

#include "Torvel/Persistence/TranscriptLocations.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <csignal>

namespace torvel {

namespace {

std::optional<TimePoint> modelProcessStart(const SessionSnapshot& session) {
    if (session.cliStartTime) return session.cliStartTime;
    if (!session.cliPid || *session.cliPid < 1 || ::kill(*session.cliPid, 0) != 0) return std::nullopt;
    return getProcessStartTime(*session.cliPid);
}

} // namespace

// After an event of a local card that has no model: reads the model from the agent's own
// files. A read that finds nothing is not repeated for 5 s, so a burst of events costs one
// search per card.
void ModelBackfill::backfillModelIfNeeded(const std::string& sessionId) {
    const auto card = cards.sessionMap().find(sessionId);
    if (card != cards.sessionMap().end()) backfillModelIfNeeded(*card);
}

void ModelBackfill::backfillModelIfNeeded(const std::pair<const std::string, SessionSnapshot>& card, bool atTurnEnd) {
    const std::string& sessionId = card.first;
    if (card.second.model) return;
    const TimePoint now = cards.now();
    if (const auto retry = modelReadRetryAt.find(sessionId);
        !atTurnEnd && retry != modelReadRetryAt.end() && retry->second > now) {
        return;
    }
    const std::optional<std::string> model = readModelForSession(sessionId, card.second);
    // A blank name would end the search for good and show nothing.
    if (!model || Text::isBlank(*model)) {
        modelReadRetryAt[sessionId] = addingSeconds(now, modelReadRetrySeconds);
        return;
    }
    StoreOperation operation(cards);
    // Only this card moves: the read names it.
    if (SessionSnapshot* changing = cards.writableSession(sessionId)) changing->model = *model;
    modelReadRetryAt.erase(sessionId);
}

std::optional<std::string> ModelBackfill::readModelForSession(const std::string& sessionId,
                                                             const SessionSnapshot& session) const {
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(session.source);
    if (!source) return std::nullopt;
    // Claude Code's transcript is found from the card alone.
    if (*source == "claude") return modelReaders.readModelFromTranscript(sessionId, session);
    const std::optional<TimePoint> processStart = modelProcessStart(session);
    const std::optional<std::string>& cwd = session.cwd;

    const std::string home = TorvelHome::current().path;

    if (*source == "qoder" || *source == "qoder-cli") {
        const std::optional<std::string> path = TranscriptLocations::qoderTranscriptPath(sessionId, cwd, home);
        return path ? modelReaders.readRecentFromTranscript(*path) : std::nullopt;
    }
    if (*source == "droid") {
        const std::optional<std::string> path = TranscriptLocations::factoryTranscriptPath(sessionId, cwd, home);
        return path ? modelReaders.readRecentFromFactoryTranscript(*path) : std::nullopt;
    }
    if (*source == "codebuddy") {
        const std::optional<std::string> path = TranscriptLocations::codeBuddyTranscriptPath(sessionId, cwd, home);
        return path ? modelReaders.readRecentFromCodeBuddyTranscript(*path) : std::nullopt;
    }
    if (*source == "codex") return modelReaders.readModelFromCodexStore(cwd, processStart);
    if (*source == "gemini") return modelReaders.readModelFromGeminiStore(sessionId, session, processStart);
    if (*source == "cursor" || *source == "cursor-cli") return modelReaders.readModelFromCursorStore(cwd, processStart);
    if (*source == "copilot") return modelReaders.readModelFromCopilotStore(cwd, processStart);
    if (*source == "opencode") return modelReaders.readModelFromOpenCodeStore(cwd, processStart);
    // Cline's command-line agent names its model in the session file; its editor extension has none.
    if (*source == "cline") return modelReaders.readModelFromClineSession(sessionId);
    return std::nullopt;
}

} // namespace torvel
