#pragma once

#include "Support/TemporarySettings.h"
#include "TorvelTests/Approvals/ManualSchedule.h"
#include "Torvel/List/SessionListController.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QCoreApplication>

#include <map>
#include <string>

namespace torvel::testing {

// A store with cards in named folders and a list controller following it. Store and list share
// an after-glow of their own, on the test's clock; it admits no cooling card until a test lets
// motion run.
class SessionListTestStore {
public:
    SessionListTestStore() {
        test.store->resolutionCenter = ResolutionCenterFeed::of(resolution);
        controller.setReads(SessionListReads::standIn(resolution));
        controller.setStore(&test.appState());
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

    // Sets the cards' statuses and refreshes the store, which shows them to the after-glow, with
    // the new status date an answered card brings.
    void setStatuses(const std::map<std::string, AgentActivity>& statuses, TimePoint at) {
        StoreCore::Sessions cards = test.store->sessionMap();
        for (const auto& [id, status] : statuses) {
            cards.at(id).status = status;
            cards.at(id).enteredBucketAt = at;
        }
        test.store->setSessions(std::move(cards));
        test.store->refreshDerivedState(test.now);
        settle();
    }

    // The card asks from `at` and is answered a second later.
    void askAndAnswer(const std::string& id, TimePoint at) {
        setStatuses({{id, AgentActivity::needsInput}}, at);
        setStatuses({{id, AgentActivity::working}}, addingSeconds(at, 1));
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
    ManualSchedule afterGlowClock;
    bool reduceMotion = true;
    ResolutionCenter resolution{afterGlowClock.schedule(), [this] { return reduceMotion; }};
    AppStateTestStore test;
    PanelHeightBudget budget{900.0, 0};
    SessionListController controller;
};

} // namespace torvel::testing
