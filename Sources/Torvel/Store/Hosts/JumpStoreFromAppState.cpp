/*
 * Gives jumps to a terminal or app their view of AppState without keeping it alive. A jump reads
 * cards and probes, takes its number from the records, then reports the outcome to the records and
 * the reminders, and may change the island surface. Since the store can go away while a jump is
 * under way, alive() has to be asked before the other calls, which dereference the pointer
 * directly, and again after control has returned to the event loop.
 */
#include "Torvel/Jump/JumpStore.h"

#include "Torvel/Done/Reminders.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Asks/QuestionJumpDestinations.h"

#include <QPointer>

namespace torvel {

namespace {

// The store as the jumps see it; gone with the store, which `alive()` tells.
class JumpStoreFromAppState final : public JumpStore {
public:
    explicit JumpStoreFromAppState(AppState& store) : store(&store) {}

    bool alive() const override { return !store.isNull(); }

    const Cards& cards() const override { return store->sessionMap(); }
    // Uses find() and not operator[], so a stir for a card that is already gone is dropped and
    // does not create an empty card.
    void noteStir(const std::string& sessionId, TimePoint at) override {
        if (auto card = store->sessions().find(sessionId); card != store->sessions().end()) card->second.lastStirAt = at;
    }
    void justDoneCardOpened(const std::string& sessionId) override { store->justDoneCards().justDoneCardOpened(sessionId); }
    void setActiveSessionId(const std::string& sessionId) override { store->setActiveSessionId(sessionId); }
    DaemonCodexJumpContext daemonCodexJumpContext() const override { return store->herdrWitness().daemonCodexJumpContext(); }

    // The count lives in the store's records and not in this object, so separate JumpStore
    // instances for one AppState share it.
    std::uint64_t beginJump() override { return store->records().beginJump(); }
    std::uint64_t jumpGeneration() const override { return store->records().jumpGeneration(); }
    void recordJumpOutcome(const JumpOutcome& outcome, const std::string& sessionId, bool wasRetry) override {
        store->records().recordJumpOutcome(outcome, sessionId, wasRetry);
    }
    void noteJumpOutcomeForReminder(const JumpOutcome& outcome, const std::string& sessionId, std::uint64_t attempt,
                                    TimePoint now) override {
        store->reminders().noteJumpOutcomeForReminder(outcome, sessionId, attempt, now);
    }
    const std::map<std::string, JumpFailure>& jumpFailures() const override { return store->records().jumpFailures(); }
    const std::set<std::string>& dismissedJumpFailureSessionIDs() const override {
        return store->records().dismissedJumpFailureSessionIDs();
    }
    void dismissJumpFailure(const std::string& sessionId) override { store->records().dismissJumpFailure(sessionId); }
    // With `receiver` as the context object, Qt drops the connection when either the receiver or
    // the store is destroyed. The returned handle lets the caller disconnect earlier.
    QMetaObject::Connection onJumpFailuresChanged(QObject* receiver, std::function<void()> changed) override {
        return QObject::connect(store.data(), &AppState::jumpFailuresChanged, receiver, std::move(changed));
    }

    bool islandIsCollapsed() const override { return store->surface().kind() == IslandSurface::Kind::collapsed; }
    void showSessionList() override { store->setSurface(IslandSurface::sessionList()); }
    void collapseAskSurfaceAfterJump(const std::string& promptId) override {
        store->questionJumpDestinations().collapseAskSurfaceAfterJump(promptId);
    }
    TerminalProbe sessionTabVisibleProbe() const override { return store->hostProbes().sessionTabVisibleProbe; }

private:
    // QPointer becomes null by itself when the AppState is destroyed; a plain pointer would dangle
    // and alive() could not tell.
    QPointer<AppState> store;
};

} // namespace

// Each call makes a new adapter. Sharing it extends the life of the adapter, not of the AppState
// behind it.
std::shared_ptr<JumpStore> JumpStore::of(AppState& store) { return std::make_shared<JumpStoreFromAppState>(store); }

} // namespace torvel
