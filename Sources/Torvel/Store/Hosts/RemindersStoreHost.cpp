/*
 * Gives the reminders component its cards, clock, sounds and surface rules. It implements its
 * interface directly, so cards() returns the session map itself and not the shared StoreCards. The
 * surface questions are answered from the kind the store shows at the moment of the call, and
 * opening the list goes through the completions and the surface rules.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Done/RemindersHost.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/ShownAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel {

namespace {

class RemindersStoreHost final : public RemindersHost {
public:
    explicit RemindersStoreHost(StoreCore& store) : store(store) {}

    const Sessions& cards() const override { return store.sessionMap(); }
    // The first call returns the status engine's clock and the second reads it, so reminders run
    // on the same time as the engine.
    TimePoint now() const override { return store.statusEngine().clock()(); }
    void promptInput(const StatusInput& input, const std::string& sessionId) override {
        store.promptInput(input, sessionId);
    }
    // The refresh uses this host's now(), so the caller passes no time and cannot mix in another
    // clock.
    void saveAndRefresh() override {
        store.scheduleSave();
        store.refreshDerivedState(now());
    }
    std::set<std::string> hiddenIds() const override { return store.cardIdSets().hiddenSessionIds(); }
    std::set<std::string> sealedIds() const override { return store.cardIdSets().sealedSessionIds(); }
    SoundPlayer& sounds() override { return store.services().soundPlayer; }
    // An unset probe gives false, and the test has to come first because calling an empty function
    // throws.
    bool terminalIsFrontmost(const SessionSnapshot& session) const override {
        return store.hostProbes().terminalFrontmostProbe && store.hostProbes().terminalFrontmostProbe(session);
    }
    bool islandIsCollapsed() const override { return kind() == IslandSurface::Kind::collapsed; }
    bool askCardIsShown() const override {
        return kind() == IslandSurface::Kind::approvalCard || kind() == IslandSurface::Kind::questionCard;
    }
    // The list may take the place of a completion card or a collapsed island only. With an
    // approval card up, askCardIsShown() is true and this is false, so an ask is not covered.
    bool listMayReplaceSurface() const override {
        return kind() == IslandSurface::Kind::completionCard || kind() == IslandSurface::Kind::collapsed;
    }
    bool mayOpenSurface() const override { return store.shownAsks().mayOpenSurface(store.surface()); }
    bool shouldAutoOpenQuestionSurface(const std::string& forSession) const override {
        return store.surfaceRules().shouldAutoOpenQuestionSurface(forSession);
    }
    void setActiveSessionId(const std::string& sessionId) override { store.setActiveSessionId(sessionId); }
    // The completion queue is cancelled before the list opens, so the list does not come up with
    // completions still waiting behind it.
    void openSessionList() override {
        store.completions().cancelCompletionQueue();
        store.surfaceRules().openPromptSurface(IslandSurface::sessionList());
    }

private:
    IslandSurface::Kind kind() const { return store.surface().kind(); }

    StoreCore& store;
};

} // namespace

std::unique_ptr<RemindersHost> makeRemindersHost(StoreCore& store) { return std::make_unique<RemindersStoreHost>(store); }

} // namespace torvel
