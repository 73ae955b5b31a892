#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

const std::set<std::string>& StatusEngine::shellKillToolNames() {
    static const std::set<std::string> names{"killshell", "killbash", "kill_shell"};
    return names;
}

void StatusEngine::applyShellKill(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    if (!event.toolName || shellKillToolNames().count(Text::lowercased(*event.toolName)) == 0) return;
    if (on.backgroundTasks.empty()) return;
    const std::string text = toolResponseText(event);
    if (text.empty()) return;

    // The kill result names its task somewhere in its prose; any id of the ledger it mentions goes.
    // An empty id occurs in every text, so it names nothing.
    std::vector<std::string> named;
    const auto consider = [&](const std::string& id) {
        if (!id.empty() && Text::contains(text, id)) named.push_back(id);
    };
    for (const BackgroundTask& task : on.backgroundTasks) {
        if (task.backgroundTaskId) consider(*task.backgroundTaskId);
        consider(task.toolUseId);
    }
    if (!named.empty()) removeLedgerEntries(named, on, at);
}

} // namespace torvel
