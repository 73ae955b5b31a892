/*
 * Drives the store with decoded Claude agent lists and checks which cards appear, change or go.
 * Most tests pass JSON to integrate(), which decodes it and merges it under profile "/p", and then
 * read the session map. A listed session without a card gets a list-only card keyed by an identity
 * token, while a session known from hooks keeps its own card and facts. Later tests lay hook
 * events, discovered transcripts, terminal readers and Herdr panes over those cards to see where a
 * session lands and whether it can be jumped to.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Torvel/Claude/ClaudeAgentListCaption.h"
#include "Torvel/Claude/ClaudeAgentListRules.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "TorvelCore/Claude/ClaudeAgentListDecode.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

// std::get throws when decode() returns another alternative, so a mistyped list ends the test at
// once instead of passing as an empty read.
ClaudeAgentList::Snapshot list(const std::string& json) {
    return std::get<ClaudeAgentList::Snapshot>(ClaudeAgentList::decode(json));
}

// Works out the key of a list-only card the way the tests expect the store to: from session id and
// profile together. The same session under "/p" and "/q" therefore has two tokens. The result is
// dereferenced unchecked, so the id must be one that yields an identity.
std::string tokenOf(const std::string& sessionId, const std::string& profile = "/p") {
    ClaudeAgentList::Record record;
    record.sessionID = sessionId;
    return *record.identity(profile);
}

// Each test gets a store of its own with Claude switched on. Tests that need a second profile call
// integrateClaudeAgentList directly, because integrate() is bound to "/p".
class AppStateClaudeAgentListTest : public ::testing::Test {
protected:
    void SetUp() override { store.claudeAgentListCards().claudeSourceIsEnabled = [] { return true; }; }

    void integrate(const std::string& json, bool firstRead = false) {
        store.claudeAgentListCards().integrateClaudeAgentList(list(json), "/p", fixture.now, firstRead);
    }
    // Keys come in the map's own iteration order, and the expected vectors below rely on it.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [key, card] : store.sessionMap()) out.push_back(key);
        return out;
    }

    // Must stay declared before store: members are initialised in declaration order, and store is
    // a reference into this fixture.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
};

} // namespace

TEST_F(AppStateClaudeAgentListTest, aListedSessionWithoutHooksBecomesOneWaitingListOnlyCard) {
    // Inside the raw string, \t is a JSON escape and decodes to a tab. The name thus holds a tab
    // and a double space, and the expected "Fix the bug" shows each run of white space becoming
    // one space.
    integrate(R"([{"sessionId":"s-1","cwd":"/srv/w","name":"Fix\tthe  bug","status":"waiting"}])", true);
    const std::string token = tokenOf("s-1");
    ASSERT_EQ(keys(), std::vector<std::string>{token});
    const SessionSnapshot& card = store.sessionMap().at(token);
    EXPECT_TRUE(card.claudeAgentListOnly);
    EXPECT_EQ(card.claudeAgentListName, "Fix the bug");
    EXPECT_EQ(card.cwd, "/srv/w");
    EXPECT_EQ(card.providerSessionId, "s-1");
    EXPECT_EQ(card.status, AgentActivity::needsInput);
    // The wait comes from the list alone, so there is no request to answer here. The card shows a
    // status, and the caption sends the user to Claude Code.
    EXPECT_TRUE(store.permissions().empty());
    EXPECT_EQ(ClaudeAgentListCaption::line(card, textLookupIn("en")), "Check Claude Code");
    EXPECT_EQ(store.activeSessionId(), token);

    // The next read updates that card instead of making another.
    integrate(R"([{"sessionId":"s-1","cwd":"/srv/w","status":"busy"}])");
    ASSERT_EQ(keys(), std::vector<std::string>{token});
    // "busy" reads as working. The caption belonged to the wait, so it must vanish with it.
    EXPECT_EQ(store.sessionMap().at(token).status, AgentActivity::working);
    EXPECT_EQ(ClaudeAgentListCaption::line(store.sessionMap().at(token), textLookupIn("en")), std::nullopt);
}

TEST_F(AppStateClaudeAgentListTest, aHookCardGainsTheIdentityAndNameButKeepsItsOwnFacts) {
    SessionSnapshot& hook = fixture.addCard("s-1");
    hook.cwd = "/mine";
    const TimePoint before = hook.lastActivity;
    // Moves the clock so that a merge which touched lastActivity would leave a time different from
    // the one saved above.
    fixture.advance(50);
    integrate(R"([{"sessionId":"s-1","cwd":"/srv/w","name":"Named","status":"waiting"}])");
    ASSERT_EQ(keys(), std::vector<std::string>{"s-1"});
    const SessionSnapshot& card = store.sessionMap().at("s-1");
    // The record matches by the card's key, "s-1". Identity and name are added to the card, while
    // the folder, the activity time and the status it already had win over the list's.
    ASSERT_TRUE(card.claudeAgentListIdentity);
    EXPECT_EQ(card.claudeAgentListIdentity->sessionID, "s-1");
    EXPECT_EQ(card.claudeAgentListName, "Named");
    EXPECT_EQ(card.cwd, "/mine");
    EXPECT_EQ(card.lastActivity, before);
    EXPECT_FALSE(card.claudeAgentListOnly);
    EXPECT_NE(card.status, AgentActivity::needsInput) << "a hook card keeps its live evidence";
}

TEST_F(AppStateClaudeAgentListTest, aDisagreementIsLoggedOncePerPairOfWords) {
    auto sink = std::make_shared<RecordingLogSink>();
    const auto previous = Log::installSink(sink);
    fixture.addCard("s-1");
    integrate(R"([{"sessionId":"s-1","status":"busy"}])");
    integrate(R"([{"sessionId":"s-1","status":"busy"}])");
    // The former sink goes back before the lines are examined, so nothing after this point is
    // recorded and later tests log where they did before.
    Log::installSink(previous);
    std::size_t logged = 0;
    for (const LogLine& line : sink->lines()) {
        // The pair reads live status first, then the list's: the card is idle and "busy" means
        // working. Both reads produce the same pair, so the second must add no line.
        if (line.message == "Native census disagrees with live session evidence (idle:working); keeping live evidence") {
            ++logged;
        }
    }
    EXPECT_EQ(logged, 1u);
}

TEST_F(AppStateClaudeAgentListTest, aRecordOfTwoCardsRefreshesNeitherAndBothCountAsListed) {
    fixture.addCard("s-1");
    SessionSnapshot& twin = fixture.addCard("twin");
    // The record now matches two cards, "s-1" by its key and "twin" by its provider session id.
    twin.providerSessionId = "s-1";
    integrate(R"([{"sessionId":"s-1","name":"Named","status":"waiting"}])");
    EXPECT_EQ(keys(), (std::vector<std::string>{"s-1", "twin"}));
    EXPECT_FALSE(store.sessionMap().at("s-1").claudeAgentListIdentity);
    EXPECT_FALSE(store.sessionMap().at("twin").claudeAgentListName);
    // Not knowing which card to refresh does not make either one absent: both keys are entered as
    // listed for the profile.
    EXPECT_EQ(store.claudeAgentListCards().census().claudeCensusListedKeys.at("/p"), (std::set<std::string>{"s-1", "twin"}));
}

TEST_F(AppStateClaudeAgentListTest, onlyAReadThatAccountsForEveryRecordRemovesUnlistedCards) {
    integrate(R"([{"sessionId":"a"},{"sessionId":"b","status":"waiting"}])");
    ASSERT_EQ(keys().size(), 2u);
    // A record with neither session id nor card leaves the read uncovered: nothing goes.
    integrate(R"([{"sessionId":"a"},{"id":"job-1"}])");
    // The job-1 record names no session and matches no card, so the missing "b" proves nothing.
    // Both cards stay, and the profile is not marked as integrated.
    EXPECT_EQ(keys().size(), 2u);
    EXPECT_FALSE(store.claudeAgentListCards().census().claudeCensusIntegratedProfiles.contains("/p"));
    EXPECT_EQ(store.sessionMap().at(tokenOf("b")).claudeAgentListActivity, ClaudeAgentList::Activity::unknown)
        << "what the list alone said of an unconfirmed card is withdrawn";
    // "b" was waiting only on the word of the first list. With that word withdrawn, the status
    // must not go on asking for the user.
    EXPECT_NE(store.sessionMap().at(tokenOf("b")).status, AgentActivity::needsInput);

    // Here the only record is matched to "a", so the read covers the profile and the absence of
    // "b" now counts: its card goes.
    integrate(R"([{"sessionId":"a"}])");
    EXPECT_EQ(keys(), std::vector<std::string>{tokenOf("a")});
    EXPECT_TRUE(store.claudeAgentListCards().census().claudeCensusIntegratedProfiles.contains("/p"));
}

TEST_F(AppStateClaudeAgentListTest, aFailedReadWithdrawsTheListsWaitAndRemovesNothing) {
    integrate(R"([{"sessionId":"a","status":"waiting"}])");
    // The empty second argument confirms no card, as after a read that failed, so "a" loses what
    // the list said about it but keeps its place.
    store.claudeAgentListCards().withdrawUnconfirmedClaudeAgentListObservations("/p", {});
    const SessionSnapshot& card = store.sessionMap().at(tokenOf("a"));
    EXPECT_EQ(card.claudeAgentListActivity, ClaudeAgentList::Activity::unknown);
    // The status had been needsInput through the list alone, so it falls back to idle once the
    // activity is unknown.
    EXPECT_EQ(card.status, AgentActivity::idle);
    EXPECT_EQ(keys().size(), 1u);
}

TEST_F(AppStateClaudeAgentListTest, switchingClaudeCodeOffRemovesEveryListOnlyCard) {
    integrate(R"([{"sessionId":"a","status":"waiting"}])");
    fixture.addCard("hook");
    store.claudeAgentListCards().census().startClaudeAgentListDiscovery();
    store.claudeAgentListCards().claudeSourceIsEnabled = [] { return false; };
    // The refresh is where the switch is noticed: the predicate now answers false, so the
    // list-only card goes while the card added as a hook card stays.
    store.claudeAgentListCards().refreshClaudeAgentListIfDue();
    EXPECT_EQ(keys(), std::vector<std::string>{"hook"});
    store.claudeAgentListCards().stopClaudeAgentListDiscovery();
}

TEST_F(AppStateClaudeAgentListTest, aHookEventLandsOnTheOneListOnlyCardOfItsSession) {
    integrate(R"([{"sessionId":"s-1","status":"waiting"}])");
    const std::string token = tokenOf("s-1");
    // An empty adoptedTo means that no event comes back. Otherwise the returned event carries the
    // key of the card it was redirected to.
    struct Case {
        const char* name;
        JSON fields;
        std::optional<std::string> adoptedTo;
    };
    // The only card belongs to profile "/p". An event may leave out its source and profile, but
    // whatever it does name has to agree with the card: profile, host, agent and session.
    const std::vector<Case> cases = {
        {"no source counts as Claude", {{"session_id", "s-1"}}, token},
        {"its own profile", {{"session_id", "s-1"}, {"_claude_config_dir", "/p"}}, token},
        {"another profile", {{"session_id", "s-1"}, {"_claude_config_dir", "/q"}}, std::nullopt},
        {"a remote host's", {{"session_id", "s-1"}, {"_remote_host_id", "h1"}}, std::nullopt},
        {"another agent's", {{"session_id", "s-1"}, {"_source", "codex"}}, std::nullopt},
        {"another session", {{"session_id", "s-2"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<HookEvent> adopted =
            store.claudeAgentListCards().claudeAgentListAdoptedEvent(AppStateTestStore::event("UserPromptSubmit", c.fields));
        EXPECT_EQ(adopted ? adopted->sessionId : std::nullopt, c.adoptedTo) << c.name;
    }

    // The hook's own Claude process is noted as one that sends hooks, whether or not it adopts.
    const std::int32_t self = static_cast<std::int32_t>(::getpid());
    // Only a number exactly equal to the process id counts, whether stored as an integer or as a
    // double. For process 4242, 4242 and 4242.0 are noted, while 4242.5, the text "1" and 0 are
    // not.
    for (const JSON& ppid : {JSON(self), JSON(static_cast<double>(self)), JSON(self + 0.5), JSON("1"), JSON(0)}) {
        // Emptied every round, since a process id noted for an earlier value would otherwise
        // satisfy the check for a later one.
        store.claudeAgentListCards().claudeCensusHeadless().claudeCensusHookProcesses.clear();
        // No card carries the session "none", so nothing is adopted and the noting of the process
        // is seen on its own.
        store.claudeAgentListCards().claudeAgentListAdoptedEvent(AppStateTestStore::event("Stop", {{"session_id", "none"}, {"_ppid", ppid}}));
        // Comparing as doubles loses nothing, because a double holds every 32-bit integer exactly.
        const bool integral = ppid.is_number() && ppid.get<double>() == static_cast<double>(self);
        EXPECT_EQ(store.claudeAgentListCards().claudeCensusHeadless().claudeCensusHookProcesses.contains(self), integral) << ppid.dump();
    }

    // Through the store's event handling the prompt lands on that card: still one card, working.
    store.handleEvent(AppStateTestStore::event("UserPromptSubmit", {{"session_id", "s-1"}, {"prompt", "go"}}));
    // The event names only "s-1", yet no second card appears under that key: the adoption
    // redirected it to the token.
    ASSERT_EQ(keys(), std::vector<std::string>{token});
    EXPECT_EQ(store.sessionMap().at(token).status, AgentActivity::working);

    // Two cards of two profiles with the session and no profile in the event: none adopts it.
    store.claudeAgentListCards().integrateClaudeAgentList(list(R"([{"sessionId":"s-1"}])"), "/q", fixture.now, true);
    // Each profile now has its own list-only card for s-1. Without a profile in the event there is
    // no ground to prefer one, so nothing is adopted.
    EXPECT_FALSE(store.claudeAgentListCards().claudeAgentListAdoptedEvent(AppStateTestStore::event("Stop", {{"session_id", "s-1"}})));
}

TEST_F(AppStateClaudeAgentListTest, aWaitingListOnlyCardThatCannotBeJumpedToShowsWhereToAnswer) {
    integrate(R"([{"sessionId":"s-1","status":"waiting"}])");
    const std::string session = tokenOf("s-1");
    // The record has no process id and nothing has supplied a terminal, so there is no place to
    // jump to and the hint has to say where to answer.
    EXPECT_FALSE(store.claudeAgentListCards().canJumpFromNativeListCard(session));
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListAnswerHintKey(session), "claude_list_answer_hint");

    // A copy, so that the rules can be tried on changed fields while the store still holds the
    // card as listed.
    SessionSnapshot card = store.sessionMap().at(session);
    card.claudeAgentListBackground = true;
    // The flag passed second stands for whether the card can be jumped to. A background session
    // gets the agent view hint when it cannot, and no hint when it can.
    EXPECT_EQ(ClaudeAgentListRules::claudeAgentListAnswerHintKey(card, false), "claude_list_agent_view_hint");
    EXPECT_EQ(ClaudeAgentListRules::claudeAgentListAnswerHintKey(card, true), std::nullopt);
    card.claudeAgentListTerminal = ClaudeAgentList::TerminalWitness{1, std::nullopt, "/dev/pts/1", {}};
    // The store method looks the card up by key, so the copy with its terminal has to be put back
    // before asking.
    store.sessions().insert_or_assign(session, card);
    EXPECT_TRUE(store.claudeAgentListCards().canJumpFromNativeListCard(session));
    // A key without a card is not refused: a jump is denied only to a card that the store holds.
    EXPECT_TRUE(store.claudeAgentListCards().canJumpFromNativeListCard("no such card"));
}

TEST_F(AppStateClaudeAgentListTest, theLiveCarrierIsTheFreshOrLatestCardOfOneProcess) {
    // Builds cards that share the session s-1, profile "/p" and start time, so that only process
    // id, activity and the card's own store folder decide between them.
    const auto carrier = [&](const std::string& key, std::int32_t pid, double activity, const char* store_) {
        SessionSnapshot& card = fixture.addCard(key);
        card.cliPid = pid;
        card.cliStartTime = timePointFromSecondsSince1970(100);
        card.lastActivity = timePointFromSecondsSince1970(activity);
        card.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "s-1", std::nullopt, std::nullopt, std::nullopt};
        if (store_) card.claudeStore = std::string(store_);
    };
    carrier("s-1", 7, 10, "/q");   // resumed under /q: its /p identity is stale
    carrier("x", 7, 5, nullptr);
    // "s-1" has the later activity, 10 against 5, but its folder "/q" contradicts its "/p"
    // identity. Being fresh comes before being latest, so "x" wins.
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListLiveCarrier({"s-1", "x"}, "s-1"), "x");
    store.sessions().at("s-1").claudeStore.reset();
    // With the folder cleared nothing contradicts the identity of "s-1", so activity decides and
    // 10 beats 5.
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListLiveCarrier({"s-1", "x"}, "s-1"), "s-1") << "both fresh: the later";
    // Processes 7 and 8 now claim the same session. The later activity must not settle that, so
    // there is no live carrier, and "x" cannot be jumped to either.
    store.sessions().at("x").cliPid = 8;
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListLiveCarrier({"s-1", "x"}, "s-1"), std::nullopt) << "two processes";
    EXPECT_FALSE(store.claudeAgentListCards().canJumpFromNativeListCard("x"));
    // The nested maps go from profile to session id to a set of numbers. s-1 appears under "/p"
    // with 1 and under "/q" with 2, which makes two places; the next line leaves only one.
    EXPECT_TRUE(ClaudeAgentListRules::claudeAgentListUUIDRunsInTwoPlaces("s-1", {{"/p", {{"s-1", {1}}}}, {"/q", {{"s-1", {2}}}}}, {}));
    EXPECT_FALSE(ClaudeAgentListRules::claudeAgentListUUIDRunsInTwoPlaces("s-1", {{"/p", {{"s-1", {1}}}}}, {}));
}

TEST(ClaudeAgentListProfiles, normalisesFoldersAndPutsThePrimaryFirst) {
    AppStateTestStore fixture;
    // No folder and an empty folder differ: the first stays absent, while the second becomes the
    // .claude folder of the current home. A closing slash is dropped, so "/p/" and "/p" count as
    // one profile.
    EXPECT_EQ(ClaudeAgentListRules::nativeListProfile(std::nullopt), std::nullopt);
    EXPECT_EQ(ClaudeAgentListRules::nativeListProfile(std::string("/p/")), "/p");
    EXPECT_EQ(ClaudeAgentListRules::nativeListProfile(std::string()), TorvelHome::current().path + "/.claude");
    SessionSnapshot& card = fixture.addCard("a");
    card.claudeStore = "/z";
    // The folder of this card lies on another host, so "/remote" must not turn up among the
    // profiles to read here.
    SessionSnapshot& remote = fixture.addCard("remote:h:b");
    remote.claudeStore = "/remote";
    remote.remoteHostId = "h";
    // "/p" is also the primary profile passed below. It must come out once and first, followed by
    // the other live profile and then the folder taken from the local card.
    fixture.store->claudeAgentListCards().census().claudeAgentListLiveProfiles = {"/live", "/p"};
    EXPECT_EQ(fixture.store->claudeAgentListCards().claudeAgentListProfiles("/p"),
              (std::vector<std::string>{"/p", "/live", "/z"}));
}

TEST_F(AppStateClaudeAgentListTest, aDiscoveredTranscriptTakesTheKeyOfTheListedCardWhoseProfileHoldsIt) {
    integrate(R"([{"sessionId":"s-1","status":"waiting"}])");
    // Gives s-1 a second list-only card under "/q", so the session id alone no longer picks a card
    // and the transcript's place has to.
    store.claudeAgentListCards().integrateClaudeAgentList(list(R"([{"sessionId":"s-1","status":"waiting"}])"), "/q", fixture.now, false);
    // The "/q" path holds dot segments that resolve to /q/projects/w/s-1.jsonl, so folders must be
    // compared after normalising. The s-2 file sits in the right folder but is refused, since the
    // file name has to match the session.
    const struct {
        const char* name;
        std::string path;
        std::optional<std::int32_t> pid;
        std::optional<std::string> key;
    } cases[] = {
        {"in the profile's projects", "/p/projects/-srv-w/s-1.jsonl", std::nullopt, tokenOf("s-1")},
        {"in the other profile's", "/q/projects/./-srv-w/../w/s-1.jsonl", std::nullopt, tokenOf("s-1", "/q")},
        {"named after another session", "/p/projects/w/s-2.jsonl", std::nullopt, std::nullopt},
        {"outside both, its process gone", "/elsewhere/s-1.jsonl", 999'999'999, std::nullopt},
    };
    for (const auto& c : cases) {
        DiscoveredSession found;
        found.sessionId = "s-1";
        found.source = "claude";
        found.transcriptPath = c.path;
        found.pid = c.pid;
        EXPECT_EQ(store.claudeAgentListCards().claudeAgentListDiscoveredKey(found), c.key) << c.name;
    }
    // Session id and path would both fit the "/p" card, so the source is the only thing that keeps
    // this one out.
    DiscoveredSession codex;
    codex.sessionId = "s-1";
    codex.source = "codex";
    codex.transcriptPath = "/p/projects/w/s-1.jsonl";
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListDiscoveredKey(codex), std::nullopt);
}

TEST_F(AppStateClaudeAgentListTest, aListOnlyCardTakesItsTerminalOrDesktopAppFromTheReadersAndIsJumpableThrough) {
    // This very test process stands for the listed session, so signal 0 reaches it.
    const std::string pid = std::to_string(::getpid());
    // Both witnesses carry the process id of this test and the fixture's time, so they can be
    // compared whole with what the card stores.
    const ClaudeAgentList::TerminalWitness terminal{::getpid(), fixture.now, "/dev/pts/3", {{"TMUX_PANE", "%1"}}};
    const ClaudeAgentList::DesktopHost host{::getpid(), fixture.now};
    // The readers capture these by reference, so an assignment further down changes what the next
    // integrate() is told.
    std::optional<ClaudeAgentList::TerminalWitness> readTerminal;
    std::optional<ClaudeAgentList::DesktopHost> readHost;
    int terminalReads = 0;
    store.claudeAgentListCards().census().claudeAgentListTerminalReader = [&](const ClaudeAgentList::Identity&) {
        ++terminalReads;
        return readTerminal;
    };
    store.claudeAgentListCards().census().claudeAgentListDesktopHostReader = [&](const ClaudeAgentList::Identity&) { return readHost; };
    // The process id is spliced into the JSON because it differs from run to run.
    const std::string row = R"([{"sessionId":"s-1","status":"waiting","pid":)" + pid + "}]";
    const std::string key = tokenOf("s-1");

    integrate(row);
    EXPECT_FALSE(store.claudeAgentListCards().canJumpFromNativeListCard(key)) << "nothing places the session";

    // An app alone is enough to make the card jumpable, and the answer hint disappears with it.
    readHost = host;
    integrate(row);
    EXPECT_EQ(store.sessionMap().at(key).claudeAgentListDesktopHost, host);
    EXPECT_TRUE(store.claudeAgentListCards().canJumpFromNativeListCard(key));
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListAnswerHintKey(key), std::nullopt);

    readTerminal = terminal;
    integrate(row);
    EXPECT_EQ(store.sessionMap().at(key).claudeAgentListTerminal, terminal);
    EXPECT_EQ(store.sessionMap().at(key).claudeAgentListDesktopHost, std::nullopt) << "a terminal outranks the app";
    // A witness of the live listed process is kept without asking again.
    readTerminal.reset();
    // The terminal reader would now answer with nothing. Asking it again would raise the count and
    // could cost the card its terminal, so both are checked after the next read.
    const int reads = terminalReads;
    integrate(row);
    EXPECT_EQ(terminalReads, reads);
    EXPECT_EQ(store.sessionMap().at(key).claudeAgentListTerminal, terminal);

    // A background job runs in no terminal and no app, whatever the readers say.
    readTerminal = terminal;
    readHost = host;
    // The same session is now listed as a background job. The terminal kept a moment ago has to go
    // as well, not merely stay unread.
    integrate(R"([{"sessionId":"s-1","status":"waiting","kind":"background","pid":)" + pid + "}]");
    EXPECT_EQ(store.sessionMap().at(key).claudeAgentListTerminal, std::nullopt);
    EXPECT_EQ(store.sessionMap().at(key).claudeAgentListDesktopHost, std::nullopt);
}

TEST_F(AppStateClaudeAgentListTest, aHerdrPaneThatNamesTheSessionMakesItsCardJumpableAndTwoPanesNoneLive) {
    const auto agent = [](const std::string& pane, const std::string& session) {
        HerdrWitnessAgent row;
        row.paneID = pane;
        row.sessionID = session;
        return row;
    };
    // The roster as a list and the view by pane are set apart here, so each question can be shown
    // to rest on one or the other.
    std::vector<HerdrWitnessAgent> roster;
    std::map<std::string, HerdrWitnessAgent> byPane;
    store.claudeAgentListCards().census().herdrRoster = [&] { return roster; };
    store.claudeAgentListCards().census().herdrRosterByPane = [&] { return byPane; };
    integrate(R"([{"sessionId":"s-1","status":"waiting"}])");
    const std::string key = tokenOf("s-1");

    // The pane names the session in the view by pane while the list is still empty. For jumping,
    // that view is not accepted in place of the list.
    byPane = {{"p1", agent("p1", "s-1")}};
    EXPECT_FALSE(store.claudeAgentListCards().canJumpFromNativeListCard(key)) << "only the list itself says a pane still runs it";
    roster = {agent("p1", "s-1")};
    EXPECT_TRUE(store.claudeAgentListCards().canJumpFromNativeListCard(key));
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListAnswerHintKey(key), std::nullopt);

    // One process under the session's id and its card's key, run in two panes: no card is the live one.
    SessionSnapshot& hook = fixture.addCard("s-1");
    // Both cards name process 7 with the same start, so they count as one process and the number
    // of panes is what remains to decide.
    hook.cliPid = 7;
    hook.cliStartTime = timePointFromSecondsSince1970(100);
    SessionSnapshot& twin = fixture.addCard("x");
    twin.cliPid = 7;
    twin.cliStartTime = timePointFromSecondsSince1970(100);
    twin.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "s-1", std::nullopt, std::nullopt, std::nullopt};
    roster.clear();
    // The list is empty and the view by pane still holds p1 alone. One pane leaves the carrier
    // clear.
    EXPECT_TRUE(store.claudeAgentListCards().claudeAgentListLiveCarrier({"s-1", "x"}, "s-1"));
    byPane = {{"p1", agent("p1", "s-1")}, {"p2", agent("p2", "s-1")}};
    EXPECT_EQ(store.claudeAgentListCards().claudeAgentListLiveCarrier({"s-1", "x"}, "s-1"), std::nullopt) << "the by-pane view stands in";
    // The view by pane still shows two panes, but the list now has a single row and takes
    // precedence, so a live carrier is found again.
    roster = {agent("p1", "s-1")};
    EXPECT_TRUE(store.claudeAgentListCards().claudeAgentListLiveCarrier({"s-1", "x"}, "s-1")) << "the list, when it has rows, decides";
}

TEST_F(AppStateClaudeAgentListTest, aListedCardTakesTheNamesOfTheHerdrPaneThatNamesItsSession) {
    HerdrWitnessAgent pane;
    pane.paneID = "p1";
    pane.sessionID = "s-1";
    pane.paneName = "build";
    pane.terminalTitleStripped = "make test";
    HerdrWitnessSubscriber::Event roster;
    roster.kind = HerdrWitnessSubscriber::Event::Kind::roster;
    roster.rows = {pane};
    // The roster arrives before any card exists, so its names have no card to go to yet and must
    // be held for later.
    store.herdrWitness().applyWitnessEvent(roster, std::nullopt);
    ASSERT_TRUE(store.questionBarNames().sessionPaneNames().empty()) << "no card carries the session yet";

    integrate(R"([{"sessionId":"s-1","status":"busy"}])");
    const std::string key = tokenOf("s-1");
    // No further Herdr event was sent: the listing itself made the match by session id. The pane's
    // name goes to the question bar, and its stripped terminal title goes onto the card.
    EXPECT_EQ(store.questionBarNames().sessionPaneNames(), (std::map<std::string, std::string>{{key, "build"}}));
    EXPECT_EQ(store.sessionMap().at(key).herdrTerminalTitle, "make test");
}
