#include "Torvel/Persistence/ModelReaders.h"

#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Codex/CodexRollouts.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Transcripts/PreviewTranscripts.h"

namespace torvel {

ModelReaders ModelReaders::standIn() {
    ModelReaders readers;
    readers.readModelFromTranscript = [](const std::string&, const SessionSnapshot&) -> Model {
        logStandInOnce("transcript model readers");
        return std::nullopt;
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
