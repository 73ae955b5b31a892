#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <set>
#include <string>

class QObject;

namespace torvel {

// What the settings pages read of the central store: its sessions, pinned and hidden ids and the panes'
// names. Without a store
// `sessions` gives none, and every count made from them is 0.
struct StoreSessions {
    std::function<const std::map<std::string, SessionSnapshot>*()> sessions;
    std::function<std::set<std::string>()> pinnedIds;
    // The cards the visibility rules hide; none without a store.
    std::function<std::set<std::string>()> hiddenSessionIds;
    // The question bar's pane name of each card that has one; none without a store.
    std::function<std::map<std::string, std::string>()> paneNames;

    // Over the settings window's store, read at each call.
    static StoreSessions live();
    // Calls `changed` on `context`'s thread whenever the store's sessions or pins change.
    static void followLive(QObject* context, std::function<void()> changed);
};

} // namespace torvel
