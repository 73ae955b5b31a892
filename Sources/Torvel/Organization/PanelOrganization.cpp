/*
 * Carries the organisation over from the legacy keys to one stored envelope, using the live cards
 * to tie old card keys to conversations. The runtime must be made first, since the settle step
 * dereferences it. Discovery landing sets a flag and tries to settle; settling returns early while
 * an input is still pending, then hands the runtime's defaults to the migration. That step returns
 * a stored envelope untouched, or else gathers old keys, groups and orders into one input.
 */
#include "Torvel/Organization/PanelOrganization.h"

#include "Torvel/Installer/ConfigInstaller.h"
#include "Torvel/Claude/ClaudeAgentListCensus.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganizationHost.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Organization/Order/AppCardKeys.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <variant>

namespace torvel {
PanelOrganization::PanelOrganization(PanelOrganizationHost& host) : host(host) {}

// Defined here because the unique_ptr member needs PanelProjectRuntime complete to delete it, and
// the header only forward-declares it.
PanelOrganization::~PanelOrganization() = default;

// Without defaults of its own the store keeps the organisation in the app's settings and reads no
// folders until discovery starts.
void PanelOrganization::makePanelProjectRuntime(std::shared_ptr<UserDefaults> organizationDefaults) {
    // Taken before the move below, which would leave the pointer null.
    const bool ownOrganizationDefaults = organizationDefaults != nullptr;
    panelProjectRuntimeValue = std::make_unique<PanelProjectRuntime>(
        ownOrganizationDefaults ? std::move(organizationDefaults) : SettingsStore::defaults(), ownOrganizationDefaults);
}

std::optional<OrganizationEnvelope> PanelOrganization::ensurePanelOrganization(UserDefaults& defaults) {
    if (std::optional<OrganizationEnvelope> stored = PanelOrganizationStore::load(defaults)) return stored;
    // The keys and inventory read below come from this pass, so it has to run before them.
    refreshPanelProjectAffinity();
    const OrganizationEnvelope legacy = PanelOrganizationStore::legacy(defaults);
    const std::map<std::string, std::string> conv = panelConversationKeys();
    const PanelOrganizationInventory& inventory = panelOrganizationInventory();
    const StoreCards::Sessions& sessions = host.cards().sessionMap();
    PanelArrangement& arrangement = host.arrangement();

    // Cards the affinity pass knows come first, so they decide a shared conversation's group.
    std::vector<std::string> visits;
    // Two sweeps over the same map put known cards before unknown ones, each part in id order.
    for (const auto& [id, session] : sessions) {
        if (inventory.conversationKeys.contains(id)) visits.push_back(id);
    }
    for (const auto& [id, session] : sessions) {
        if (!inventory.conversationKeys.contains(id)) visits.push_back(id);
    }

    OrganizationMigrationInput input;
    std::map<std::string, std::set<std::string>> oldCards;
    std::map<std::string, std::string> cardOrderKeys;
    for (const std::string& id : visits) {
        auto key = conv.find(id);
        if (key == conv.end()) continue;
        const std::string& conversation = key->second;
        const SessionSnapshot& session = sessions.at(id);
        // Gathers, per old key, the conversations it could mean. A key may be the session id, the
        // conversation key itself, an app card key or a thread id.
        oldCards[id].insert(conversation);
        oldCards[conversation].insert(conversation);
        if (std::optional<std::string> appKey = AppCardKeys::appCardKey(id, session)) {
            oldCards[*appKey].insert(conversation);
            cardOrderKeys[id] = *appKey;
        }
        if (std::optional<std::string> thread = AppCardKeys::codexAppThreadId(id, session)) {
            oldCards[*thread].insert(conversation);
        }
        if (std::optional<std::string> pin = arrangement.pinKey(id)) {
            input.currentConversationsByOldHomeKey[*pin].insert(conversation);
        }
        // The first visited card of a conversation settles its new group; without an automatic
        // home it falls back to the header of the card's source family.
        if (!input.newGroupByConversation.contains(conversation)) {
            auto home = inventory.automaticHomes.find(id);
            input.newGroupByConversation[conversation] =
                home != inventory.automaticHomes.end() ? home->second
                                                       : PanelFamily::header(PanelFamily::canonicalSource(session.source));
        }
    }

    // Pinned groups come from the legacy document, but pinned sessions from the live arrangement.
    const PanelPins pins{legacy.pinnedGroups, arrangement.panelPins().pinnedSessions};
    PanelCardOrder cardOrder;
    cardOrder.byGroup = legacy.cardOrder;
    PanelCardHomes cardHomes;
    cardHomes.byKey = legacy.homes;
    const PanelGroups derived =
        deriveLegacyPanelGroups(sessions, inventory.structuralLabels, pins, arrangement.panelPinKeys(),
                                PanelGroupOrder(legacy.groups), cardOrder, cardHomes, cardOrderKeys, true);
    // Rebuilds the old grouping to record its order. try_emplace keeps the first group when cards
    // of one conversation sit in several.
    for (const PanelGroup& group : derived.groups) {
        input.oldDerivedGroupOrder.push_back(group.header);
        for (const std::string& id : group.ids) {
            if (auto key = conv.find(id); key != conv.end()) input.oldGroupByConversation.try_emplace(key->second, group.header);
        }
    }
    // Only unambiguous keys carry over: if cards a and b share app key K but belong to
    // conversations c1 and c2, K holds two entries and is dropped, while a still maps to c1.
    for (const auto& [oldKey, conversations] : oldCards) {
        if (conversations.size() == 1) input.conversationByOldCard.emplace(oldKey, *conversations.begin());
    }
    for (const auto& [id, conversation] : conv) input.retainedConversations.insert(conversation);

    std::variant<OrganizationEnvelope, PanelOrganizationStore::StoreError> migrated =
        PanelOrganizationStore::loadOrMigrate(defaults, input);
    OrganizationEnvelope* document = std::get_if<OrganizationEnvelope>(&migrated);
    if (!document) return std::nullopt;
    // Reached only when an envelope came back, so an error leaves the arrangement as it was.
    arrangement.reload();
    return std::move(*document);
}

void PanelOrganization::settlePanelOrganizationMigrationIfReady() {
    PanelProjectRuntime& runtime = panelProjectRuntime();
    if (!runtime.migrationRequested || !runtime.workspaceSettled) return;
    if (!runtime.inFlight.empty()) return;
    if (!launchDiscoveryLanded) return;
    const bool claude = ConfigInstaller::isSwitchedOn("claude");
    const ClaudeAgentListCensus& census = host.claudeAgentListCensus();
    if (!census.claudeCensusFirstFlightLanded && census.claudeAgentListActive && claude) return;
    // Unanswered profiles hold the migration back only for a limited number of flights: with two
    // finished it waits, with three it goes on without them.
    if (census.claudeAgentListActive && claude && !census.claudeCensusUnansweredProfiles.empty() &&
        census.claudeCensusFinishedFlights < 3) {
        return;
    }
    const ClaudeStoreReads& reads = host.claudeStoreReads();
    if (reads.readInFlight() || reads.claudeStoreReadIntegrating) return;
    const bool cowork = ConfigInstaller::isSwitchedOn("cowork");
    // An unknown running state matters only while cowork is on, because it decides whether cloud
    // reads are needed below.
    if (!host.claudeDesktopRunningKnown() && cowork) return;
    ClaudeStoreReadConsumers needed;
    if (ConfigInstaller::isSwitchedOn("claudechat")) needed = needed | ClaudeStoreReadConsumers::chats();
    if (cowork && host.claudeDesktopRunning()) needed = needed | ClaudeStoreReadConsumers::coworkCloud();
    const std::optional<ClaudeStoreReadConsumers>& served = reads.claudeStoreReadConsumers;
    // With no read served yet, this passes only if nothing is needed. If chats and cowork cloud
    // are both needed and only chats were served, it waits.
    if (served ? !served->contains(needed) : !needed.isEmpty()) return;
    // Cleared before the migration runs, so later calls stop at the first test even if it returned
    // none.
    runtime.migrationRequested = false;
    (void)ensurePanelOrganization(*runtime.defaults);
}

void PanelOrganization::discoveryScanLanded() {
    // Set first, because the settle step returns while it is false.
    launchDiscoveryLanded = true;
    settlePanelOrganizationMigrationIfReady();
}

} // namespace torvel
