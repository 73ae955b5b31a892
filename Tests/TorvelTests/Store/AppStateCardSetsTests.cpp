/*
 * Checks that a refresh of AppState announces the sealed ids, the pending ids and the archived row
 * count once when the value has changed and stays silent when it has not. A table of steps edits
 * one store in turn, and after each step the signals heard are compared with values worked out
 * afresh by scratch(). Later steps rely on the cards and flags left by earlier ones, so their
 * order matters.
 */
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// The members are public because the step lambdas reach them through a reference to this base
// class. A TEST_F body belongs to a derived class, which may not use protected members that way.
class AppStateCardSetsTest : public ::testing::Test {
public:
    AppStateTestStore fixture;
    AppState& store = fixture.appState();

    // A card come on its own, as a hook event's first card comes.
    SessionSnapshot card(AgentActivity status) {
        SessionSnapshot session(fixture.now, store.statusEngine().clock());
        session.status = status;
        return session;
    }
    // Dereferences the result unchecked, so the id must name a card already in the store. The
    // steps use it only for the three cards put in first.
    SessionSnapshot& write(const std::string& id) { return *store.writableSession(id); }
    // Removes by handing the store a whole new map without the card, so the refresh has to notice
    // an id that is missing, not a card that was written.
    void removeCard(const std::string& id) {
        AppState::Sessions cards = store.sessionMap();
        cards.erase(id);
        store.setSessions(std::move(cards));
    }

    // The sets and the count worked out from every card.
    std::tuple<std::set<std::string>, std::set<std::string>, int> scratch() const {
        const std::set<std::string> sealed = store.cardIdSets().sealedSessionIds();
        // The pending ids are worked out against the sealed set just computed, so both describe
        // the same moment.
        return {sealed, store.cardIdSets().pendingSessionIds(sealed), store.archive().archivedRowCount()};
    }
};

TEST_F(AppStateCardSetsTest, theRefreshAnnouncesTheCardSetsExactlyWhenTheSetsWorkedOutFromScratchChange) {
    struct Step {
        // Appended to each failure message, as all the steps share the same expectations.
        const char* name;
        std::function<void(AppStateCardSetsTest&)> change;
    };
    const std::vector<Step> steps = {
        {"cards come", [](AppStateCardSetsTest& test) {
             test.store.putSession("a", test.card(AgentActivity::idle));
             test.store.putSession("b", test.card(AgentActivity::working));
             test.store.putSession("c", test.card(AgentActivity::needsInput));
         }},
        {"nothing moves while time passes", [](AppStateCardSetsTest& test) { test.fixture.advance(600); }},
        {"a card marked done", [](AppStateCardSetsTest& test) { test.write("a").manuallyDone = true; }},
        {"a card comes to rest", [](AppStateCardSetsTest& test) { test.write("b").status = AgentActivity::idle; }},
        {"a write that changes no set", [](AppStateCardSetsTest& test) { test.write("b").sessionTitle = "renamed"; }},
        {"a card archived", [](AppStateCardSetsTest& test) { test.write("b").archived = true; }},
        {"an archived card asks", [](AppStateCardSetsTest& test) { test.write("b").status = AgentActivity::needsInput; }},
        {"a card unarchived and at rest", [](AppStateCardSetsTest& test) {
             // Both fields change before the one refresh, so the step is judged by its end state
             // and a set may be announced once at most.
             SessionSnapshot& card = test.write("b");
             card.archived = false;
             card.status = AgentActivity::idle;
         }},
        {"a card unmarked while it asks", [](AppStateCardSetsTest& test) {
             SessionSnapshot& card = test.write("a");
             card.manuallyDone = false;
             card.status = AgentActivity::needsInput;
         }},
        {"a new card comes archived", [](AppStateCardSetsTest& test) {
             // Archived before it is put in, so the store never holds this card unarchived.
             SessionSnapshot card = test.card(AgentActivity::idle);
             card.archived = true;
             test.store.putSession("d", card);
         }},
        {"a card with a progress presentation comes", [](AppStateCardSetsTest& test) {
             SessionSnapshot card = test.card(AgentActivity::idle);
             // This step and the one that changes every card are the only ones to store a
             // presentation; the loop after the refresh expects it to be gone again.
             card.subagentProgressPresentation = SubagentProgress(ProgressScope::conversation, "conversation");
             test.store.putSession("e", card);
         }},
        {"a card removed", [](AppStateCardSetsTest& test) { test.removeCard("d"); }},
        {"every card changes", [](AppStateCardSetsTest& test) {
             // Writes through the mutable map instead of asking for one card by id. By now it
             // holds a, b, c and e, and the step after this returns to a single write.
             for (auto& [id, card] : test.store.sessions()) {
                 card.archived = true;
                 card.status = AgentActivity::idle;
                 card.subagentProgressPresentation = SubagentProgress(ProgressScope::conversation, "conversation");
             }
         }},
        {"one card after every card", [](AppStateCardSetsTest& test) { test.write("c").archived = false; }},
    };

    int sealed = 0;
    int pending = 0;
    int archived = 0;
    // Connected without a context object, the lambdas run directly during the emit, so the
    // counters are up to date when the refresh returns and no event loop is needed.
    QObject::connect(&store, &AppState::sealedSessionIdsChanged, [&] { ++sealed; });
    QObject::connect(&store, &AppState::pendingSessionIdsChanged, [&] { ++pending; });
    QObject::connect(&store, &AppState::archivedRowCountChanged, [&] { ++archived; });
    auto before = scratch();
    for (const Step& step : steps) {
        // Taken before the change, so a signal sent by the write itself counts just like one sent
        // by the refresh.
        const std::tuple<int, int, int> heard{sealed, pending, archived};
        step.change(*this);
        store.refreshDerivedState(fixture.now);
        const auto now = scratch();
        // The difference must be exact. If 2 signals had been heard and the set changed, the
        // counter must now read 3: 2 means a missed change and 4 a repeated one. With an unchanged
        // set it must still read 2.
        EXPECT_EQ(sealed - std::get<0>(heard), std::get<0>(now) != std::get<0>(before) ? 1 : 0) << step.name;
        EXPECT_EQ(pending - std::get<1>(heard), std::get<1>(now) != std::get<1>(before) ? 1 : 0) << step.name;
        EXPECT_EQ(archived - std::get<2>(heard), std::get<2>(now) != std::get<2>(before) ? 1 : 0) << step.name;
        for (const auto& [id, card] : store.sessionMap()) {
            EXPECT_FALSE(card.subagentProgressPresentation) << step.name << ": the refresh shows the live ledger of " << id;
        }
        // Each step is compared with the one before it, not with the starting state.
        before = now;
    }
}

} // namespace
} // namespace torvel
