/*
 * Looks up a session's model in the files its agent keeps, and binds these lookups into the table
 * of readers the backfill calls. Some go by session id and accept only a file that belongs to that
 * session; others go by working folder and process start, and take a recent file that may be
 * another session's. Where an agent has both, the lookup by id returns a nested optional: the
 * outer one is empty when the session's own file was not found, the inner one when that file names
 * no model. That lets a caller tell "look elsewhere" from "nothing yet".
 */
#include "Torvel/Persistence/ModelReaders.h"

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Claude/ClaudeProjectFolder.h"
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Cline/ClineSession.h"
#include "TorvelCore/Codex/CodexRollouts.h"
#include "TorvelCore/Copilot/CopilotSessionEvents.h"
#include "TorvelCore/Cursor/CursorAgentTranscripts.h"
#include "TorvelCore/Discovery/KimiDiscovery.h"
#include "TorvelCore/Gemini/GeminiSessionStore.h"
#include "TorvelCore/OpenCode/OpenCodeStore.h"
#include "TorvelCore/Pi/PiSessions.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Transcripts/PreviewTranscripts.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace torvel {

std::optional<std::string> readClaudeSessionModel(const std::string& sessionId, const SessionSnapshot& session,
                                                  const std::vector<std::string>& configDirs) {
    // Capturing by reference is enough, since the callable is used only while this call runs.
    return readClaudeSessionModel(sessionId, session, [&configDirs] { return configDirs; });
}

std::optional<std::string> readClaudeSessionModel(const std::string& sessionId, const SessionSnapshot& session,
                                                  const std::function<std::vector<std::string>()>& configDirs) {
    // The card's path counts only when it is this session's transcript; otherwise the model could
    // come from a different conversation.
    if (session.transcriptPath && ClaudeProjectFolder::isTranscriptOf(*session.transcriptPath, sessionId)) {
        // Once this file opens, its answer is final even when it names no model. Only a file that
        // does not open leads on to the folder search.
        if (const RegularFileReader own(*session.transcriptPath); own) return ClaudeTranscriptRows::readModelFromTail(own);
    }
    // The paths below are built from the working folder, so without one there is nothing to
    // search.
    if (!session.cwd) return std::nullopt;
    for (const std::string& folder : configDirs()) {
        for (const std::string& path : ClaudeProjectFolder::transcriptPaths(folder, sessionId, *session.cwd)) {
            // The first file that opens decides. If the first folder's file names no model and the
            // second folder's does, the result is still none.
            if (const RegularFileReader file(path); file) return ClaudeTranscriptRows::readModelFromTail(file);
        }
    }
    return std::nullopt;
}

std::optional<std::optional<std::string>> readModelFromGeminiChat(const std::string& sessionId,
                                                                  const SessionSnapshot& session) {
    // The file name is checked first, so a path that is no chat is never read.
    if (!session.transcriptPath ||
        !GeminiSessionStore::isChatFileName(PathString::lastPathComponent(*session.transcriptPath))) {
        return std::nullopt;
    }
    GeminiTranscript own = GeminiSessionStore::readRecentFromGeminiTranscript(*session.transcriptPath);
    // The id inside the chat must match the card's. A chat of another session, or one whose id
    // could not be read, counts as not found.
    if (own.sessionId != sessionId) return std::nullopt;
    // An empty model still fills the outer optional, which says the chat was found. The move is
    // spelled out because a member of a local is not moved implicitly on return.
    return std::move(own.model);
}

// Goes from the working folder to a project folder, then to its chats, and gives up at the first
// step that finds nothing. With home /h and project web, the folder searched is
// /h/.gemini/tmp/web/chats.
std::optional<std::string> readModelFromGeminiStore(const std::optional<std::string>& cwd,
                                                    std::optional<TimePoint> processStart, const std::string& home) {
    if (!cwd) return std::nullopt;
    const std::string gemini = PathString::appendingPathComponent(home, ".gemini");
    const std::map<std::string, std::string> projects =
        GeminiSessionStore::readGeminiProjectsMap(PathString::appendingPathComponent(gemini, "projects.json"));
    const std::string tmpBase = PathString::appendingPathComponent(gemini, "tmp");
    const std::optional<std::string> project = GeminiSessionStore::findGeminiProjectDirectory(*cwd, tmpBase, projects);
    if (!project) return std::nullopt;
    const std::string chats =
        PathString::appendingPathComponent(PathString::appendingPathComponent(tmpBase, *project), "chats");
    // The process start may be empty here: the backfill passes none when it cannot learn it, and
    // the search then has only the folder to go by.
    const std::optional<DatedFile> chat = GeminiSessionStore::findMostRecentGeminiSession(chats, processStart);
    if (!chat) return std::nullopt;
    return GeminiSessionStore::readRecentFromGeminiTranscript(chat->path).model;
}

// Here the project's folder name is derived from the working folder alone, with no map to consult.
// For home /h and project p the search runs in /h/.cursor/projects/p/agent-transcripts.
std::optional<std::string> readModelFromCursorStore(const std::optional<std::string>& cwd,
                                                    std::optional<TimePoint> processStart, const std::string& home) {
    if (!cwd) return std::nullopt;
    const std::optional<std::string> project = CursorAgentTranscripts::projectFolderName(*cwd);
    if (!project) return std::nullopt;
    const std::string transcripts = PathString::appendingPathComponent(
        PathString::appendingPathComponent(PathString::appendingPathComponent(home, ".cursor/projects"), *project),
        "agent-transcripts");
    const std::optional<DatedFile> transcript =
        CursorAgentTranscripts::findMostRecentCursorTranscript(transcripts, processStart);
    if (!transcript) return std::nullopt;
    return CursorAgentTranscripts::readRecentFromCursorTranscript(transcript->path).model;
}

std::optional<std::optional<std::string>> readModelFromCopilotLog(const std::string& sessionId,
                                                                  const SessionSnapshot& session, const std::string& home) {
    // The log its hooks named, else the one its id names, is the session's own.
    std::optional<std::string> own;
    // A path that is not this session's log is passed over in favour of a lookup by id, so a wrong
    // path on the card does not end the search.
    if (session.transcriptPath && CopilotSessionEvents::isSessionLog(*session.transcriptPath, sessionId)) {
        own = session.transcriptPath;
    } else {
        own = CopilotSessionEvents::sessionLog(home, sessionId);
    }
    std::error_code error;
    // The error code overload keeps a missing or unreadable path from throwing; it just counts as
    // no log. The outer optional stays empty, unlike for a log that exists but names no model.
    if (!own || !std::filesystem::is_regular_file(*own, error)) return std::nullopt;
    return CopilotSessionEvents::readRecentFromCopilotTranscript(*own).model;
}

std::optional<std::string> readModelFromCopilotStore(const std::optional<std::string>& cwd,
                                                     std::optional<TimePoint> processStart, const std::string& home) {
    if (!cwd) return std::nullopt;
    // Unlike the Gemini and Cursor searches, this one is given the whole state folder together
    // with the working folder, so matching the folder is left to the search.
    const std::optional<DatedFile> log = CopilotSessionEvents::findRecentCopilotSession(
        PathString::appendingPathComponent(home, std::string(CopilotSessionEvents::stateFolder)), *cwd, processStart);
    if (!log) return std::nullopt;
    return CopilotSessionEvents::readRecentFromCopilotTranscript(log->path).model;
}

// The lambdas capture nothing and ask for the home folder on each call, so a table built early
// still follows a home folder that changes later.
ModelReaders ModelReaders::live() {
    ModelReaders readers;
    readers.readModelFromTranscript = [](const std::string& sessionId, const SessionSnapshot& session) {
        // The function itself is passed, not its result, so the configuration folders are listed
        // only when the card's own transcript does not decide.
        return readClaudeSessionModel(sessionId, session, ClaudeConfigPaths::allLiveConfigDirs);
    };
    readers.readRecentFromTranscript = [](const std::string& path) {
        // The reader returns a pair; only the model in its first half is kept here and in the next
        // two readers.
        return ClaudeTranscriptRows::readRecentFromTranscript(path).first;
    };
    readers.readRecentFromFactoryTranscript = [](const std::string& path) {
        return PreviewTranscripts::readRecentFromFactoryTranscript(path).first;
    };
    readers.readRecentFromCodeBuddyTranscript = [](const std::string& path) {
        return PreviewTranscripts::readRecentFromCodeBuddyTranscript(path).first;
    };
    readers.readModelFromCodexStore = [](const std::optional<std::string>& cwd, std::optional<TimePoint> processStart) {
        return CodexRollouts::readModelFromCodexStore(cwd, TorvelHome::current().path + "/.codex/sessions", processStart,
                                                      WallClock::now());
    };
    // This reader and the next open the same database: this one asks for the card's own session,
    // the next for one that fits the folder and process start.
    readers.readModelFromOpenCodeSession = [](const std::string& sessionId) {
        return OpenCodeStore::readModelOfCardSession(sessionId, TorvelHome::current().path + "/.local/share/opencode/opencode.db");
    };
    readers.readModelFromOpenCodeStore = [](const std::optional<std::string>& cwd, std::optional<TimePoint> processStart) {
        return OpenCodeStore::readModelFromOpenCodeStore(
            cwd, TorvelHome::current().path + "/.local/share/opencode/opencode.db", processStart);
    };
    readers.readModelFromPiSession = [](const std::string& sessionId, const SessionSnapshot& session) {
        const std::optional<std::string> file =
            PiSessions::sessionFile(sessionId, session.cwd, TorvelHome::current().path + "/.pi/agent");
        // A missing session file and a file without a model both come out as none.
        return file ? PiSessions::readModel(*file) : std::nullopt;
    };
    readers.readModelFromGeminiChat = [](const std::string& sessionId, const SessionSnapshot& session) {
        // The namespace is needed: inside this member function the bare name would find the
        // struct's field of the same name instead of the free function.
        return torvel::readModelFromGeminiChat(sessionId, session);
    };
    readers.readModelFromGeminiStore = [](const std::optional<std::string>& cwd, std::optional<TimePoint> processStart) {
        return torvel::readModelFromGeminiStore(cwd, processStart, TorvelHome::current().path);
    };
    readers.readModelFromCursorStore = [](const std::optional<std::string>& cwd, std::optional<TimePoint> processStart) {
        return torvel::readModelFromCursorStore(cwd, processStart, TorvelHome::current().path);
    };
    readers.readModelFromCopilotLog = [](const std::string& sessionId, const SessionSnapshot& session) {
        return torvel::readModelFromCopilotLog(sessionId, session, TorvelHome::current().path);
    };
    readers.readModelFromCopilotStore = [](const std::optional<std::string>& cwd, std::optional<TimePoint> processStart) {
        return torvel::readModelFromCopilotStore(cwd, processStart, TorvelHome::current().path);
    };
    // Kimi and Cline have no folder search to fall back on, so a plain optional is enough: no file
    // and no model mean the same to the caller.
    readers.readModelFromKimiWire = [](const std::string& sessionId) -> Model {
        const std::optional<std::string> wire = KimiDiscovery::kimiWirePath(TorvelHome::current().path, sessionId);
        return wire ? KimiDiscovery::readModelFromKimiTranscript(*wire) : std::nullopt;
    };
    readers.readModelFromClineSession = [](const std::string& sessionId) -> Model {
        const std::optional<ClineSession> session =
            ClineSession::read(ClineSession::sessionsFolder(TorvelHome::current().path), sessionId, false);
        return session ? session->model : std::nullopt;
    };
    return readers;
}

} // namespace torvel
