#pragma once

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/StoreCore.h"

#include <QObject>

namespace torvel::testing {

// Notes whether, from its start, any card needs the user or the store holds an ask (and so a
// bridge waits), at every change the store announces: a state that comes and goes between two
// looks of a test still counts.
class NeedsYouWatch {
public:
    explicit NeedsYouWatch(StoreCore& store) : store(store) {}

    void start() {
        seen = false;
        QObject::disconnect(&store.appState(), nullptr, &receiver, nullptr);
        QObject::connect(&store.appState(), &AppState::sessionsChanged, &receiver, [this] { look(); });
        QObject::connect(&store.appState(), &AppState::permissionQueueChanged, &receiver, [this] { look(); });
        look();
    }
    bool sawNeedsYou() const { return seen; }

private:
    void look() {
        if (!store.permissions().empty()) seen = true;
        for (const auto& [id, session] : store.sessionMap()) {
            if (session.status == AgentActivity::needsInput) seen = true;
        }
    }

    StoreCore& store;
    QObject receiver;
    bool seen = false;
};

} // namespace torvel::testing
