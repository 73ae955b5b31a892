#pragma once

#include "TorvelCore/Support/Time.h"

namespace torvel {

class CodexCLIQuestionsController;
class StoreCards;
class TranscriptDelta;
class TranscriptQuestions;
struct StatusEngine;

// What the transcript tailer needs of the store: the cards and the engine it catches them up
// with, the asks the transcript already shows, and where the tailer's reads land.
class TranscriptTailerHost {
public:
    virtual ~TranscriptTailerHost() = default;

    virtual StoreCards& cards() = 0;
    virtual const StatusEngine& engine() const = 0;
    virtual TranscriptQuestions& transcriptQuestions() = 0;
    virtual TranscriptDelta& transcriptDelta() = 0;
    // The Codex CLI questions controller, once started; it answers the sessions it owns.
    virtual CodexCLIQuestionsController* codexCLIQuestions() = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
};

} // namespace torvel
