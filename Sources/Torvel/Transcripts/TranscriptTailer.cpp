#include "Torvel/Transcripts/TranscriptTailer.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

TranscriptTailer TranscriptTailer::standIn() {
    TranscriptTailer tailer;
    tailer.attach = [](const std::string&, const std::string&) { logStandInOnce("transcript tailer"); };
    tailer.detach = [](const std::string&) {};
    tailer.tailError = [](const std::string&) -> std::optional<TailErrorRecord> { return std::nullopt; };
    return tailer;
}

} // namespace torvel
