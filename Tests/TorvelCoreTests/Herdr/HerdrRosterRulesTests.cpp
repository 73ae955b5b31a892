/*
 * Checks the rules that decide which herdr pane belongs to which session card, with neither a
 * daemon nor real processes. Witness rows and a map of cards go in, and the join asks a Host of
 * callbacks about carriers, desktop cards and live pids; here those callbacks answer from the map
 * and from simple conventions. Around the join stand the retry timing of label fetches, the
 * ordering and indexing of rows, and the gathering of captured panes. Time is a fixed instant
 * throughout, so the waits compare exactly.
 */
#include "TorvelCore/Herdr/HerdrLabelFetch.h"
#include "TorvelCore/Herdr/HerdrRosterJoin.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/Herdr/WitnessJoinRefresh.h"

#include <gtest/gtest.h>

#include <functional>

using namespace torvel;

namespace {

// The instant cards are built with and their clock returns. The fetch tests measure their offsets
// from it, so the wall clock plays no part.
const TimePoint kStart = TimePoint(std::chrono::seconds(1'700'000'000));
using Sessions = std::map<std::string, SessionSnapshot>;

// Without a shape the card counts as live: no test of it finds a tombstone or a sealed exit. The
// shape runs last and can therefore replace the source set here.
SessionSnapshot card(std::function<void(SessionSnapshot&)> shape = nullptr) {
    SessionSnapshot made(kStart, TorvelClock([] { return kStart; }));
    made.source = "claude";
    if (shape) shape(made);
    return made;
}

// Used as a shape, or called inside one that adds more. Cards made this way take no row by session
// name and are offered to the pane proofs instead.
void daemonCodex(SessionSnapshot& s) {
    s.source = "codex";
    s.codexTerminalHook = true;
    s.codexDaemonHosted = true;
}

// A row made with the pane alone has no session, which the join treats differently from a row
// whose session has no card.
HerdrWitnessAgent row(std::string pane, std::optional<std::string> session = std::nullopt, std::string workspace = "") {
    HerdrWitnessAgent made;
    made.paneID = std::move(pane);
    made.sessionID = std::move(session);
    made.workspaceID = std::move(workspace);
    return made;
}

// Carriers are the cards named by id; a card marked "desktop" in its folder is the Claude desktop
// app's; pids above 1000 are alive.
HerdrRosterJoin::Host hostOver(const Sessions& sessions) {
    HerdrRosterJoin::Host host;
    // The map is held by reference, so it has to outlive the host. An id without a card yields an
    // empty set, which is how a session counts as gone.
    host.carrierKeys = [&sessions](const std::string& id) {
        return sessions.contains(id) ? std::set<std::string>{id} : std::set<std::string>{};
    };
    host.liveCarrier = [](const std::set<std::string>& among, const std::string&) -> std::optional<std::string> {
        // Answers just when the choice is forced. An empty set or one of several keys gives
        // nothing, and liveness is not looked at here.
        if (among.size() != 1) return std::nullopt;
        return *among.begin();
    };
    host.isClaudeDesktopHosted = [](const SessionSnapshot& s) { return s.cwd == std::optional<std::string>("desktop"); };
    host.isLiveProcess = [](std::int32_t pid) { return pid > 1000; };
    return host;
}

// Reduces the joined rows to session and pane, so an expected result can be written as a short
// map.
std::map<std::string, std::string> panesOf(const HerdrRosterJoin::Rows& rows) {
    std::map<std::string, std::string> panes;
    for (const auto& [id, joined] : rows) panes.emplace(id, joined.paneID);
    return panes;
}

} // namespace

TEST(HerdrLabelFetch, failuresWaitFiveSecondsDoublingToAMinuteAndASuccessStartsOver) {
    HerdrLabelFetch fetch;
    std::vector<double> waits;
    for (int failure = 0; failure < 7; ++failure) {
        fetch.noteFailure(kStart);
        waits.push_back(secondsBetween(kStart, *fetch.retryAt));
    }
    // The fifth wait would be 80 seconds by doubling and is held at 60, where it stays.
    EXPECT_EQ(waits, (std::vector<double>{5, 10, 20, 40, 60, 60, 60}));
    fetch.noteSuccess();
    // Success clears the whole state, not just the retry time. The failure after it therefore
    // waits 5 seconds again instead of 60.
    EXPECT_EQ(fetch, HerdrLabelFetch{});
    fetch.noteFailure(kStart);
    EXPECT_EQ(fetch.backoff, 5);
}

TEST(HerdrLabelFetch, isDueOnceStaleIdleAndPastItsRetryTime) {
    struct Case {
        std::optional<double> loadedAgo;
        bool inFlight;
        std::optional<double> retryIn;
        bool due;
    };
    // Both limits are inclusive: labels loaded 60 seconds ago are stale, and a retry time equal to
    // now has been reached. Labels that were never loaded are stale from the start, but a fetch in
    // flight or a retry half a second away still holds them back.
    const std::vector<Case> cases{
        {std::nullopt, false, std::nullopt, true},
        {59, false, std::nullopt, false},
        {60, false, std::nullopt, true},
        {std::nullopt, true, std::nullopt, false},
        {std::nullopt, false, 0.5, false},
        {std::nullopt, false, 0, true},
        {std::nullopt, false, -3, true},
    };
    for (const Case& c : cases) {
        HerdrLabelFetch fetch;
        fetch.inFlight = c.inFlight;
        // A positive retryIn lies in the future, while loadedAgo is negated below because it
        // counts backwards.
        if (c.retryIn) fetch.retryAt = addingSeconds(kStart, *c.retryIn);
        std::optional<TimePoint> loadedAt;
        if (c.loadedAgo) loadedAt = addingSeconds(kStart, -*c.loadedAgo);
        EXPECT_EQ(fetch.due(loadedAt, kStart, kStart), c.due)
            << c.loadedAgo.value_or(-1) << " " << c.inFlight << " " << c.retryIn.value_or(-1);
    }
}

TEST(HerdrRosterViews, ordersByReceiptElseByPaneAndKeepsTheLaterRowOfAPane) {
    // Pane p2 comes twice, so the index has two entries and keeps session "c" for it.
    const std::vector<HerdrWitnessAgent> received{row("p2", "a"), row("p1", "b"), row("p2", "c")};
    const HerdrRosterViews::RowsByPane panes = HerdrRosterViews::byPane(received);
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes.at("p2").sessionID, std::optional<std::string>("c"));
    // The received list comes back as it was, with the replaced p2 row still in it. An empty list
    // falls back to the index, which gives p1 before p2.
    EXPECT_EQ(HerdrRosterViews::orderedRosterRows(received, panes), received);
    const std::vector<HerdrWitnessAgent> byPane = HerdrRosterViews::orderedRosterRows({}, panes);
    ASSERT_EQ(byPane.size(), 2u);
    EXPECT_EQ(byPane[0].paneID, "p1");
    EXPECT_EQ(byPane[1].paneID, "p2");
}

TEST(HerdrRosterViews, aSessionIsDeadWhenNoCarrierIsAliveOnTheIsland) {
    const Sessions sessions{{"live", card()},
                            {"tomb", card([](SessionSnapshot& s) { s.isTombstone = true; })},
                            {"sealed", card([](SessionSnapshot& s) { s.exitSealed = true; })}};
    struct Case {
        std::set<std::string> carriers;
        bool dead;
    };
    // A carrier that is absent, a tombstone or sealed does not count as alive. One live carrier is
    // enough to keep the session, whatever the others are.
    const std::vector<Case> cases{
        {{}, true}, {{"gone"}, true}, {{"tomb"}, true}, {{"tomb", "sealed"}, true}, {{"tomb", "live"}, false}, {{"live"}, false}};
    for (const Case& c : cases) EXPECT_EQ(HerdrRosterViews::isDeadPerIsland(c.carriers, sessions), c.dead) << c.carriers.size();
}

TEST(WitnessJoinRefresh, takesCapturedPanesButNotADesktopCardsAndEverySocketEnvironment) {
    const Sessions sessions{
        {"a", card([](SessionSnapshot& s) { s.capturedEnvironment = {{"HERDR_PANE_ID", "p1"}, {"HERDR_SOCKET_PATH", "/s1"}}; })},
        {"b", card([](SessionSnapshot& s) { s.capturedEnvironment = {{"HERDR_PANE_ID", ""}}; })},
        {"c", card([](SessionSnapshot& s) {
             s.cwd = "desktop";
             s.capturedEnvironment = {{"HERDR_PANE_ID", "p3"}, {"HERDR_SOCKET_PATH", "/s3"}};
         })},
        {"d", card([](SessionSnapshot& s) { s.capturedEnvironment = {{"HERDR_PANE_ID", "p4"}}; })},
        {"e", card()},
    };
    const WitnessJoinRefresh refresh = WitnessJoinRefresh::of(
        sessions, [](const SessionSnapshot& s) { return s.cwd == std::optional<std::string>("desktop"); });
    // Card "b" is left out because its pane id is empty, and "c" because it is a desktop card. "d"
    // counts although it names no socket.
    EXPECT_EQ(refresh.capturedPanes, (std::map<std::string, std::string>{{"a", "p1"}, {"d", "p4"}}));
    // The desktop card's socket is kept even though its pane is not. The environments follow the
    // key order of the cards, so "a" comes before "c".
    ASSERT_EQ(refresh.socketEnvironments.size(), 2u);
    EXPECT_EQ(refresh.socketEnvironments[0].at("HERDR_SOCKET_PATH"), "/s1");
    EXPECT_EQ(refresh.socketEnvironments[1].at("HERDR_SOCKET_PATH"), "/s3");
}

TEST(HerdrRosterJoin, givesEachCardOneRowAndEachPaneOneCard) {
    struct Case {
        const char* name;
        Sessions sessions;
        std::vector<HerdrWitnessAgent> rows;
        std::map<std::string, std::string> panes;
    };
    // Builds a card that captured the given pane. The environment is set before `more` runs, so
    // `more` can add a pid or an end state to it.
    const auto inPane = [](std::string pane, std::function<void(SessionSnapshot&)> more = nullptr) {
        return card([pane, more](SessionSnapshot& s) {
            s.capturedEnvironment = {{"HERDR_PANE_ID", pane}};
            if (more) more(s);
        });
    };
    // Two kinds of evidence meet here: a row that names a session, and a card that captured a
    // pane. In the "stays with it" case the later row gives "b" pane p9; "a" captured p1, but the
    // row of p1 names the living "b", so "a" gets nothing although p1 ends up free. In the last
    // case both rows are for p1, the pane index keeps the one naming "was", and "a" ends as the
    // sole owner.
    const std::vector<Case> cases{
        {"the later of two rows naming a session wins", {{"a", card()}}, {row("p1", "a"), row("p2", "a")}, {{"a", "p2"}}},
        {"a row naming no card goes to nobody", {{"a", card()}}, {row("p1", "zz")}, {}},
        {"daemon and desktop cards take no named row",
         {{"a", card(daemonCodex)}, {"b", card([](SessionSnapshot& s) { s.cwd = "desktop"; })}},
         {row("p1", "a"), row("p2", "b")},
         {}},
        {"a row without a session goes to the first card naming its pane",
         {{"a", inPane("p1")}, {"b", inPane("p1")}},
         {row("p1")},
         {{"a", "p1"}}},
        {"a card naming its pane takes the row of its own session", {{"a", inPane("p1")}}, {row("p1", "a")}, {{"a", "p1"}}},
        {"a live card takes over a pane whose named session is dead",
         {{"a", inPane("p1", [](SessionSnapshot& s) { s.cliPid = 4000; })},
          {"old", card([](SessionSnapshot& s) { s.isTombstone = true; })}},
         {row("p1", "old")},
         {{"a", "p1"}}},
        {"a pane whose named session lives stays with it",
         {{"a", inPane("p1")}, {"b", inPane("p9")}},
         {row("p1", "b"), row("p9", "b")},
         {{"b", "p9"}}},
        {"a tombstone does not take over a dead session's pane",
         {{"a", inPane("p1", [](SessionSnapshot& s) { s.isTombstone = true; })}},
         {row("p1", "gone")},
         {}},
        {"a dead holder loses the pane to a card that names it",
         {{"a", inPane("p1")},
          {"dead", card([](SessionSnapshot& s) { s.exitSealed = true; })},
          {"was", card([](SessionSnapshot& s) { s.isTombstone = true; })}},
         {row("p1", "dead"), row("p1", "was")},
         {{"a", "p1"}}},
    };
    for (const Case& c : cases) {
        const HerdrRosterJoin::Host host = hostOver(c.sessions);
        const HerdrRosterJoin::Rows joined =
            HerdrRosterJoin::rowsBySession(c.sessions, c.rows, HerdrRosterViews::byPane(c.rows), host);
        EXPECT_EQ(panesOf(joined), c.panes) << c.name;
    }
}

// The named card cannot take the pane because it is a desktop card, which opens p1 to the cards
// that captured it. Pid 4000 is alive by the host's rule and 12 is not, so "a" gets the pane and
// "b" does not.
TEST(HerdrRosterJoin, aPaneNamingADesktopCardGoesToALiveCardThatCapturedIt) {
    const Sessions sessions{
        {"a", card([](SessionSnapshot& s) {
             s.capturedEnvironment = {{"HERDR_PANE_ID", "p1"}};
             s.cliPid = 4000;
         })},
        {"b", card([](SessionSnapshot& s) {
             s.capturedEnvironment = {{"HERDR_PANE_ID", "p1"}};
             s.cliPid = 12;   // ended
         })},
        {"desk", card([](SessionSnapshot& s) { s.cwd = "desktop"; })},
    };
    const std::vector<HerdrWitnessAgent> rows{row("p1", "desk")};
    const HerdrRosterJoin::Rows joined =
        HerdrRosterJoin::rowsBySession(sessions, rows, HerdrRosterViews::byPane(rows), hostOver(sessions));
    EXPECT_EQ(panesOf(joined), (std::map<std::string, std::string>{{"a", "p1"}}));
}

TEST(HerdrRosterJoin, offersOnlyDaemonCodexCardsInPlayToThePaneProofs) {
    Sessions sessions{
        {"live", card(daemonCodex)},
        {"archived", card([](SessionSnapshot& s) {
             daemonCodex(s);
             s.archived = true;
         })},
        {"done", card([](SessionSnapshot& s) {
             daemonCodex(s);
             s.manuallyDone = true;
         })},
        {"plain", card()},
    };
    // The pane proofs get this id as the card's threadID, which is why the offer below reads
    // "live=thread-1".
    sessions.at("live").providerSessionId = "thread-1";
    std::vector<std::string> offered;
    std::set<std::string> unavailable;
    HerdrRosterJoin::Host host = hostOver(sessions);
    // Stands in for the proof step: it records what it is offered and then seats "live" in p2. The
    // join calls it with the panes already claimed by named rows.
    host.provenSeats = [&](const std::vector<CodexPaneSeat::Card>& cards, const std::vector<HerdrUnjoinableOccupant>&,
                           const std::set<std::string>& claimed) {
        for (const CodexPaneSeat::Card& offer : cards) offered.push_back(offer.key + "=" + offer.threadID);
        unavailable = claimed;
        return std::map<std::string, std::string>{{"live", "p2"}};
    };
    const std::vector<HerdrWitnessAgent> rows{row("p1", "plain"), row("p2")};
    const HerdrRosterJoin::Rows joined = HerdrRosterJoin::rowsBySession(sessions, rows, HerdrRosterViews::byPane(rows), host);
    EXPECT_EQ(offered, (std::vector<std::string>{"live=thread-1"}));
    // "plain" took p1 through its named row, so that pane is reported as claimed. The row of p2
    // names nobody and leaves p2 open for the proof.
    EXPECT_EQ(unavailable, (std::set<std::string>{"p1"}));
    EXPECT_EQ(panesOf(joined), (std::map<std::string, std::string>{{"live", "p2"}, {"plain", "p1"}}));
    // The same rule asked of single cards: an archived daemon card is turned down, and so is a
    // card that is not daemon-hosted.
    EXPECT_FALSE(HerdrRosterJoin::daemonPaneCard("archived", sessions.at("archived")));
    EXPECT_FALSE(HerdrRosterJoin::daemonPaneCard("plain", sessions.at("plain")));
}
