#pragma once

#include "TorvelCore/Transcripts/TailErrorRecord.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the store asks of the transcript tailer: follow a card's transcript as it grows, stop
// following it, and read the newest API or rate-limit error at the end of a transcript.
struct TranscriptTailer {
    std::function<void(const std::string& sessionId, const std::string& transcriptPath)> attach;
    std::function<void(const std::string& sessionId)> detach;
    std::function<std::optional<TailErrorRecord>(const std::string& transcriptPath)> tailError;

    // Until the tailer exists nothing is followed and no tail holds an error.
    static TranscriptTailer standIn();
};

} // namespace torvel
