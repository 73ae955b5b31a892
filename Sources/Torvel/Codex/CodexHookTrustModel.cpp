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
    return model;
}

} // namespace torvel
