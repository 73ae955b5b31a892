#include "Torvel/Persistence/ModelReaders.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

ModelReaders ModelReaders::standIn() {
    ModelReaders readers;
    readers.readModelFromTranscript = [](const std::string&, const SessionSnapshot&) -> Model {
        logStandInOnce("transcript model readers");
        return std::nullopt;
    };
    const auto none = [](const std::string&) -> Model {
        logStandInOnce("transcript model readers");
        return std::nullopt;
    };
    readers.readRecentFromTranscript = none;
    readers.readRecentFromFactoryTranscript = none;
    readers.readRecentFromCodeBuddyTranscript = none;
    const auto noStore = [](const std::optional<std::string>&, std::optional<TimePoint>) -> Model {
        logStandInOnce("agent store model readers");
        return std::nullopt;
    };
    readers.readModelFromCodexStore = noStore;
    readers.readModelFromOpenCodeStore = noStore;
    return readers;
}

} // namespace torvel
