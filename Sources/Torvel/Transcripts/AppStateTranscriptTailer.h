#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutLedger.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Transcripts/TailErrorRecord.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class JSONLTailer;
class SerialQueue;

// The store's transcript tailer (Transcripts/AppState+TranscriptTailer.cpp): one tailer follows
// every card's transcript and catches the card up with what it already shows.
class AppStateTranscriptTailer : public StoreTopic<AppStateTranscriptTailer> {
public:
    static constexpr std::size_t transcriptErrorTailBytes = 65536;
    static constexpr std::size_t transcriptQuestionTailBytes = 131072;
    // Questions found in a transcript modified longer ago than this are not raised at attach.
    static constexpr double transcriptSeedMaxAge = 1800;

    // The one tailer, made on first use; its deltas reach `applyTranscriptDelta` on the main thread.
    JSONLTailer& transcriptTailer();
    // Follows the card's transcript once its path is known and readable, catching the card up
    // with what the transcript already shows; returns at once while it follows that path.
    void attachTranscriptTailerIfNeeded(const std::string& sessionId);
    static std::optional<TailErrorRecord> transcriptTailError(const std::string& path, std::size_t maxBytes);
    static std::optional<Bytes> readTranscriptTailData(const std::string& path, std::size_t maxBytes);

    // The needs-you shortcut's ledger: an ask that already stood when the store learnt of it
    // never starts the shortcut.
    NeedsYouShortcutLedger shortcutLedger;

private:
    std::shared_ptr<SerialQueue> transcriptTailerQueue;
    std::shared_ptr<JSONLTailer> transcriptTailerInstance;
};

} // namespace torvel
