#pragma once

#include "Torvel/Codex/CodexAlwaysAllowRules.h"
#include "Torvel/Done/SoundPlayer.h"
#include "Torvel/Liveness/SessionLiveness.h"

namespace torvel {

class CodexCLIQuestionsController;

// The outside services the store calls, reached as `store.services()`.
struct StoreServices {
    // Each outside service has its stand-in until its subsystem exists; tests replace slots.
    SoundPlayer soundPlayer = SoundPlayer::shared();
    SessionLiveness liveness = SessionLiveness::standIn();

    CodexAlwaysAllowRules codexAlwaysAllowRules = CodexAlwaysAllowRules::live();
    // Absent until the Codex integration makes it.
    CodexCLIQuestionsController* codexCLIQuestionsController = nullptr;
};

} // namespace torvel
