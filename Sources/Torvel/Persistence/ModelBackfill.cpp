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
    const bool known = card.second.model.has_value();
    if (known && !atTurnEnd) return;
    const TimePoint now = cards.now();
    if (const auto retry = modelReadRetryAt.find(sessionId);
        !atTurnEnd && retry != modelReadRetryAt.end() && retry->second > now) {
        return;
    }
    std::optional<std::string> model;
    for (const ModelSource& source : modelSources(sessionId, card.second)) {
        // A guess may be another session's, so it never replaces a model the card shows.
        if (known && source.kind == ModelSource::Kind::folderGuess) continue;
        ModelSource::Read read = source.read();
        if (read.model && !Text::isBlank(*read.model)) model = std::move(read.model);
        if (model || read.settles) break;
    }
    if (!model) {
        // A blank name would end the search for good and show nothing.
        if (!known) modelReadRetryAt[sessionId] = addingSeconds(now, modelReadRetrySeconds);
        return;
    }
    modelReadRetryAt.erase(sessionId);
    if (model == card.second.model) return;
    StoreOperation operation(cards);
    // Only this card moves: the read names it.
    if (SessionSnapshot* changing = cards.writableSession(sessionId)) changing->model = *model;
}

bool ModelBackfill::endsTurnWithoutModel(const HookEvent& event, const SessionSnapshot& card) {
    // A subagent's stop ends its own turn, not the card's.
    if (event.agentId && !Text::trimmed(*event.agentId).empty()) return false;
    if (const std::string* model = event.text("model"); model && !model->empty()) return false;
    const std::string& name = event.normalizedName();
    if (name == "Stop" || name == "AgentTurnEnded" || name == "TaskRoundComplete") return true;
    return name == "AfterAgentResponse" && SessionSnapshot::ideCompletionSources().contains(card.source);
}

std::vector<ModelSource> ModelBackfill::modelSources(const std::string& sessionId, const SessionSnapshot& session) const {
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(session.source);
    if (!source) return {};
    const ModelReaders& readers = modelReaders;
    const std::optional<std::string>& cwd = session.cwd;
    const std::string home = TorvelHome::current().path;
    // The process start is looked up only when a guess asks for it.
    const auto guess = [&session, &cwd](const ModelReaders::StoreReader& reader) {
        return ModelSource::folderGuess([&reader, &session, &cwd] { return reader(cwd, modelProcessStart(session)); });
    };
    const auto transcript = [](std::optional<std::string> path, const std::function<ModelReaders::Model(const std::string&)>& reader) {
        return ModelSource::sessionFile([path = std::move(path), &reader]() -> ModelReaders::Model {
            return path ? reader(*path) : std::nullopt;
        });
    };

    // Claude Code's transcript is found from the card alone.
    if (*source == "claude") {
        return {ModelSource::sessionFile([&] { return readers.readModelFromTranscript(sessionId, session); })};
    }
    if (*source == "qoder" || *source == "qoder-cli") {
        return {transcript(TranscriptLocations::qoderTranscriptPath(sessionId, cwd, home), readers.readRecentFromTranscript)};
    }
    if (*source == "droid") {
        return {transcript(TranscriptLocations::factoryTranscriptPath(sessionId, cwd, home),
                           readers.readRecentFromFactoryTranscript)};
    }
    if (*source == "codebuddy") {
        return {transcript(TranscriptLocations::codeBuddyTranscriptPath(sessionId, cwd, home),
                           readers.readRecentFromCodeBuddyTranscript)};
    }
    if (*source == "kimi") return {ModelSource::sessionFile([&] { return readers.readModelFromKimiWire(sessionId); })};
    if (*source == "pi") return {ModelSource::sessionFile([&] { return readers.readModelFromPiSession(sessionId, session); })};
    if (*source == "gemini") {
        return {ModelSource::sessionFileWhereThere([&] { return readers.readModelFromGeminiChat(sessionId, session); }),
                guess(readers.readModelFromGeminiStore)};
    }
    if (*source == "copilot") {
        return {ModelSource::sessionFileWhereThere([&] { return readers.readModelFromCopilotLog(sessionId, session); }),
                guess(readers.readModelFromCopilotStore)};
    }
    if (*source == "opencode") {
        return {ModelSource::sessionFileWhereThere([&] { return readers.readModelFromOpenCodeSession(sessionId); }),
                guess(readers.readModelFromOpenCodeStore)};
    }
    // Cline's command-line agent names its model in the session file; its editor extension has none.
    if (*source == "cline") return {ModelSource::sessionFile([&] { return readers.readModelFromClineSession(sessionId); })};
    if (*source == "codex") return {guess(readers.readModelFromCodexStore)};
    if (*source == "cursor" || *source == "cursor-cli") return {guess(readers.readModelFromCursorStore)};
    return {};
}

} // namespace torvel
