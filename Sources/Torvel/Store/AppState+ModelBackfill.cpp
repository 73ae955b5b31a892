/*
 * Finds the model name for a card that has none by reading the files its agent keeps on disk.
 * `backfillModelIfNeeded` decides whether to search and writes the result to the card, while
 * `readModelForSession` picks the reader from the card's source. Some agents keep one file per
 * session, so the path is built from the working folder and session id; others are searched by
 * working folder and process start. A step that misses yields none, and a miss sets the card's
 * next allowed search time.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/PathComponents.h"

#include "TorvelCore/Copilot/CopilotSessionEvents.h"
#include "TorvelCore/Cursor/CursorAgentTranscripts.h"
#include "TorvelCore/Gemini/GeminiSessionStore.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <csignal>

namespace torvel {

namespace {

std::string homeFolder() { return TorvelHome::current().path; }

std::string underHome(std::string_view relative) { return PathString::appendingPathComponent(homeFolder(), relative); }

// The agent's folder name for a working folder; Cursor and CodeBuddy drop the leading "-" that
// every absolute folder encodes to. None when the name could step out of the agent's folder.
std::optional<std::string> projectFolderName(const std::string& cwd, bool dropsLeadingDash) {
    std::string name = claudeProjectDirEncoded(cwd);
    // An encoded name such as "-home-me-app" becomes "home-me-app"; at most one dash goes.
    if (dropsLeadingDash && name.starts_with('-')) name.erase(0, 1);
    // Checked after the dash is dropped, so the name tested is the very one that goes into the
    // path.
    if (!isSafePathComponent(name)) return std::nullopt;
    return name;
}

// {home}/{store}/{encoded working folder}/{session id}.jsonl: the one-file-per-session stores.
std::optional<std::string> sessionFilePath(std::string_view store, const std::string& sessionId,
                                           const std::optional<std::string>& cwd, bool dropsLeadingDash) {
    // The session id becomes a file name, so it must pass the same check as the folder; without a
    // working folder there is no path to build.
    if (!cwd || !isSafePathComponent(sessionId)) return std::nullopt;
    const std::optional<std::string> folder = projectFolderName(*cwd, dropsLeadingDash);
    if (!folder) return std::nullopt;
    // Store ".qoder/projects", folder "-home-me-app" and id "abc" give
    // {home}/.qoder/projects/-home-me-app/abc.jsonl.
    return PathString::appendingPathComponent(PathString::appendingPathComponent(underHome(store), *folder),
                                              sessionId + ".jsonl");
}

// The start time recorded on the card wins; only without one is the system asked about the card's
// process. None means the start is unknown, and the searches are still run with that.
std::optional<TimePoint> modelProcessStart(const SessionSnapshot& session) {
    if (session.cliStartTime) return session.cliStartTime;
    // Signal 0 delivers nothing and only tests whether the process can be signalled. Pids below 1
    // are refused first, because `kill` reads 0 and negative numbers as process groups.
    if (!session.cliPid || *session.cliPid < 1 || ::kill(*session.cliPid, 0) != 0) return std::nullopt;
    return getProcessStartTime(*session.cliPid);
}

// Two lookups in a row: the working folder leads to a project directory, with the help of
// projects.json, and that directory's "chats" folder leads to the chat file the model is read
// from.
std::optional<std::string> readModelFromGeminiStore(const std::optional<std::string>& cwd,
                                                    std::optional<TimePoint> processStart) {
    if (!cwd) return std::nullopt;
    const std::map<std::string, std::string> projects =
        GeminiSessionStore::readGeminiProjectsMap(underHome(".gemini/projects.json"));
    const std::string tmpBase = underHome(".gemini/tmp");
    const std::optional<std::string> project = GeminiSessionStore::findGeminiProjectDirectory(*cwd, tmpBase, projects);
    if (!project) return std::nullopt;
    const std::string chats =
        PathString::appendingPathComponent(PathString::appendingPathComponent(tmpBase, *project), "chats");
    const std::optional<DatedFile> chat = GeminiSessionStore::findMostRecentGeminiSession(chats, processStart);
    if (!chat) return std::nullopt;
    return GeminiSessionStore::readRecentFromGeminiTranscript(chat->path).model;
}

// The project folder is computed from the working folder, but the transcript inside it is found by
// search, so the session id plays no part.
std::optional<std::string> readModelFromCursorStore(const std::optional<std::string>& cwd,
                                                    std::optional<TimePoint> processStart) {
    if (!cwd) return std::nullopt;
    const std::optional<std::string> project = projectFolderName(*cwd, true);
    if (!project) return std::nullopt;
    const std::string transcripts = PathString::appendingPathComponent(
        PathString::appendingPathComponent(underHome(".cursor/projects"), *project), "agent-transcripts");
    const std::optional<DatedFile> transcript =
        CursorAgentTranscripts::findMostRecentCursorTranscript(transcripts, processStart);
    if (!transcript) return std::nullopt;
    return CursorAgentTranscripts::readRecentFromCursorTranscript(transcript->path).model;
}

// The session logs are not filed under a name made from the working folder, so the folder is
// handed to the search instead of being built into the path.
std::optional<std::string> readModelFromCopilotStore(const std::optional<std::string>& cwd,
                                                     std::optional<TimePoint> processStart) {
    if (!cwd) return std::nullopt;
    const std::optional<DatedFile> log =
        CopilotSessionEvents::findRecentCopilotSession(underHome(".copilot/session-state"), *cwd, processStart);
    if (!log) return std::nullopt;
    return CopilotSessionEvents::readRecentFromCopilotTranscript(log->path).model;
}

} // namespace

// After an event of a local card that has no model: reads the model from the agent's own
// files. A read that finds nothing is not repeated for 5 s, so a burst of events costs one
// search per card.
void AppState::backfillModelIfNeeded(const std::string& sessionId) {
    const auto card = sessionStore.find(sessionId);
    // A model already on the card is never replaced from here.
    if (card == sessionStore.end() || card->second.model) return;
    const TimePoint now = this->now();
    // A miss at 100 s sets the retry to 105 s: an event at 104 s returns here, one at 105 s reads
    // again.
    if (const auto retry = modelReadRetryAt.find(sessionId); retry != modelReadRetryAt.end() && retry->second > now) {
        return;
    }
    // The reader gets its own copy, so nothing it uses depends on the card's entry staying in the
    // store.
    const SessionSnapshot session = card->second;
    const std::optional<std::string> model = readModelForSession(sessionId, session);
    // A blank name would end the search for good and show nothing.
    if (!model || Text::isBlank(*model)) {
        // Counted from the time taken before the read, so a slow read uses up part of its own
        // wait.
        modelReadRetryAt[sessionId] = addingSeconds(now, modelReadRetrySeconds);
        return;
    }
    // Looked up again by id instead of through `card`, since the write below needs the card to be
    // in the store still.
    if (!sessionStore.contains(sessionId)) return;
    ObservationBatch batch(*this);
    sessions().at(sessionId).model = *model;
    modelReadRetryAt.erase(sessionId);
}

// Sends each source to its reader. None covers an unsupported source, a missing path and an empty
// read alike, and the caller treats them all as a miss.
std::optional<std::string> AppState::readModelForSession(const std::string& sessionId,
                                                         const SessionSnapshot& session) const {
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(session.source);
    if (!source) return std::nullopt;
    // Used only by the sources searched by working folder; those with a file per session ignore
    // it.
    const std::optional<TimePoint> processStart = modelProcessStart(session);
    const std::optional<std::string>& cwd = session.cwd;

    if (*source == "claude") return modelReaders.readModelFromTranscript(sessionId, session);
    if (*source == "qoder" || *source == "qoder-cli") {
        const std::optional<std::string> path = sessionFilePath(".qoder/projects", sessionId, cwd, false);
        return path ? modelReaders.readRecentFromTranscript(*path) : std::nullopt;
    }
    if (*source == "droid") {
        const std::optional<std::string> path = sessionFilePath(".factory/sessions", sessionId, cwd, false);
        return path ? modelReaders.readRecentFromFactoryTranscript(*path) : std::nullopt;
    }
    if (*source == "codebuddy") {
        // The same path scheme as above, but this store's folder names have no leading dash.
        const std::optional<std::string> path = sessionFilePath(".codebuddy/projects", sessionId, cwd, true);
        return path ? modelReaders.readRecentFromCodeBuddyTranscript(*path) : std::nullopt;
    }
    if (*source == "codex") return modelReaders.readModelFromCodexStore(cwd, processStart);
    if (*source == "gemini") return readModelFromGeminiStore(cwd, processStart);
    if (*source == "cursor" || *source == "cursor-cli") return readModelFromCursorStore(cwd, processStart);
    if (*source == "copilot") return readModelFromCopilotStore(cwd, processStart);
    if (*source == "opencode") return modelReaders.readModelFromOpenCodeStore(cwd, processStart);
    // A source that passed normalization but has no reader above ends here.
    return std::nullopt;
}

} // namespace torvel
