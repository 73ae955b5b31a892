#include "TorvelTests/Store/AppStateTestStore.h"

#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Store/Cards/HiddenSessions.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel::testing {

AppStateTestStore::AppStateTestStore() : owned(makeStore([this] { return now; })), store(owned.get()) {
    store->panelOrganization().herdrWorkspaces.sessionWorkspaceLabels = [this] {
        auto labels = std::make_shared<WorkspaceLabels>();
        for (const auto& [id, session] : store->sessionMap()) {
            if (session.source == "cowork" || session.source == "claudechat") continue;
            if (std::optional<std::string> folder = SessionSnapshot::projectFolderLabel(session.cwd)) {
                labels->emplace(id, *folder);
            }
        }
        return SharedWorkspaceLabels(std::move(labels));
    };
    store->services().soundPlayer.handleEvent = [this](const std::string& name) { sounds.push_back(name); };
    // The store's own rule still hides what it hides (archived cards among them); `hidden` adds to it.
    store->services().liveness.hiddenSessionIds = [this](const StoreCore::Sessions& sessions) {
        std::set<std::string> all = store->hiddenSessions().hiddenByVisibilityRules(sessions);
        all.insert(hidden.begin(), hidden.end());
        return all;
    };
    store->services().liveness.hidesSession = [this](const StoreCore::Sessions& sessions, const std::string& id,
                                          const SessionSnapshot& card) {
        return store->hiddenSessions().hiddenByVisibilityRules(sessions, id, card) || hidden.contains(id);
    };
    // The app's one after-glow runs on real timers and would carry cooling cards from test to
    // test; a test that wants one gives the store its own.
    store->resolutionCenter = ResolutionCenterFeed{[](const StoreCore::Sessions&, const auto&) {}};
}

} // namespace torvel::testing
