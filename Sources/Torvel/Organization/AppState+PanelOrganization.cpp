/*
 * Builds the panel organisation document from the live cards and decides when they are complete
 * enough for it. settlePanelOrganizationMigrationIfReady() is a row of gates, to be called again
 * when an awaited read lands; the call that passes them all runs ensurePanelOrganization(). That
 * one returns a stored document as it is, or else gathers the old keys, groups and orders into one
 * input for loadOrMigrate and reloads the arrangement's copies.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/Cards/Placement.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Organization/Order/AppCardKeys.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <variant>

namespace torvel {
namespace {

// Read from the settings on each call, so a source switched off while the migration waits no
// longer holds it back.
bool sourceEnabled(std::string_view source) {
    InstallerHost host;
    host.defaults = SettingsStore::defaults();
    return ConfigInstaller::isEnabled(source, host);
}

} // namespace

std::optional<OrganizationEnvelope> AppStatePanelOrganization::ensurePanelOrganization(UserDefaults& defaults) {
    if (std::optional<OrganizationEnvelope> stored = PanelOrganizationStore::load(defaults)) return stored;
    // The inventory read below is what this pass publishes, so it has to run first.
    refreshPanelProjectAffinity();
    const OrganizationEnvelope legacy = PanelOrganizationStore::legacy(defaults);
    const std::map<std::string, std::string> conv = panelConversationKeys();
    const PanelOrganizationInventory& inventory = panelOrganizationInventory();

    // Cards the affinity pass knows come first, so they decide a shared conversation's group.
    std::vector<std::string> visits;
    for (const auto& [id, session] : store().sessionStore) {
        if (inventory.conversationKeys.contains(id)) visits.push_back(id);
    }
    for (const auto& [id, session] : store().sessionStore) {
        if (!inventory.conversationKeys.contains(id)) visits.push_back(id);
    }

    OrganizationMigrationInput input;
    std::map<std::string, std::set<std::string>> oldCards;
    std::map<std::string, std::string> cardOrderKeys;
    for (const std::string& id : visits) {
        auto key = conv.find(id);
        if (key == conv.end()) continue;
        const std::string& conversation = key->second;
        const SessionSnapshot& session = store().sessionStore.at(id);
        oldCards[id].insert(conversation);
        // The conversation key is entered as an old key of its own, so it maps to itself below.
        oldCards[conversation].insert(conversation);
        if (std::optional<std::string> appKey = AppCardKeys::appCardKey(id, session)) {
            oldCards[*appKey].insert(conversation);
            cardOrderKeys[id] = *appKey;
        }
        if (std::optional<std::string> thread = AppCardKeys::codexAppThreadId(id, session)) {
            oldCards[*thread].insert(conversation);
        }
        if (std::optional<std::string> pin = store().placement().arrangement().pinKey(id)) {
            input.currentConversationsByOldHomeKey[*pin].insert(conversation);
        }
        // The first card visited settles the group. With cards a and b on conversation k and only
        // b in the inventory's keys, b comes first, so its automatic home is used and not the one
        // worked out for a.
        if (!input.newGroupByConversation.contains(conversation)) {
            auto home = inventory.automaticHomes.find(id);
            input.newGroupByConversation[conversation] =
                home != inventory.automaticHomes.end() ? home->second
                                                       : PanelFamily::header(PanelFamily::canonicalSource(session.source));
        }
    }

    const PanelPins pins{legacy.pinnedGroups, store().placement().arrangement().panelPins().pinnedSessions};
    PanelCardOrder cardOrder;
    cardOrder.byGroup = legacy.cardOrder;
    PanelCardHomes cardHomes;
    cardHomes.byKey = legacy.homes;
    const PanelGroups derived =
        deriveLegacyPanelGroups(store().sessionStore, inventory.structuralLabels, pins, store().placement().arrangement().panelPinKeys(),
                                PanelGroupOrder(legacy.groups), cardOrder, cardHomes, cardOrderKeys, true);
    for (const PanelGroup& group : derived.groups) {
        input.oldDerivedGroupOrder.push_back(group.header);
        for (const std::string& id : group.ids) {
            // try_emplace keeps the first group in derived order when a conversation's cards lie
            // in several.
            if (auto key = conv.find(id); key != conv.end()) input.oldGroupByConversation.try_emplace(key->second, group.header);
        }
    }
    for (const auto& [oldKey, conversations] : oldCards) {
        // An old key shared by several conversations is left out, since it cannot tell which one
        // was meant: {c1} maps to c1, {c1, c2} gives no entry.
        if (conversations.size() == 1) input.conversationByOldCard.emplace(oldKey, *conversations.begin());
    }
    for (const auto& [id, conversation] : conv) input.retainedConversations.insert(conversation);

    std::variant<OrganizationEnvelope, PanelOrganizationStore::StoreError> migrated =
        PanelOrganizationStore::loadOrMigrate(defaults, input);
    OrganizationEnvelope* document = std::get_if<OrganizationEnvelope>(&migrated);
    if (!document) return std::nullopt;
    // The arrangement still holds copies read before this document existed, so they are read again
    // before the caller goes on.
    store().placement().arrangement().reload();
    return std::move(*document);
}

void AppStatePanelOrganization::settlePanelOrganizationMigrationIfReady() {
    PanelProjectRuntime& runtime = panelProjectRuntime();
    if (!runtime.migrationRequested || !runtime.workspaceSettled) return;
    if (!runtime.inFlight.empty()) return;
    if (!launchDiscoveryLanded) return;
    const bool claude = sourceEnabled("claude");
    const ClaudeAgentListCards& list = store().claudeAgentListCards();
    if (!list.claudeCensusFirstFlightLanded() && list.claudeAgentListActive() && claude) return;
    // Profiles that do not answer hold the migration back until three flights have finished: after
    // two it still waits, after the third it goes on without them.
    if (list.claudeAgentListActive() && claude && !list.claudeCensusUnansweredProfiles().empty() &&
        list.claudeCensusFinishedFlights() < 3) {
        return;
    }
    const ClaudeStoreReads& reads = store().claudeApp().storeReads();
    if (reads.readInFlight() || reads.claudeStoreReadIntegrating) return;
    const bool cowork = sourceEnabled("cowork");
    if (!store().claudeDesktopRunningKnown() && cowork) return;
    ClaudeStoreReadConsumers needed;
    if (sourceEnabled("claudechat")) needed = needed | ClaudeStoreReadConsumers::chats();
    if (cowork && store().claudeDesktopRunning()) needed = needed | ClaudeStoreReadConsumers::coworkCloud();
    const std::optional<ClaudeStoreReadConsumers>& served = reads.claudeStoreReadConsumers;
    // Without a served set this gate opens only when nothing is needed; with one, the last read
    // must have covered everything needed now.
    if (served ? !served->contains(needed) : !needed.isEmpty()) return;
    // Cleared before the work, so a call that comes back here meanwhile stops at the first gate.
    // The result is dropped, and a failed migration is not asked for again here.
    runtime.migrationRequested = false;
    (void)ensurePanelOrganization(*runtime.defaults);
}

void AppStatePanelOrganization::discoveryScanLanded() {
    // Set before the call, which returns early while it is false.
    launchDiscoveryLanded = true;
    settlePanelOrganizationMigrationIfReady();
}

} // namespace torvel
