#pragma once

#include "TorvelCore/Status/Driver/StatusDriverLogCategory.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

class AppAskAutoOpen;
class CodexCLIQuestionsController;
class DoneOrigins;
class StoreCards;
class SubagentProgressCards;
class TranscriptQuestions;
class TranscriptTailer;
struct SoundPlayer;
struct StatusEngine;

// What landing a transcript read on its card needs of the store: the cards and the engine, the
// tailer's records and the transcript questions, where origin and progress records go, and what
// a fresh ask sounds and opens.
class TranscriptDeltaHost {
public:
    virtual ~TranscriptDeltaHost() = default;

    virtual StoreCards& cards() = 0;
    virtual const StatusEngine& engine() const = 0;
    virtual TranscriptTailer& transcriptTailer() = 0;
    virtual TranscriptQuestions& transcriptQuestions() = 0;
    virtual SubagentProgressCards& subagentProgressCards() = 0;
    virtual DoneOrigins& doneOrigins() = 0;
    virtual AppAskAutoOpen& appAskAutoOpen() = 0;
    // The card of a provider's own session id.
    virtual std::optional<std::string> findSessionIdForProvider(const std::string& providerSessionId) = 0;
    // The Codex CLI questions controller, once started; it answers the sessions it owns.
    virtual CodexCLIQuestionsController* codexCLIQuestions() = 0;
    virtual const SoundPlayer& soundPlayer() const = 0;
    // Whether the card's wait is answered in the desktop app.
    virtual bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const = 0;
    // Lets go of the card's held hook asks of those prompts, which its agent has dropped.
    virtual void releaseDroppedAsks(const std::string& sessionId, const std::set<std::string>& promptIds) = 0;
    virtual void driverLog(const std::string& text, StatusDriverLogCategory category) = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
    virtual void scheduleSave() = 0;
};

} // namespace torvel
