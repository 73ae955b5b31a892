#include "Torvel/Store/AppState.h"

#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"

namespace torvel {

void AppState::startCodexAppServerWatcher() {
    ObservationBatch batch(*this);
    codexAppServer().startCodexAppServerWatcher();
}

void AppState::disarmCodexAppServerWatcher(StatusRemovalReason reason) {
    ObservationBatch batch(*this);
    codexAppServer().disarmCodexAppServerWatcher(reason);
}

void AppState::removeCodexAppServerEnablementObserver() { codexAppServer().removeCodexAppServerEnablementObserver(); }

bool AppState::chatGPTAppQuitKeepsCard(const std::string& sessionId) const {
    return codexAppServer().chatGPTAppQuitKeepsCard(sessionId);
}

void AppState::restChatGPTAppCardPastItsQuit(const std::string& sessionId) {
    codexAppServer().restChatGPTAppCardPastItsQuit(sessionId);
}

std::vector<std::string> AppState::codexAppServerExecutableCandidates(const std::string& inBundle,
                                                                      const CodexAppFileManager& fileManager) {
    return CodexAppServerExecutable::codexAppServerExecutableCandidates(inBundle, fileManager);
}

bool AppState::codexAppOwnsCard(const SessionSnapshot& card) { return CodexAppServerWatch::codexAppOwnsCard(card); }

} // namespace torvel
