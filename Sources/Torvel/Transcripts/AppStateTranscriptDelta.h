#pragma once

#include "Torvel/Store/StoreTopic.h"

#include <functional>
#include <string>

namespace torvel {

struct ClaudeTranscriptInterrupt;
struct ConversationTailDelta;

// What the tailer read lands on the card (Transcripts/AppState+TranscriptDelta.cpp).
class AppStateTranscriptDelta : public StoreTopic<AppStateTranscriptDelta> {
public:
    void applyTranscriptDelta(const ConversationTailDelta& delta);
    // Plays the question sound for a fresh Codex question or permission ask; tests replace it.
    static std::function<void()> playCodexQuestionSound;

private:
    void applyClaudeTranscriptInterrupt(const std::string& sessionId, const ClaudeTranscriptInterrupt& interrupt);
};

} // namespace torvel
