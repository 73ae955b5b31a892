#pragma once

#include "Torvel/Menus/PanelConversationDestination.h"
#include "TorvelCore/List/Drag/MoveActions.h"
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Order/PanelCardHomes.h"
#include "TorvelCore/Organization/Order/PanelCardOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Organization/Grouping/PanelPins.h"
#include "TorvelCore/Organization/Projects/PanelOrganizationInventory.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The store's half of the panel's arrangement: the in-memory copies of the user's pins, orders and
// homes, the placement actions that change them (moves, pins, homes), which hand their undo
// receipts to the store, the undo of one receipt, and the groups held open while a move emptied
// them.
class PanelArrangement : public QObject {
    Q_OBJECT

public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    // What the arrangement reads of the rest of the store.
    struct Host {
        std::function<const Sessions&()> sessions;
        // The user defaults that hold the organisation.
        std::function<std::shared_ptr<UserDefaults>()> defaults;
        // The island shows the session list.
        std::function<bool()> listShown;
        std::function<std::set<std::string>()> hiddenIds;
        // Per card, the terminal workspace and pane it runs in; empty until terminal panes are known.
        std::function<std::map<std::string, std::string>()> workspaceLabels;
        std::function<std::map<std::string, std::string>()> paneNames;
        // The frozen snapshots of just-answered cards still cooling on the plate.
        std::function<Sessions()> cooling = [] { return Sessions{}; };
        // The project affinity pass, which publishes the inventory through `setInventory`.
        std::function<void()> refreshProjectAffinity;
        // A number that moves whenever the store's card may have changed; none keeps no memo.
        std::function<std::optional<std::uint64_t>(const std::string& sessionId)> cardRevision =
            [](const std::string&) { return std::nullopt; };
        // The stored organisation, migrated first when missing; none when that failed.
        std::function<std::optional<OrganizationEnvelope>()> ensureOrganization;
        // An arrangement was made from the organisation `before` it: the store's undo stack takes
        // its receipt.
        std::function<void(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce)>
            offerArrangeUndo;
    };

    explicit PanelArrangement(Host host, QObject* parent = nullptr);
    ~PanelArrangement() override;

    const PanelPins& panelPins() const { return pinsValue; }
    const PanelGroupOrder& groupOrder() const { return groupOrderValue; }
    const PanelCardOrder& cardOrder() const { return cardOrderValue; }
    const PanelCardHomes& cardHomes() const { return cardHomesValue; }
    // As the project affinity pass last published it.
    const PanelOrganizationInventory& inventory() const { return inventoryValue; }
    std::uint64_t revision() const { return revisionValue; }
    const std::set<std::string>& heldGroups() const { return heldGroupsValue; }

    // Refreshes the copies from the stored organisation; the revision grows by one every time.
    void reload();
    // Announces a different inventory; held groups that vanished from it stop being held.
    void setInventory(PanelOrganizationInventory inventory);

    // The group a card belongs to when the user has not moved it; none for an unknown card.
    std::optional<std::string> naturalGroupLabel(const std::string& sessionId) const;
    std::optional<std::string> pinKey(const std::string& sessionId) const;
    // The same for a card the caller already found among the store's cards.
    std::string pinKey(const std::string& sessionId, const SessionSnapshot& session) const;
    std::map<std::string, std::string> panelPinKeys() const;
    // The key that names the card's conversation in the organisation document.
    std::optional<std::string> conversationKey(const std::string& sessionId) const;
    // The panel's groups over `sessions` (the store's cards, or a subset), leaving out `hidden`.
    PanelGroups panelGroups(const Sessions& sessions, const std::set<std::string>& hidden) const;
    PanelGroups panelGroups(const std::set<std::string>& hidden) const;

    // ----- Placement actions -----

    void togglePinnedWorkspace(std::string label);
    void togglePinnedSession(const std::string& pinKey);
    // The card sits in a home of the user's choosing that differs from its natural group.
    bool cardHasHome(const std::string& sessionId) const;
    // What the card's "Back to ..." item names: the natural group's title.
    std::optional<std::string> naturalGroupTitle(const std::string& sessionId) const;
    void releaseCardHome(std::string sessionId);
    // The actions take their arguments by value: the affinity pass or migration they run first
    // may announce a new inventory, and the views that asked may rebuild the strings they passed.
    void moveConversation(std::string sessionId, std::string to);
    // The groups the card's move-to menu offers, in the panel's group order.
    std::vector<PanelConversationDestination> conversationMoveDestinations(std::string sessionId);
    // A card dropped or stepped: refused silently unless `from` is still the card's group and `to`
    // a group of the panel.
    void moveCard(MoveActions::CardMove move, bool announce);

    // ----- Arrange undo -----

    // The organisation as the panel holds it in memory, which receipts are tested against.
    OrganizationEnvelope arrangeMirror() const;
    // Undoing would put the receipt's card back where it came from, and it may move now.
    bool arrangeSubjectStands(const ArrangeReceipt& receipt) const;
    // The receipt still holds on the mirror and its subject stands.
    bool arrangeApplies(const ArrangeReceipt& receipt) const;
    // Writes the receipt's before values back while it applies.
    void undoArrange(const ArrangeReceipt& receipt);
    void settleArrangeHold(const std::string& left, const std::string& landed);
    void holdEmptiedGroup(const std::string& label);
    void releaseHeldGroup(const std::string& label);
    // The panel closed: no group stays held.
    void releaseHeldGroups();

Q_SIGNALS:
    // The copies were reloaded, or the inventory or the held groups changed: the panel's groups
    // may differ.
    void organizationChanged();

private:
    struct Card {
        const SessionSnapshot* session = nullptr;
        std::string key;
        std::optional<std::string> natural;
    };
    std::optional<Card> card(const std::string& sessionId) const;
    bool movable(const std::string& sessionId) const;
    void offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce);
    std::string currentGroup(const Card& card, const std::map<std::string, std::string>& homes) const;
    std::string groupTitle(const std::string& label) const;
    void setHeldGroups(std::set<std::string> groups);

    // A card's pin and conversation keys as its revision and pane last gave them: every rebuild
    // of the list asks for all of them, and a turn changes one card at most.
    struct CardKeys {
        std::uint64_t revision = 0;
        std::optional<std::string> pane;
        std::string pinKey;
        std::string conversationKey;
    };
    CardKeys cardKeys(const std::string& id, const SessionSnapshot& session, const std::string* pane,
                      std::optional<std::uint64_t> revision) const;

    Host host;
    PanelPins pinsValue;
    PanelGroupOrder groupOrderValue;
    PanelCardOrder cardOrderValue;
    PanelCardHomes cardHomesValue;
    PanelOrganizationInventory inventoryValue;
    std::uint64_t revisionValue = 0;
    std::set<std::string> heldGroupsValue;
    std::vector<UserDefaults::Observation> observations;
    mutable std::map<std::string, CardKeys> keysMemo;
    // The pin and conversation keys of the cards the last grouping of the store's cards drew.
    mutable std::map<std::string, std::string> pinKeysMemo;
    mutable std::map<std::string, std::string> conversationKeysMemo;
};

} // namespace torvel
