/*
 * Checks that two ways of deciding which sessions are hidden agree: one call derives a set of ids
 * from the whole session map, the other answers yes or no for a single id. The first test builds
 * one fixed group of cards, then sweeps settings, pins and cooling over it in 4 x 2 x 3 x 2 x 2 =
 * 96 mixes. The second test swaps in a counting hook and runs sound effects to show that they
 * leave the set derivation alone.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "Torvel/Store/Cards/HiddenSessions.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// The one-card check the side effects ask must answer exactly as membership in the set the
// refresh derives, for every card and every mix of the rule's inputs.
TEST(AppStateHiddenSessions, theOneCardCheckAgreesWithTheHiddenSetOverEveryMixOfInputs) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    // Returns a reference so a call can set the one field that makes its card special. Each
    // reference is finished with before the next card is added.
    const auto add = [&](const std::string& id, const std::string& cwd) -> SessionSnapshot& {
        SessionSnapshot& card = fixture.addCard(id);
        card.cwd = cwd;
        return card;
    };
    add("plain", "/home/me/plain");
    add("secret", "/home/me/secret-project");
    // This card and the parked, reminder and stalled ones match the "secret" pattern, yet the
    // expected set at the end leaves them out: each of these states must keep a card visible in
    // every mix.
    add("secret-asking", "/home/me/secret-two").status = AgentActivity::needsInput;
    add("secret-parked", "/home/me/secret-three").parked = true;
    add("secret-reminder", "/home/me/secret-four").reminderDueAt = addingSeconds(fixture.now, 600);
    add("secret-stalled", "/home/me/secret-five").limitStall =
        LimitStall::make("rate_limit", "Limit reached", std::nullopt, fixture.now, LimitStall::Source::transcript);
    add("secret-pinned", "/home/me/secret-six");
    add("secret-cooling", "/home/me/secret-seven");
    add("sdk", "/home/me/tools").entrypoint = "sdk-ts";
    add("sdk-pinned", "/home/me/tools-two").entrypoint = "sdk-py";
    SessionSnapshot& returned = add("returned", "/home/me/back");
    // Ten hours lies between the 1 hour and 168 hour windows swept below, so the return rule is
    // tried on both sides of its limit.
    returned.lastRealInteractionAt = addingSeconds(fixture.now, -10 * 3600);
    returned.reappearedAt = fixture.now;
    add("archived", "/home/me/old").archived = true;
    // Needing input must also outweigh being archived, so this card is missing from the expected
    // set while "archived" is in it.
    SessionSnapshot& archivedAsking = add("archived-asking", "/home/me/old-two");
    archivedAsking.archived = true;
    archivedAsking.status = AgentActivity::needsInput;
    SessionSnapshot& archivedCooling = add("archived-cooling", "/home/me/secret-old");
    archivedCooling.archived = true;
    add("no-folder", "");

    // The hooks capture cooling and pins by reference, so reassigning them inside the loops
    // changes the answers without installing the hooks again.
    std::set<std::string> cooling;
    store.resolutionCenter.isCooling = [&](const std::string& id) { return cooling.contains(id); };
    std::vector<std::string> pins;
    store.cardSets().organization.pinnedSessionKeys = [&] { return pins; };
    // Gives "secret-pinned" the key "pinned|secret-pinned" and "plain" the key "|plain", so only
    // ids ending in "-pinned" can match the pins list.
    store.cardSets().organization.pinKeys = [](const StoreCore::Sessions& sessions) {
        std::map<std::string, std::string> keys;
        for (const auto& [id, session] : sessions) keys[id] = id.ends_with("-pinned") ? "pinned|" + id : "|" + id;
        return keys;
    };

    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    std::set<std::string> everHidden;
    // The third value holds nothing but a comma and spaces. The last has a space after its comma,
    // and its path is the folder of "sdk" and the start of the folder of "sdk-pinned".
    for (const char* patterns : {"", "secret", " , ", "secret, /home/me/tools"}) {
        for (const bool showHeadless : {false, true}) {
            for (const std::int64_t returnWindow : {std::int64_t{0}, std::int64_t{1}, std::int64_t{168}}) {
                for (const bool pinned : {false, true}) {
                    for (const bool cools : {false, true}) {
                        defaults->set(std::string(patterns), "hiddenSessionCwdPatterns");
                        defaults->set(showHeadless, "showHeadlessRuns");
                        defaults->set(returnWindow, "returnWindowHours");
                        pins = pinned ? std::vector<std::string>{"pinned|secret-pinned", "pinned|sdk-pinned"}
                                      : std::vector<std::string>{};
                        cooling = cools ? std::set<std::string>{"secret-cooling", "archived-cooling"}
                                        : std::set<std::string>{};
                        // Derived only after every input of the mix is in place, so both forms are
                        // asked about the same state.
                        const std::set<std::string> hidden = store.hiddenSessions().hiddenByVisibilityRules(store.sessionMap());
                        everHidden.insert(hidden.begin(), hidden.end());
                        const std::string mix = std::string("patterns \"") + patterns + "\", headless " +
                                                (showHeadless ? "shown" : "hidden") + ", window " +
                                                std::to_string(returnWindow) + (pinned ? ", pins" : "") +
                                                (cools ? ", cooling" : "");
                        for (const auto& [id, card] : store.sessionMap()) {
                            EXPECT_EQ(store.hiddenSessions().hiddenByVisibilityRules(store.sessionMap(), id), hidden.contains(id))
                                << id << " with " << mix;
                        }
                        // An id absent from the map cannot be in the derived set, so the one-card
                        // form has to answer false.
                        EXPECT_FALSE(store.hiddenSessions().hiddenByVisibilityRules(store.sessionMap(), "no such card")) << mix;
                    }
                }
            }
        }
    }
    // The mixes reach every rule: each card some rule can hide was hidden at least once.
    EXPECT_EQ(everHidden, (std::set<std::string>{"secret", "secret-pinned", "secret-cooling", "sdk", "sdk-pinned",
                                                 "returned", "archived", "archived-cooling"}));
}

// The side effects ask the one-card check, which never derives the whole hidden set.
TEST(AppStateHiddenSessions, aSideEffectAsksAboutItsOwnCardWithoutDerivingTheHiddenSet) {
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    int setDerivations = 0;
    // Counts each call but still returns the real answer, so visibility is unchanged by the
    // counting.
    store.services().liveness.hiddenSessionIds = [&](const StoreCore::Sessions& sessions) {
        ++setDerivations;
        return store.hiddenSessions().hiddenByVisibilityRules(sessions);
    };
    SettingsStore::defaults()->set(std::string("secret"), "hiddenSessionCwdPatterns");
    fixture.addCard("shown").cwd = "/home/me/plain";
    fixture.addCard("hidden").cwd = "/home/me/secret";
    // Drops any derivations made while the cards were set up, leaving the count to cover just the
    // two effects.
    setDerivations = 0;
    store.executeEffect(SideEffect::playSound("Stop"), "hidden");
    store.executeEffect(SideEffect::playSound("Stop"), "shown");
    // Both effects carry the same sound name, so a second "Stop" entry would mean the hidden
    // card's effect got through as well.
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"Stop"}) << "the hidden card is not heard";
    EXPECT_EQ(setDerivations, 0);
}

} // namespace
} // namespace torvel
