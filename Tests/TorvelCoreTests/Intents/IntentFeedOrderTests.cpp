/*
 * Checks how the panel's pinned and grouped ids become one ordered list of feed cards, with a
 * single card for each conversation. The ids are put in panel order, liveness is judged through an
 * injected process probe, and cards that share a storage key are reduced to the one that stands
 * for the running agent. The probe and the clock are fakes, so no real process is looked up and
 * the outcomes depend only on the table rows.
 */
#include "TorvelCore/Intents/IntentFeedOrder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

namespace torvel {
namespace {

const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return timePointFromSecondsSince1970(1'700'000'000); });
    return clock;
}

// This lies 1,000,000 seconds before the fixed clock, and the rows below shift from it to make
// matching and mismatching start times.
const TimePoint started = timePointFromSecondsSince1970(1'699'000'000);

SessionSnapshot working(const std::function<void(SessionSnapshot&)>& configure = {}) {
    SessionSnapshot card(std::nullopt, fixedClock());
    card.status = AgentActivity::working;
    // An empty std::function throws when called, so the default argument and the {} rows need this
    // check.
    if (configure) configure(card);
    return card;
}

// pid 100 runs (started at `started`), 200 is a zombie, 300 is another user's, anything else is gone.
IntentProcessProbe probe() {
    // Pids 300 and 400 both give no status here, so the error code from the second function is
    // what tells them apart: EPERM means a process exists but belongs to someone else, ESRCH means
    // there is none.
    return {[](std::int32_t pid) -> std::optional<ProcessStatus> {
                if (pid == 100) return ProcessStatus{'S', 1, started};
                if (pid == 200) return ProcessStatus{'Z', 1, started};
                return std::nullopt;
            },
            [](std::int32_t pid) { return pid == 300 ? EPERM : ESRCH; }};
}

TEST(IntentFeedOrder, feedOrderIsThePlateThenEachGroup) {
    PanelGroups groups;
    // Pinned ids come first, then the members of each group in the order of the groups.
    groups.pinned = {"p1", "p2"};
    groups.groups = {PanelGroup{"A", {"a1", "a2"}}, PanelGroup{"B", {"b1"}}};
    EXPECT_EQ(IntentFeedOrder::feedIds(groups), (std::vector<std::string>{"p1", "p2", "a1", "a2", "b1"}));
}

TEST(IntentFeedOrder, tellsWhichCardOfAConversationStandsForTheRunningAgent) {
    struct Case {
        const char* label;
        std::function<void(SessionSnapshot&)> configure;
        bool live;
    };
    const std::vector<Case> cases{
        {"no process id", {}, true},
        {"a tombstone", [](SessionSnapshot& c) { c.isTombstone = true; }, false},
        {"exit-sealed, though its process runs", [](SessionSnapshot& c) {
             // The seal outweighs the process: pid 100 is running, yet the card is not live.
             c.exitSealed = true;
             c.cliPid = 100;
         }, false},
        {"archived without a process id", [](SessionSnapshot& c) { c.archived = true; }, false},
        {"archived, its process alive", [](SessionSnapshot& c) {
             // An archived card needs a running process as proof; without a process id the row
             // above is not live.
             c.archived = true;
             c.cliPid = 100;
         }, true},
        {"process id 0", [](SessionSnapshot& c) { c.cliPid = 0; }, true},
        {"a negative process id", [](SessionSnapshot& c) { c.cliPid = -4; }, true},
        {"its process runs, start time matching", [](SessionSnapshot& c) {
             // A matching start time confirms that the pid still belongs to the process the card
             // recorded.
             c.cliPid = 100;
             c.cliStartTime = started;
         }, true},
        {"its pid now runs another process", [](SessionSnapshot& c) {
             // Pids are reused by the system, so a start time 5 seconds off marks pid 100 as a
             // different process.
             c.cliPid = 100;
             c.cliStartTime = started + std::chrono::seconds(5);
         }, false},
        {"a zombie", [](SessionSnapshot& c) { c.cliPid = 200; }, false},
        {"another user's process", [](SessionSnapshot& c) { c.cliPid = 300; }, true},
        {"gone", [](SessionSnapshot& c) { c.cliPid = 400; }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IntentFeedOrder::isLive(working(c.configure), probe()), c.live) << c.label;
}

TEST(IntentFeedOrder, keepsOneCardPerConversationInItsOwnPlace) {
    const auto ended = [](SessionSnapshot& c) { c.isTombstone = true; };
    const auto sealed = [](SessionSnapshot& c) { c.exitSealed = true; };
    const auto reusedPid = [](SessionSnapshot& c) {
        // The recorded start is 60 seconds before the one the probe reports for pid 100, so this
        // card does not count as live.
        c.cliPid = 100;
        c.cliStartTime = started - std::chrono::seconds(60);
    };
    struct Case {
        const char* label;
        // These configure the cards "early" and "late", which share one storage key and so compete
        // for one place.
        std::function<void(SessionSnapshot&)> earlier, later;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases{
        {"both live: the earlier", {}, {}, {"x", "early", "mid"}},
        {"the earlier a tombstone: the later, at its own place", ended, {}, {"x", "mid", "late"}},
        {"the earlier exit-sealed", sealed, {}, {"x", "mid", "late"}},
        {"neither live: the earlier", ended, sealed, {"x", "early", "mid"}},
        {"the earlier's pid reused by another process", reusedPid, {}, {"x", "mid", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The resulting cards point into this map, so it has to outlive them and stay unchanged
        // while they are in use.
        const std::map<std::string, SessionSnapshot> sessions{
            {"x", working()}, {"early", working(c.earlier)}, {"mid", working()}, {"late", working(c.later)},
            {"cowork", working([](SessionSnapshot& s) { s.source = "cowork"; })}};
        const std::map<std::string, std::string> keys{
            {"x", "k-x"}, {"early", "k-shared"}, {"mid", "k-mid"}, {"late", "k-shared"}, {"cowork", "k-cowork"}};
        // "missing" has no session and no key, so it has to be dropped before the key function
        // runs, as keys.at would throw for it. "cowork" has both but no feed state, so it is left
        // out too. When "late" wins, it stays after "mid" and does not move up to the place of
        // "early".
        const auto cards = IntentFeedOrder::cards(
            {"x", "missing", "early", "mid", "cowork", "late"}, sessions,
            [&](const std::string& id, const SessionSnapshot&) { return keys.at(id); }, probe());
        std::vector<std::string> ids;
        for (const IntentFeedCard& card : cards) {
            ids.push_back(card.id);
            // Comparing addresses shows that a card refers to the caller's session and not to a
            // copy.
            EXPECT_EQ(card.session, &sessions.at(card.id));
            EXPECT_EQ(card.state, IntentSessionState::working);
            EXPECT_EQ(card.storageKey, keys.at(card.id));
        }
        EXPECT_EQ(ids, c.ids);
    }
}

} // namespace
} // namespace torvel
