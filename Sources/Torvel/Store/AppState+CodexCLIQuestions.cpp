#include "Torvel/Store/StoreCore.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Codex/CodexCLIQuestionsHost.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "Torvel/Store/Hosts/CodexCLIQuestionsStoreHost.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Codex/CodexPermissionRules.h"
#include "TorvelCore/Support/PathString.h"

namespace torvel {

std::unique_ptr<CodexCLIQuestionsHost> StoreCore::makeCodexCLIQuestionsHost() {
    return std::make_unique<CodexCLIQuestionsStoreHost>(*this);
}

CodexCLIQuestionsController& StoreCore::startCodexCLIQuestions() {
    if (!codexCLIQuestions) {
        codexCLIQuestions = std::make_unique<CodexCLIQuestionsController>(codexCLIQuestionsHost.get(),
                                                                          CodexCLIQuestionPreferences::shared());
        codexCLIQuestions->socketPath = PathString::appendingPathComponent(
            CodexPermissionRules::codexHome(), "app-server-control/app-server-control.sock");
        codexCLIQuestions->mainExecutor = &QtMainExecutor::shared();
        services().codexCLIQuestionsController = codexCLIQuestions.get();
        QObject::connect(codexCLIQuestions.get(), &CodexCLIQuestionsController::questionsChanged, &context(),
                         [this] { announce(StoreChange::codexCLIQuestions); });
        announce(StoreChange::codexCLIQuestionsStarted);
    }
    codexCLIQuestions->reconcileEnablement();
    return *codexCLIQuestions;
}

} // namespace torvel
