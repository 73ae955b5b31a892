#include "Torvel/SettingsUI/Pickers/PillDensityFixture.h"

#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Store/AppState.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <chrono>

namespace torvel {

namespace {

struct SampleSession {
    const char* id;
    AgentActivity status;
    const char* title;
    const char* tool;
    const char* description;
};

AppState* makeSample() {
    auto* state = new AppState();
    // Before the first session, so the sample leaves the shared mascot cast and the status-line
    // file alone.
    state->setSharesProcessState(false);
    const TorvelClock& clock = TorvelClock::system();
    const SampleSession samples[] = {{"a-working-edit", AgentActivity::working, "my-project", "Edit", "src/auth.ts"},
                                     {"b-working", AgentActivity::working, nullptr, nullptr, nullptr},
                                     {"c-idle", AgentActivity::idle, nullptr, nullptr, nullptr}};
    AppState::Sessions sessions;
    for (const SampleSession& sample : samples) {
        SessionSnapshot session(clock() - std::chrono::seconds(780), clock);
        session.setStatus(sample.status, clock());
        session.source = "claude";
        if (sample.title) {
            session.sessionTitle = sample.title;
            session.sessionTitleSource = SessionTitleSource::claudeCustomTitle;
        }
        if (sample.tool) session.currentTool = sample.tool;
        if (sample.description) session.toolDescription = sample.description;
        sessions.emplace(sample.id, std::move(session));
    }
    state->setSessions(std::move(sessions));
    state->setActiveSessionId(std::string("a-working-edit"));
    state->refreshDerivedState(clock());
    // The refresh may start the pill clock; the stop ends it with every other timer of the store.
    state->stopSessionDiscovery();
    return state;
}

} // namespace

AppState& PillDensityFixture::appState() {
    // Never deleted: it lives until the app quits, past the event loop that its objects use.
    static AppState* const sample = makeSample();
    return *sample;
}

QObject& PillDensityFixture::storeObject() { return appState(); }

std::unique_ptr<NotchPanelModel> PillDensityFixture::island(const Geometry& geometry, QObject* parent) {
    NotchPanelViewParameters inputs;
    inputs.appState = &appState();
    inputs.hasNotch = geometry.hasNotch;
    inputs.notchHeight = notchHeight;
    inputs.notchW = geometry.notchW;
    inputs.screenWidth = geometry.screenWidth;
    inputs.menusActive = true;
    return std::make_unique<NotchPanelModel>(inputs, NotchPanelModel::productionParts(nullptr, [] { return nullptr; }), parent);
}

} // namespace torvel
