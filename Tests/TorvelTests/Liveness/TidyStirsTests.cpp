/*
 * Checks the ways a card's last stir, kept in `lastStirAt`, is moved: coming back into view,
 * losing a pin, being restored with a rollout file, and passing the census door. TidyStirs reaches
 * cards, clock, settings and transcripts through callbacks that the fake host answers from its
 * maps. What it remembers between calls lives in the TidyStirs object, so tests about memory keep
 * one object, while the others take a fresh one. The host must outlive it and stay in place, since
 * the callbacks hold its address.
 */
#include "Torvel/Liveness/TidyStirs.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Liveness/AutoArchiveCensusStirs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace torvel;
using TranscriptInteraction::Found;
using TranscriptInteraction::Newest;
using TranscriptInteraction::OlderThan;
using TranscriptInteraction::Unknown;

namespace {

// Times are hours from one fixed base, so at(20) is 12 hours later than at(8) and results do not
// depend on the real clock.
TimePoint at(int hour) { return TimePoint(std::chrono::seconds(1'738'000'000) + std::chrono::hours(hour)); }

// Cards, pins, settings and transcript files as the test lays them out.
struct FakeTidyHost {
    // Declared before `defaults`, whose file path is built from it: members are initialised in
    // this order.
    torvel::testing::TemporaryFolder folder{"torvel-tidy"};
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/defaults.json");
    TorvelClock cardClock{[] { return at(0); }};
    std::map<std::string, SessionSnapshot> cards;
    std::map<std::string, std::string> pins;
    std::int64_t hours = 48;
    TimePoint clock = at(100);
    std::map<std::string, TranscriptFacts> files;
    std::map<std::string, Newest> newest;
    std::map<std::string, std::optional<TimePoint>> modified;
    std::vector<std::string> listed;
    int changes = 0;
    // Counts the reads of a newest interaction, which shows whether a transcript was read again or
    // remembered.
    int searches = 0;

    SessionSnapshot& card(const std::string& id) { return cards.try_emplace(id, at(0), cardClock).first->second; }

    // A card known from Claude Code's agent list, with what the door needs to work out a
    // transcript path: profile, session id and working folder. The space in the folder is
    // deliberate, since it has to become a hyphen in the path.
    SessionSnapshot& censusCard(const std::string& id, const std::string& uuid) {
        SessionSnapshot& made = card(id);
        made.source = "claude";
        made.claudeAgentListOnly = true;
        ClaudeAgentList::Identity identity;
        identity.profile = "/home/u/.claude";
        identity.sessionID = uuid;
        made.claudeAgentListIdentity = identity;
        made.cwd = "/work/my app";
        return made;
    }

    // Each call builds a TidyStirs with an empty memory over the same host, which behaves like a
    // restart with the cards and defaults kept.
    TidyStirs stirs() {
        TidyStirsHost host;
        const auto find = [this](const std::string& id) -> SessionSnapshot* {
            const auto found = cards.find(id);
            return found == cards.end() ? nullptr : &found->second;
        };
        // Both lookups give the card in the map itself, so what is written through one is seen
        // through the other and by the test.
        host.card = find;
        host.writableCard = find;
        host.changed = [this] { ++changes; };
        host.clock = [this] { return clock; };
        host.pinKeys = [this] { return pins; };
        host.autoArchiveAfterHours = [this] { return hours; };
        host.defaults = [this]() -> UserDefaults& { return *defaults; };
        host.transcripts.facts = [this](const std::string& path) -> std::optional<TranscriptFacts> {
            const auto found = files.find(path);
            return found == files.end() ? std::nullopt : std::optional<TranscriptFacts>(found->second);
        };
        // Leaves the horizon it is given unused: a test lays out Found or OlderThan itself, and a
        // path without an entry is Unknown.
        host.transcripts.newest = [this](const std::string& path, std::optional<TimePoint>) {
            ++searches;
            const auto found = newest.find(path);
            return found == newest.end() ? Newest(Unknown{}) : found->second;
        };
        // The same names are given for whichever folder is asked about.
        host.transcripts.list = [this](const std::string&) { return std::optional<std::vector<std::string>>(listed); };
        host.rolloutModifiedAt = [this](const std::string& path) -> std::optional<TimePoint> {
            const auto found = modified.find(path);
            return found == modified.end() ? std::nullopt : found->second;
        };
        return TidyStirs(std::move(host));
    }
};

} // namespace

TEST(TidyStirs, aCardBackInViewIsStirredAndACensusOnlyOneKeepsItsStir) {
    FakeTidyHost host;
    host.card("plain");
    host.censusCard("census", "abc").providerSessionId = "abc";
    host.card("gone");
    TidyStirs stirs = host.stirs();

    // There is no earlier set to compare with yet, so no card can count as having come back.
    stirs.noteTidyVisibility({"plain", "census"});
    EXPECT_FALSE(host.cards.at("plain").lastStirAt) << "the first noting after launch only remembers";
    stirs.noteTidyVisibility({"plain", "census", "gone"});
    host.cards.erase("gone");
    // The set before was plain, census and gone. Census left it and is stirred at the host's
    // clock, at(100); gone left it too but has no card to stir; plain is in both sets and stays as
    // it was.
    stirs.noteTidyVisibility({"plain"});
    EXPECT_FALSE(host.cards.at("plain").lastStirAt) << "still hidden";
    EXPECT_EQ(host.cards.at("census").lastStirAt, at(100));
    // The census card's stir is also saved in the defaults under its session id, so that it lasts
    // past this launch; the plain card's is not.
    EXPECT_EQ(AutoArchiveCensusStirs::load(*host.defaults), (AutoArchiveCensusStirs::Stirs{{"abc", at(100)}}));

    host.clock = at(101);
    stirs.noteTidyVisibility({});
    EXPECT_EQ(host.cards.at("plain").lastStirAt, at(101));
}

TEST(TidyStirs, unpinningStirsEveryCardThatWoreThePin) {
    FakeTidyHost host;
    host.card("a");
    host.card("b");
    host.card("c");
    // The entry "gone" has no card behind it, so unpinning has to pass over it.
    host.pins = {{"a", "project"}, {"b", "project"}, {"c", "other"}, {"gone", "project"}};
    // The stir takes the time passed in, at(5), and not the host's clock, which stands at at(100).
    host.stirs().stampTidyStirOnUnpin("project", at(5));
    EXPECT_EQ(host.cards.at("a").lastStirAt, at(5));
    EXPECT_EQ(host.cards.at("b").lastStirAt, at(5));
    EXPECT_FALSE(host.cards.at("c").lastStirAt);
}

// The stir becomes the later of the old stir and the file's time: at(10) against at(5) gives
// at(10), at(3) against at(5) stays at(5), and with no old stir at(3) is taken. Claude Code cards,
// a missing path and an unreadable file leave it unchanged.
TEST(TidyStirs, aRestoredCardIsStirredToItsRolloutFileUnlessItIsClaudeCodes) {
    struct Case {
        const char* name;
        std::string source;
        std::optional<std::string> path;
        std::optional<TimePoint> modified;
        std::optional<TimePoint> before;
        std::optional<TimePoint> after;
    } cases[] = {
        {"a Codex rollout newer than the stir", "codex", "/r.jsonl", at(10), at(5), at(10)},
        {"a Codex rollout older than the stir", "codex", "/r.jsonl", at(3), at(5), at(5)},
        {"no stir yet", "codex", "/r.jsonl", at(3), std::nullopt, at(3)},
        {"a Claude Code card", "claude", "/r.jsonl", at(10), at(5), at(5)},
        {"no rollout path", "codex", std::nullopt, at(10), at(5), at(5)},
        {"unreadable attributes", "codex", "/r.jsonl", std::nullopt, at(5), at(5)},
    };
    for (const Case& test : cases) {
        FakeTidyHost host;
        SessionSnapshot& card = host.card("s");
        card.source = test.source;
        card.transcriptPath = test.path;
        card.lastStirAt = test.before;
        if (test.modified) host.modified["/r.jsonl"] = test.modified;
        host.stirs().stampRestoredRolloutStir("s");
        EXPECT_EQ(host.cards.at("s").lastStirAt, test.after) << test.name;
    }
}

// The card enters with a stir of at(8), so an expected at(8) means the door left it alone. The
// cases go from the likeliest folder to the wider search, then to a stir saved earlier, and last
// to cards the door refuses. The refused ones have a saved stir of at(30), which would show if the
// door let them through.
TEST(TidyStirs, theCensusDoorStirsACensusOnlyCardToItsTranscript) {
    struct Case {
        const char* name;
        void (*arrange)(FakeTidyHost& host, SessionSnapshot& card);
        std::optional<TimePoint> after;
    } cases[] = {
        {"found in Claude Code's folder for the cwd",
         [](FakeTidyHost& host, SessionSnapshot&) {
             // The path is the profile, "projects", the working folder with slashes and spaces
             // turned into hyphens, and the session id: "/work/my app" gives "-work-my-app".
             host.files["/home/u/.claude/projects/-work-my-app/4f1c-aa_9.jsonl"] = {at(1), 10};
             host.newest["/home/u/.claude/projects/-work-my-app/4f1c-aa_9.jsonl"] = Found{at(20)};
         },
         at(20)},
        {"older than the horizon counts like found when later",
         [](FakeTidyHost& host, SessionSnapshot&) {
             // OlderThan carries a time as well, and at(12) is later than at(8), so it moves the
             // stir.
             host.files["/home/u/.claude/projects/-work-my-app/4f1c-aa_9.jsonl"] = {at(1), 10};
             host.newest["/home/u/.claude/projects/-work-my-app/4f1c-aa_9.jsonl"] = OlderThan{at(12)};
         },
         at(12)},
        {"found in the folder Claude Code names a cwd with a dot",
         [](FakeTidyHost& host, SessionSnapshot& card) {
             card.cwd = "/work/app-1.2";
             // The dot becomes a hyphen as well, so "/work/app-1.2" gives "-work-app-1-2".
             host.files["/home/u/.claude/projects/-work-app-1-2/4f1c-aa_9.jsonl"] = {at(1), 10};
             host.newest["/home/u/.claude/projects/-work-app-1-2/4f1c-aa_9.jsonl"] = Found{at(20)};
         },
         at(20)},
        {"found only in the folder an older Claude Code named",
         [](FakeTidyHost& host, SessionSnapshot& card) {
             card.cwd = "/work/app-1.2";
             // Here the dot is kept, and the file exists under this name alone, so the door has to
             // try both spellings.
             host.files["/home/u/.claude/projects/-work-app-1.2/4f1c-aa_9.jsonl"] = {at(1), 10};
             host.newest["/home/u/.claude/projects/-work-app-1.2/4f1c-aa_9.jsonl"] = Found{at(20)};
         },
         at(20)},
        {"found only by looking through the project folders",
         [](FakeTidyHost& host, SessionSnapshot&) {
             // "zz" holds no transcript, so the search must go on to the next folder instead of
             // stopping at one.
             host.listed = {"zz", "moved"};
             host.files["/home/u/.claude/projects/moved/4f1c-aa_9.jsonl"] = {at(1), 10};
             host.newest["/home/u/.claude/projects/moved/4f1c-aa_9.jsonl"] = Found{at(20)};
         },
         at(20)},
        {"no transcript, but a stir kept from an earlier launch",
         [](FakeTidyHost& host, SessionSnapshot&) { AutoArchiveCensusStirs::record("4f1c-aa_9", at(30), *host.defaults); },
         at(30)},
        {"an unknown newest interaction leaves the stir", [](FakeTidyHost&, SessionSnapshot&) {}, at(8)},
        {"a background job of the list",
         [](FakeTidyHost& host, SessionSnapshot& card) {
             card.claudeAgentListBackground = true;
             AutoArchiveCensusStirs::record("4f1c-aa_9", at(30), *host.defaults);
         },
         at(8)},
        {"a card not known only from the list",
         [](FakeTidyHost& host, SessionSnapshot& card) {
             card.claudeAgentListOnly = false;
             AutoArchiveCensusStirs::record("4f1c-aa_9", at(30), *host.defaults);
         },
         at(8)},
        {"auto-archive off",
         [](FakeTidyHost& host, SessionSnapshot&) {
             host.hours = 0;
             AutoArchiveCensusStirs::record("4f1c-aa_9", at(30), *host.defaults);
         },
         at(8)},
        {"a session id that cannot name a file",
         [](FakeTidyHost& host, SessionSnapshot& card) {
             card.providerSessionId = "../4f1c";
             AutoArchiveCensusStirs::record("../4f1c", at(30), *host.defaults);
         },
         at(8)},
        {"a session id of 129 characters",
         [](FakeTidyHost& host, SessionSnapshot& card) {
             // One character more than the longest name allowed, 128.
             card.providerSessionId = std::string(129, 'a');
             AutoArchiveCensusStirs::record(std::string(129, 'a'), at(30), *host.defaults);
         },
         at(8)},
    };
    for (const Case& test : cases) {
        FakeTidyHost host;
        SessionSnapshot& card = host.censusCard("s", "4f1c-aa_9");
        card.lastStirAt = at(8);
        test.arrange(host, card);
        // The door stirs the card handed to it, so the test passes a copy and reads the result
        // there. It is taken after `arrange`, whose changes it must carry.
        SessionSnapshot passed = card;
        host.stirs().applyTidyCensusDoor(passed, at(100));
        EXPECT_EQ(passed.lastStirAt, test.after) << test.name;
    }
}

TEST(TidyStirs, theCensusDoorRemembersWhereTranscriptsAreAndWhatTheyHeld) {
    FakeTidyHost host;
    const std::string path = "/home/u/.claude/projects/-work-my-app/abc.jsonl";
    SessionSnapshot card = host.censusCard("s", "abc");
    TidyStirs stirs = host.stirs();

    // No file exists yet, so this call remembers the miss; the file laid out next goes unnoticed
    // by the same object.
    stirs.applyTidyCensusDoor(card, at(100));
    host.files[path] = {at(1), 10};
    host.newest[path] = Found{at(20)};
    stirs.applyTidyCensusDoor(card, at(100));
    EXPECT_FALSE(card.lastStirAt) << "a transcript missed once is looked for again only after a restart";

    // A second session, since the miss is remembered for "abc" and must not stand in the way of
    // "def".
    SessionSnapshot other = host.censusCard("t", "def");
    const std::string otherPath = "/home/u/.claude/projects/-work-my-app/def.jsonl";
    host.files[otherPath] = {at(1), 10};
    host.newest[otherPath] = Found{at(20)};
    stirs.applyTidyCensusDoor(other, at(100));
    stirs.applyTidyCensusDoor(other, at(100));
    EXPECT_EQ(host.searches, 1) << "an unchanged transcript is read once";
    // Changed facts are what make the remembered result stale: the file is read a second time and
    // the stir goes from at(20) to at(40).
    host.files[otherPath] = {at(2), 20};
    host.newest[otherPath] = Found{at(40)};
    stirs.applyTidyCensusDoor(other, at(100));
    EXPECT_EQ(other.lastStirAt, at(40));
    EXPECT_EQ(host.searches, 2);
}

// A name is 1 to 128 characters of ASCII letters, digits, hyphens and underscores. Dots and
// slashes are refused, which keeps a session id from leading out of its folder when it is made
// into a file name.
TEST(TidyNames, transcriptNames) {
    EXPECT_TRUE(TidyNames::isTidyTranscriptName("0f3a-B_9"));
    EXPECT_TRUE(TidyNames::isTidyTranscriptName(std::string(128, 'a')));
    for (const std::string& refused : {std::string(), std::string(129, 'a'), std::string("a.b"), std::string("a/b"),
                                       std::string("é"), std::string("a b")}) {
        EXPECT_FALSE(TidyNames::isTidyTranscriptName(refused)) << refused;
    }
}
