#include "Torvel/Jump/JumpPresenter.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

JumpPresenter JumpPresenter::standIn() {
    JumpPresenter presenter;
    presenter.jump = [](const SessionSnapshot&, const std::string&, AppState&) {
        logStandInOnce("jump presenter");
        return JumpOutcome::notApplicable();
    };
    return presenter;
}

} // namespace torvel
