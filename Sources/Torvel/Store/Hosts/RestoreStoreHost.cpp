/*
 * Gives the restore step what it needs to put saved cards back and bring the store's parts in line
 * with them. Cards go in through putSession, and per-card calls then cover drafts, titles,
 * branches, accounts, carried marks and transcript tailers. Other calls work on the store as a
 * whole, such as folding child cards, rebuilding name inputs and refreshing derived state. The
 * order of the calls is the caller's, as nothing here enforces one.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/AppIntents/NeedsYouShortcut.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Persistence/RestoreHost.h"
#include "Torvel/Persistence/SubagentFolding.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/Cards/CarriedMarks.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "Torvel/Store/GitFacts/GitFacts.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "Torvel/Usage/CardAccountProbe.h"

namespace torvel {

namespace {

class RestoreStoreHost final : public StoreComponentHost<RestoreHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const StatusEngine& engine() const override { return store.statusEngine(); }
    SessionLiveness& liveness() override { return store.services().liveness; }
    const SessionDiscovery& discovery() const override { return store.discovery().service; }
    // The card is taken by value and moved on, so the caller keeps its own unless it moves it in.
    void putSession(const std::string& sessionId, SessionSnapshot card) override {
        store.putSession(sessionId, std::move(card));
    }

    void restorePromptDrafts(const std::string& sessionId, const SessionPromptDrafts& drafts) override {
        store.promptDrafts().restore(sessionId, drafts);
    }
    void readProviderTitle(const std::string& sessionId) override {
        store.providerTitles().refresh(sessionId, std::nullopt, true);
    }
    // The text SessionStart is fixed here; no such event has to arrive for a restored card to ask
    // for its branch.
    void refreshGitBranch(const std::string& sessionId) override {
        store.gitFacts().maybeRefreshGitBranch(sessionId, std::nullopt, "SessionStart");
    }
    void resolveAccount(const std::string& sessionId) override { store.cardAccountProbe().maybeResolveAccount(sessionId); }
    // Both ids are strings, so swapping them would compile and send the failure the wrong way.
    void transferUnseenFailure(const std::string& from, const std::string& to) override {
        store.carriedAsks().transferUnseenFailure(from, to);
    }
    // The source is a snapshot and not an id, so the old card need not be in the store any more.
    void carryUserMarks(const SessionSnapshot& from, const std::string& to) override {
        store.carriedMarks().carryUserMarks(from, to, true);
    }
    void attachTranscriptTailerIfNeeded(const std::string& sessionId) override {
        store.transcriptTailer().attachTranscriptTailerIfNeeded(sessionId);
    }

    // Codex is handled before Cursor, and both results are dropped, so the caller cannot tell from
    // this call whether a card changed.
    void applySubsessionModesToKnownSessions() override {
        (void)store.subagentFolding().applyCodexSubsessionModeToKnownSessions();
        (void)store.subagentFolding().applyCursorSubsessionModeToKnownSessions();
    }
    void foldRestoredClaudeChildCards() override { (void)store.claudeChildTasks().foldRestoredClaudeChildCards(); }
    const std::optional<std::string>& activeSessionId() const override { return store.activeSessionId(); }
    void setActiveSessionId(std::optional<std::string> sessionId) override {
        store.setActiveSessionId(std::move(sessionId));
    }
    void rebuildSessionNameInputs(UserDefaults& defaults) override {
        store.sessionNames().rebuildSessionNameInputs(defaults);
    }
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
    // Only marks the seed as done; no cards are handed to the shortcut from here.
    void seedNeedsYouShortcut() override { store.needsYouShortcut().setSeedDone(); }
    // Calls saveNow, not the scheduleSave that other hosts forward to.
    void saveNow() override { store.saveNow(); }
};

} // namespace

std::unique_ptr<RestoreHost> makeRestoreHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<RestoreStoreHost>(store, cards);
}

} // namespace torvel
