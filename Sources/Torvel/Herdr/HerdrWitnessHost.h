#pragma once

#include "Torvel/Herdr/HerdrWitness.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

class QObject;

namespace torvel {

class NeedsYouShortcutLedger;
class QuestionBarNames;
class StoreCards;
class UserDefaults;

// What the herdr witness needs of the store.
class HerdrWitnessHost {
public:
    virtual ~HerdrWitnessHost() = default;

    virtual StoreCards& cards() = 0;
    // The store's object the witness's callbacks are guarded by: none runs once it is gone.
    virtual QObject& context() = 0;
    virtual void announce(HerdrWitness::Change change) = 0;

    // Claude Code's agent lists: the cards that may carry a session, and the live one among them.
    virtual std::set<std::string> carrierKeys(const std::string& sessionId) const = 0;
    virtual std::optional<std::string> liveCarrier(const std::set<std::string>& among,
                                                   const std::string& sessionId) const = 0;
    virtual NeedsYouShortcutLedger& shortcutLedger() = 0;
    // The driver's rules for a pane that reports the card's state, and for a closed daemon stream.
    virtual void resolveOrphanPermissions(const std::string& sessionId, const std::string& reason) = 0;
    virtual void noteHerdrStreamClosed(std::int32_t daemonPid) = 0;

    // The cards' names: herdr's tabs as the store knows them, a tab's new label, the name inputs,
    // and the pane names the question bar shows.
    virtual HerdrTabs& herdrTabs() = 0;
    virtual void handleExternalTabLabel(const std::string& tabID, const std::string& label, UserDefaults& defaults) = 0;
    virtual void rebuildSessionNameInputs(UserDefaults& defaults,
                                          const std::optional<HerdrWitness::RosterRows>& rows) = 0;
    virtual QuestionBarNames& questionBarNames() = 0;

    // The panel's organisation: its workspace feed, the project affinity the labels feed, and the
    // migration that waits on the first workspace answer.
    virtual void setHerdrWorkspaces(HerdrWorkspaceFeed feed) = 0;
    virtual void refreshPanelProjectAffinity() = 0;
    virtual void workspaceSettled() = 0;
    virtual void settlePanelOrganizationMigrationIfReady() = 0;

    // Liveness asks the witness to restate its roster through this.
    virtual void setRequestWitnessRestatement(std::function<void()> request) = 0;
};

} // namespace torvel
