#include "Torvel/Codex/CodexHookTrustModel.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

CodexHookTrustModel& CodexHookTrustModel::shared() {
    static auto* model = new CodexHookTrustModel(standIn());
    return *model;
}

CodexHookTrustModel CodexHookTrustModel::standIn() {
    CodexHookTrustModel model;
    model.hasPromptToPresent = [] {
        logStandInOnce("Codex hook trust");
        return false;
    };
    model.showsTerminalCaption = [] { return true; };
    model.presentation = [] { return std::nullopt; };
    model.failureNoteKey = [] { return std::nullopt; };
    model.refreshAndWait = [](std::function<void()> settled) { settled(); };
    // Without a prompt there is nothing to press; a press that still comes changes nothing.
    model.allow = [] { logStandInOnce("Codex hook trust"); };
    model.notNow = [] { logStandInOnce("Codex hook trust"); };
    model.reopen = [] { logStandInOnce("Codex hook trust"); };
    model.observe = [](std::function<void()>) {};
    return model;
}

} // namespace torvel
