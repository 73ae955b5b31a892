/*
 * Opens the store to the code that turns Claude's agent list into cards. Work on a card runs in
 * steps: the status engine and the liveness door change a snapshot the caller holds, and
 * `putSession` then hands it to the store. Liveness also answers for swept sessions, and the
 * derived refresh and the save are separate calls the caller makes.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListCardsHost.h"
#include "Torvel/Organization/PanelAffinityPasses.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel {

namespace {

class ClaudeAgentListCardsStoreHost final : public StoreComponentHost<ClaudeAgentListCardsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    ClaudeChildTasks& claudeChildTasks() override { return store.claudeChildTasks(); }
    ClaudeTwinFold& claudeTwinFold() override { return store.claudeTwinFold(); }
    HerdrWitness& herdrWitness() override { return store.herdrWitness(); }
    Reminders& reminders() override { return store.reminders(); }
    // Changes the card passed in and does not put it in the store, so the caller still has to do
    // that.
    void applyEngineInput(const StatusInput& input, SessionSnapshot& card) override {
        store.statusEngine().apply(input, card);
    }
    void putSession(const std::string& sessionId, SessionSnapshot card) override {
        store.putSession(sessionId, std::move(card));
    }
    std::set<std::string> hiddenSessionIds() const override { return store.cardIdSets().hiddenSessionIds(); }
    // Works on the caller's snapshot too, with the time given, so one pass can use a single `now`
    // throughout.
    void applyTidyCensusDoor(SessionSnapshot& card, TimePoint now) override {
        store.services().liveness.applyTidyCensusDoor(card, now);
    }
    void forgetSweptSession(const std::string& censusSessionID) override {
        store.services().liveness.forgetSweptSession(censusSessionID);
    }
    // Takes the census row as well as the session id, so liveness can weigh what the list reports
    // now.
    bool sweptSessionStaysAway(const ClaudeAgentList::Record& censusRow, const std::string& sessionID) override {
        return store.services().liveness.sweptSessionStaysAway(censusRow, sessionID);
    }
    const std::optional<std::string>& activeSessionId() const override { return store.activeSessionId(); }
    void setActiveSessionId(std::optional<std::string> sessionId) override {
        store.setActiveSessionId(std::move(sessionId));
    }
    void settlePanelOrganizationMigrationIfReady() override {
        store.panelAffinityPasses().settlePanelOrganizationMigrationIfReady();
    }
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
    void scheduleSave() override { store.scheduleSave(); }
    QObject& context() override { return store.context(); }
};

} // namespace

std::unique_ptr<ClaudeAgentListCardsHost> makeClaudeAgentListCardsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ClaudeAgentListCardsStoreHost>(store, cards);
}

} // namespace torvel
