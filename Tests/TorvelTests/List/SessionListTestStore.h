#pragma once

#include "Support/TemporarySettings.h"
#include "Torvel/List/SessionListController.h"
#include "Torvel/Panel/PanelHeightBudget.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QCoreApplication>

#include <string>

namespace torvel::testing {

// A store with cards in named folders and a list controller following it.
class SessionListTestStore {
public:
    SessionListTestStore() {
        controller.setStore(test.store.get());
        controller.setBudgetObject(&budget);
        settle();
    }

    // A card working in /home/dev/<folder>; asking when `asks`.
    SessionSnapshot& card(const std::string& id, const std::string& folder, AgentActivity status = AgentActivity::idle) {
        SessionSnapshot& session = test.addCard(id);
        session.cwd = "/home/dev/" + folder;
        session.status = status;
        return session;
    }

    // Lets the queued rebuild run.
    void settle() {
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    }

    std::vector<std::string> rowKeys() {
        std::vector<std::string> keys;
        for (const ListRowContent& row : controller.rows()->contents()) keys.push_back(row.row.key);
        return keys;
    }

    TemporarySettings settings;
    AppStateTestStore test;
    PanelHeightBudget budget{900.0, 0};
    SessionListController controller;
};

} // namespace torvel::testing
