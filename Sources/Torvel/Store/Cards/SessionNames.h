#pragma once

#include "Torvel/Herdr/HerdrTabs.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/SessionNameClaimant.h"
#include "TorvelCore/Session/SessionNameRecord.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class SessionNamesHost;

// The names the user gives cards, where they are stored, and the herdr tab a rename reaches.
class SessionNames {
public:
    // herdr's roster rows by the card they belong to, as the store's join gives them.
    using JoinedRows = std::map<std::string, HerdrWitnessAgent>;

    explicit SessionNames(SessionNamesHost& host) : host(host) {}

    void commitRename(const std::string& sessionId, const std::string& name, const std::shared_ptr<UserDefaults>& defaults);
    std::optional<std::string> sessionNameKey(const std::string& forSession) const;
    // "pane:" and the captured herdr pane, else the source, "|" and the folder.
    static std::string sessionNameKey(const std::string& source, const std::optional<std::string>& cwd,
                                      const std::optional<std::string>& capturedPaneID);
    // Without rows, the store joins the roster itself.
    std::vector<SessionNameClaimant> sessionNameClaimants(const std::optional<JoinedRows>& rows = std::nullopt) const;
    std::map<std::string, SessionNameRecord> sessionNamesMigratingAppCards(UserDefaults& defaults);
    // Works out each card's herdr tab label, herdr terminal title, terminal tab title and stored
    // name, and writes into a card only what changed. A caller that joined the roster already
    // passes its rows.
    void rebuildSessionNameInputs(UserDefaults& defaults, const std::optional<JoinedRows>& rows = std::nullopt);
    void handleExternalTabLabel(const std::string& tabID, const std::string& label, UserDefaults& defaults);
    // herdr's tabs as far as the store knows them; a stand-in that knows none until the herdr
    // subsystem exists.
    HerdrTabs herdrTabs = HerdrTabs::standIn();

private:
    SessionNamesHost& host;
    // Only its weak handles leave, with a tab rename herdr answers later; they expire with this.
    std::shared_ptr<SessionNames*> self = std::make_shared<SessionNames*>(this);

    void performTabRename(const std::string& tabID, const std::string& label, const std::string& storeKey,
                          std::shared_ptr<UserDefaults> defaults);
};

} // namespace torvel
