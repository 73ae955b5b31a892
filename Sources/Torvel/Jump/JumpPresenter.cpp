#include "Torvel/Jump/JumpPresenter.h"

#include "Torvel/Shell/StandInLog.h"
#include "Torvel/Jump/JumpStore.h"

namespace torvel {

JumpPresenter JumpPresenter::standIn() {
    JumpPresenter presenter;
    presenter.jump = [](const SessionSnapshot&, const std::string& sessionId, AppState& appState) {
        logStandInOnce("jump presenter");
        const std::shared_ptr<JumpStore> store = JumpStore::of(appState);
        // Presenting a jump ends the card's just-done moment, whatever the jump then finds.
        store->justDoneCardOpened(sessionId);
        // Nothing here can bring a terminal forward yet, so every jump fails and says so on its card.
        JumpOutcome outcome = JumpOutcome::failed(JumpFailure::noForegroundClient());
        store->recordJumpOutcome(outcome, sessionId, false);
        return outcome;
    };
    return presenter;
}

namespace {

JumpPresenter& appPresenter() {
    static JumpPresenter presenter = JumpPresenter::standIn();
    return presenter;
}

} // namespace

const JumpPresenter& JumpPresenter::app() { return appPresenter(); }

void JumpPresenter::useForTheApp(JumpPresenter presenter) { appPresenter() = std::move(presenter); }

} // namespace torvel
