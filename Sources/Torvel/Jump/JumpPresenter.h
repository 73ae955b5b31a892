#pragma once

#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <string>

namespace torvel {

class AppState;

// Brings a session's terminal or app to the front, showing and sounding a failure itself.
// Main thread.
struct JumpPresenter {
    std::function<JumpOutcome(const SessionSnapshot& session, const std::string& sessionId, AppState& appState)> jump;

    // Until jumps exist every jump fails with "no foreground client", recorded for its card.
    static JumpPresenter standIn();

    // The app's presenter, which every card and ask card jumps with: set once at launch, the
    // stand-in until then. Main thread.
    static const JumpPresenter& app();
    static void useForTheApp(JumpPresenter presenter);
};

} // namespace torvel
