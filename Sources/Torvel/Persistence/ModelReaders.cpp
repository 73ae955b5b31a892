#include "Torvel/Persistence/ModelReaders.h"

#include "Torvel/Persistence/PathComponents.h"
#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/AccountUsage/ClaudeConfigPaths.h"
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Codex/CodexRollouts.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Transcripts/PreviewTranscripts.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <filesystem>

namespace torvel {

std::optional<std::string> readClaudeSessionModel(const std::string& sessionId, const SessionSnapshot& session,
                                                  const std::vector<std::string>& configDirs) {
    const std::string fileName = sessionId + ".jsonl";
    if (session.transcriptPath && std::filesystem::path(*session.transcriptPath).filename() == fileName) {
        if (const RegularFileReader own(*session.transcriptPath); own) return ClaudeTranscriptRows::readModelFromTail(own);
    }
    if (!session.cwd || !isSafePathComponent(sessionId)) return std::nullopt;
    const std::string relative = "/projects/" + claudeProjectDirEncoded(*session.cwd) + "/" + fileName;
    for (const std::string& folder : configDirs) {
        if (const RegularFileReader file(folder + relative); file) return ClaudeTranscriptRows::readModelFromTail(file);
    }
    return std::nullopt;
}

ModelReaders ModelReaders::standIn() {
    ModelReaders readers;
    readers.readModelFromTranscript = [](const std::string& sessionId, const SessionSnapshot& session) {
        return readClaudeSessionModel(sessionId, session, ClaudeConfigPaths::allLiveConfigDirs());
    };
    readers.readRecentFromTranscript = [](const std::string& path) {
        return ClaudeTranscriptRows::readRecentFromTranscript(path).first;
    };
    readers.readRecentFromFactoryTranscript = [](const std::string& path) {
        return PreviewTranscripts::readRecentFromFactoryTranscript(path).first;
    };
    readers.readRecentFromCodeBuddyTranscript = [](const std::string& path) {
        return PreviewTranscripts::readRecentFromCodeBuddyTranscript(path).first;
    };
    const auto noStore = [](const std::optional<std::string>&, std::optional<TimePoint>) -> Model {
        logStandInOnce("agent store model readers");
        return std::nullopt;
    };
    readers.readModelFromCodexStore = [](const std::optional<std::string>& cwd, std::optional<TimePoint> processStart) {
        return CodexRollouts::readModelFromCodexStore(cwd, TorvelHome::current().path + "/.codex/sessions", processStart,
                                                      WallClock::now());
    };
    readers.readModelFromOpenCodeStore = noStore;
    return readers;
}

} // namespace torvel
