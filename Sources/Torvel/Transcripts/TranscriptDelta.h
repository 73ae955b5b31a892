#pragma once

#include "TorvelCore/Support/Time.h"

#include <functional>
#include <string>

namespace torvel {

class TranscriptDeltaHost;
struct ClaudeTranscriptInterrupt;
struct ConversationTailDelta;

// What the tailer read lands on the card.
class TranscriptDelta {
public:
    explicit TranscriptDelta(TranscriptDeltaHost& host) : host(host) {}

    void applyTranscriptDelta(const ConversationTailDelta& delta);
    // Plays the question sound for a fresh Codex question or permission ask; tests replace it.
    static std::function<void()> playCodexQuestionSound;

private:
    TranscriptDeltaHost& host;

    void applyClaudeTranscriptInterrupt(const std::string& sessionId, const ClaudeTranscriptInterrupt& interrupt);
    // The agent's own log says the user interrupted the turn: it ends, and the asks it held are let go.
    void applyAgentInterrupt(const std::string& sessionId, TimePoint occurredAt);
    // A card an interrupt put at rest shows no tool running.
    void clearToolOfRestedCard(const std::string& sessionId);
};

} // namespace torvel
