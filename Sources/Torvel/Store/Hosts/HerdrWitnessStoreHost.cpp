/*
 * Carries what the Herdr witness observes into the store and hands it the components it works
 * with. Changes are translated into store announcements, tab labels and roster rows go to the
 * session names, and workspace feeds go to the panel organization. Carrier questions are answered
 * from the Claude agent list links. Several members expose or set state owned by other components,
 * so edits made through them are visible there at once.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Herdr/HerdrWitnessHost.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailer.h"

namespace torvel {

namespace {

class HerdrWitnessStoreHost final : public StoreComponentHost<HerdrWitnessHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    QObject& context() override { return store.context(); }
    // Maps one witness change to one store change. There is no default case, so a compiler with
    // switch warnings on can point out a new enumerator that has no mapping; at run time such a
    // value would announce nothing.
    void announce(HerdrWitness::Change change) override {
        switch (change) {
        case HerdrWitness::Change::roster: store.announce(StoreChange::herdrRoster); break;
        case HerdrWitness::Change::rosterSocketPath: store.announce(StoreChange::herdrRosterSocketPath); break;
        case HerdrWitness::Change::pendingRosterSocketPath: store.announce(StoreChange::pendingWitnessRosterSocketPath); break;
        case HerdrWitness::Change::usable: store.announce(StoreChange::herdrWitnessUsable); break;
        case HerdrWitness::Change::workspaceLabels: store.announce(StoreChange::sessionWorkspaceLabels); break;
        case HerdrWitness::Change::accounts: store.announce(StoreChange::sessionHerdrAccounts); break;
        }
    }

    std::set<std::string> carrierKeys(const std::string& sessionId) const override {
        return store.claudeAgentListLinks().claudeAgentListCarrierKeys(sessionId);
    }
    // Picks from the keys in `among`, which may be a set obtained from carrierKeys(); an empty
    // result is passed on to the caller.
    std::optional<std::string> liveCarrier(const std::set<std::string>& among, const std::string& sessionId) const override {
        return store.claudeAgentListLinks().claudeAgentListLiveCarrier(among, sessionId);
    }
    // The ledger is a member of the transcript tailer, so the witness and the tailer work on the
    // same one and not on copies.
    NeedsYouShortcutLedger& shortcutLedger() override { return store.transcriptTailer().shortcutLedger; }
    void resolveOrphanPermissions(const std::string& sessionId, const std::string& reason) override {
        store.resolveOrphanPermissions(sessionId, reason);
    }
    void noteHerdrStreamClosed(std::int32_t daemonPid) override { store.noteHerdrStreamClosed(daemonPid); }

    HerdrTabs& herdrTabs() override { return store.sessionNames().herdrTabs; }
    void handleExternalTabLabel(const std::string& tabID, const std::string& label, UserDefaults& defaults) override {
        store.sessionNames().handleExternalTabLabel(tabID, label, defaults);
    }
    void rebuildSessionNameInputs(UserDefaults& defaults, const std::optional<HerdrWitness::RosterRows>& rows) override {
        store.sessionNames().rebuildSessionNameInputs(defaults, rows);
    }
    QuestionBarNames& questionBarNames() override { return store.questionBarNames(); }

    // Replaces the previous feed as a whole, so the caller must pass the complete set of
    // workspaces and not just the changes.
    void setHerdrWorkspaces(HerdrWorkspaceFeed feed) override {
        store.panelOrganization().herdrWorkspaces = std::move(feed);
    }
    void refreshPanelProjectAffinity() override { store.panelAffinityPasses().refreshPanelProjectAffinity(); }
    // One-way from here: the flag is set and this host offers no way to clear it, so repeated
    // calls are harmless.
    void workspaceSettled() override { store.panelOrganization().panelProjectRuntime().workspaceSettled = true; }
    void settlePanelOrganizationMigrationIfReady() override {
        store.panelAffinityPasses().settlePanelOrganizationMigrationIfReady();
    }

    // The callback is stored in the liveness service, replacing an earlier one, and can be called
    // long after this returns. Whatever it captures must stay valid until it is replaced.
    void setRequestWitnessRestatement(std::function<void()> request) override {
        store.services().liveness.requestWitnessRestatement = std::move(request);
    }
};

} // namespace

std::unique_ptr<HerdrWitnessHost> makeHerdrWitnessHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<HerdrWitnessStoreHost>(store, cards);
}

} // namespace torvel
