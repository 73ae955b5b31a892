#pragma once

#include <map>
#include <string>

namespace torvel {

// What the rest of the store asks of the panel organisation, reached as
// `store.panelAffinityPasses()`: the passes that work out each card's conversation key, workspace
// and home again, the migration they settle, and the keys they read back. What a caller
// includes, so it does not rebuild with the organisation's own work; `PanelOrganization` is the
// one implementation.
class PanelAffinityPasses {
public:
    // Session id to conversation storage key, for every card.
    virtual std::map<std::string, std::string> panelConversationKeys() const = 0;
    virtual void refreshPanelProjectAffinity() = 0;
    // Forgets the reads of one folder and runs the pass again.
    virtual void invalidatePanelProjectIdentity(const std::string& path) = 0;
    // Once after launch, when the live cards are complete enough, migrates the organisation.
    virtual void settlePanelOrganizationMigrationIfReady() = 0;
    virtual void discoveryScanLanded() = 0;

protected:
    ~PanelAffinityPasses() = default;
};

} // namespace torvel
