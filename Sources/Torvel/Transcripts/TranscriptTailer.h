#pragma once

#include "Torvel/Transcripts/CopilotLogWait.h"
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutLedger.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Transcripts/TailErrorRecord.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class JSONLTailer;
class SerialQueue;
class TranscriptTailerHost;

// The store's transcript tailer: one tailer follows every card's transcript and catches the card
// up with what it already shows.
class TranscriptTailer {
public:
    explicit TranscriptTailer(TranscriptTailerHost& host);
    ~TranscriptTailer();
    TranscriptTailer(const TranscriptTailer&) = delete;
    TranscriptTailer& operator=(const TranscriptTailer&) = delete;

    static constexpr std::size_t transcriptErrorTailBytes = 65536;
    static constexpr std::size_t transcriptQuestionTailBytes = 131072;
    // Questions found in a transcript modified longer ago than this are not raised at attach.
    static constexpr double transcriptSeedMaxAge = 1800;

    // The one tailer, made on first use; its deltas reach the transcript delta on the main thread.
    JSONLTailer& tailer();
    // Follows the card's transcript once its path is known and readable, catching the card up
    // with what the transcript already shows; returns at once while it follows that path.
    void attachTranscriptTailerIfNeeded(const std::string& sessionId);
    static std::optional<TailErrorRecord> transcriptTailError(const std::string& path, std::size_t maxBytes);
    static std::optional<Bytes> readTranscriptTailData(const std::string& path, std::size_t maxBytes);

    // The transcript each card's tailer follows; a card that goes is forgotten.
    std::map<std::string, std::string> attachedTranscriptPaths;
    // The needs-you shortcut's ledger: an ask that already stood when the store learnt of it
    // never starts the shortcut.
    NeedsYouShortcutLedger shortcutLedger;

private:
    // `fromStart` reads what the file already holds too, for a log that began after its card.
    void attach(const std::string& sessionId, bool fromStart);
    void followCopilotLog(const std::string& sessionId, const std::string& log, bool fromStart);

    TranscriptTailerHost& host;
    // A log that appeared after its card is the session's own from its first line.
    CopilotLogWait copilotLogs{[this](const std::string& sessionId, const std::string& log) {
        followCopilotLog(sessionId, log, true);
    }};
    // Expires with the tailer: a read queued to the main thread after it lands nowhere.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<SerialQueue> transcriptTailerQueue;
    std::shared_ptr<JSONLTailer> transcriptTailerInstance;
};

} // namespace torvel
