/*
 * Exercises the store of user-given session names, from its JSON in the settings to the question
 * of which session holds which name. Records lie under a seat key (a pane or a folder), a session
 * key or a card key, and may name the session and tab they belong to. holders and migrated work on
 * plain values and are tested without settings; write, clear, prune and reconcile change the
 * stored JSON, so those tests use temporary settings. Dates decide many outcomes, hence the shared
 * instants around named.
 */
#include "TorvelCore/Session/SessionNameStore.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint named = timePointFromSecondsSince1970(1'700'000'000);
// One minute either side of named: a session started at before was already running when the name
// was given, one started at after came later.
const TimePoint before = addingSeconds(named, -60);
const TimePoint after = addingSeconds(named, 60);

// The date is fixed to named, so in the holder cases a claimant's start time alone tells whether
// it came later. A null sessionID makes the record anonymous.
SessionNameRecord record(std::optional<std::string> sessionID, std::optional<std::string> tabID = std::nullopt) {
    return SessionNameRecord{"Name", std::move(tabID), std::nullopt, named, std::move(sessionID)};
}

// A claimant built here is never given a tab, which is why a record bound to a tab finds no taker
// in the cases below.
SessionNameClaimant claimant(std::string id, std::string key, TimePoint started, bool active = true, bool quiet = false) {
    SessionNameClaimant out;
    out.sessionID = std::move(id);
    out.key = std::move(key);
    out.startTime = started;
    out.isActive = active;
    out.isQuiet = quiet;
    return out;
}

} // namespace

TEST(SessionNameStore, readsWhatItWroteAndNothingOfABrokenStore) {
    torvel::testing::TemporarySettings settings;
    // One record has its optional fields filled and the other has them null, so the round trip
    // covers both forms.
    SessionNameStore::Records records{{"pane:p1", {"Fix login", "t1", "zsh", named, "a"}},
                                      {"session:b", {"Plain", std::nullopt, std::nullopt, named, std::nullopt}}};
    SessionNameStore::write(records, *settings.defaults);
    EXPECT_EQ(SessionNameStore::all(*settings.defaults), records);
    const JSON stored = settings.json("sessionDisplayNames");
    // 1,700,000,000 less 978,307,200, the seconds from 1970 to 2001, is 721,692,800. The epoch is
    // part of the stored format; changing it would shift the age of names already saved.
    EXPECT_DOUBLE_EQ(stored["pane:p1"]["updatedAt"].get<double>(), 1'700'000'000 - 978'307'200)
        << "seconds since 2001";
    EXPECT_FALSE(stored["session:b"].contains("tabID")) << "an absent value is left out";
    EXPECT_EQ(SessionNameStore::record("pane:p1", *settings.defaults)->lastLabel, "zsh");

    SessionNameStore::clear("pane:p1", *settings.defaults);
    EXPECT_EQ(SessionNameStore::all(*settings.defaults).size(), 1u);

    // A record without its date, a name of the wrong type, a root that isn't an object and text
    // that isn't JSON: each reads as an empty store instead of raising an error.
    for (const char* broken : {R"({"a": {"name": "x"}})", R"({"a": {"name": 3, "updatedAt": 1}})", "[1]", "not json"}) {
        settings.setJSON(broken, "sessionDisplayNames");
        EXPECT_TRUE(SessionNameStore::all(*settings.defaults).empty()) << broken;
    }
}

TEST(SessionNameStore, passesOverABadRecordAndKeepsTheStoreAsideBeforeDroppingIt) {
    torvel::testing::TemporarySettings settings;
    // Record a fails because its tabID is a number. The field may be absent, but a wrong type
    // isn't taken for an absent value. Record b is still read.
    const std::string original =
        R"({"a": {"name": "x", "updatedAt": 1, "tabID": 2}, "b": {"name": "y", "updatedAt": 1}})";
    settings.setJSON(original, "sessionDisplayNames");
    const SessionNameStore::Records read = SessionNameStore::all(*settings.defaults);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.at("b").name, "y");

    // Clearing rewrites the store from the records that could be read, which loses record a, so
    // the earlier bytes must be under the backup key afterwards.
    SessionNameStore::clear("b", *settings.defaults);
    const std::optional<Bytes> kept = settings.defaults->dataForKey("sessionDisplayNamesBackup");
    ASSERT_TRUE(kept.has_value());
    // Compared as raw text: the backup is the stored bytes themselves, not the readable records
    // written out again.
    EXPECT_EQ(std::string(kept->begin(), kept->end()), original);
    EXPECT_TRUE(SessionNameStore::all(*settings.defaults).empty());

    // The first copy kept is not replaced by a later one.
    settings.setJSON("not json", "sessionDisplayNames");
    // Overwrites another unreadable store, yet the backup must remain the first one, which still
    // has names in it.
    SessionNameStore::write({}, *settings.defaults);
    EXPECT_EQ(settings.defaults->dataForKey("sessionDisplayNamesBackup"), kept);

    torvel::testing::TemporarySettings clean;
    SessionNameStore::write({{"c", {"z", std::nullopt, std::nullopt, named, std::nullopt}}}, *clean.defaults);
    // Replaces a store that could be read in full, so removing its record is an ordinary change
    // and needs no backup.
    SessionNameStore::write({}, *clean.defaults);
    EXPECT_FALSE(clean.defaults->objectForKey("sessionDisplayNamesBackup").has_value()) << "nothing was dropped";
}

// An active owner, the session a record names, keeps the name wherever it sits. A finished owner
// keeps it against a quiet seat-mate and against one with a name of its own. With no owner among
// the claimants, the name can pass to a session on the same key that started after the record's
// date; one already running then gets nothing. An anonymous record has no such time limit.
TEST(SessionNameStore, holdersFollowTheirSessionsAndPassOnOnlyToLaterSeatMates) {
    const struct {
        const char* name;
        SessionNameStore::Records records;
        // Between rivals, activity counts before start time: the quiet but active claimant started
        // at before and still beats the inactive one that started at after. On equal starts the
        // smaller id wins, so m beats z although z is listed first.
        std::vector<SessionNameClaimant> claimants;
        // Maps a session id to the key of its record, not to the name. A session gets one key at
        // most: with records under pane:p1 and session:a, session a takes pane:p1, the first in
        // key order, and the other record has no holder.
        std::map<std::string, std::string> holders;
    } cases[] = {
        {"a name follows its session to another seat",
         {{"pane:p1", record("a")}},
         {claimant("a", "pane:p9", before)},
         {{"a", "pane:p1"}}},
        {"two records of one session: the first key wins",
         {{"pane:p1", record("a")}, {"session:a", record("a")}},
         {claimant("a", "pane:p1", before)},
         {{"a", "pane:p1"}}},
        {"a later session in the pane inherits a finished one's name",
         {{"pane:p1", record("old")}},
         {claimant("new", "pane:p1", after)},
         {{"new", "pane:p1"}}},
        {"a session already running when the name was set does not",
         {{"pane:p1", record("old")}},
         {claimant("new", "pane:p1", before)},
         {}},
        {"an anonymous pane record goes to any session of the pane",
         {{"pane:p1", record(std::nullopt)}},
         {claimant("new", "pane:p1", before)},
         {{"new", "pane:p1"}}},
        {"a folder record with a tab goes only to that tab",
         {{"claude|/w", record(std::nullopt, "t1")}},
         {claimant("x", "claude|/w", after)},
         {}},
        {"an active owner keeps its name from seat-mates even while holding another",
         {{"pane:p1", record("a")}, {"pane:p2", record("a")}},
         {claimant("a", "pane:p1", before), claimant("b", "pane:p2", after)},
         {{"a", "pane:p1"}}},
        {"a named session never inherits another key; the finished owner keeps it",
         {{"pane:p1", record("old")}, {"session:b", record("b")}},
         {claimant("old", "pane:p1", before, false), claimant("b", "pane:p1", after)},
         {{"b", "session:b"}, {"old", "pane:p1"}}},
        {"a finished owner beats a quiet seat-mate",
         {{"pane:p1", record("old")}},
         {claimant("old", "pane:p1", before, false), claimant("quiet", "pane:p1", after, true, true)},
         {{"old", "pane:p1"}}},
        {"without an owner the quiet one beats an inactive one",
         {{"pane:p1", record(std::nullopt)}},
         {claimant("gone", "pane:p1", after, false), claimant("quiet", "pane:p1", before, true, true)},
         {{"quiet", "pane:p1"}}},
        {"equal starts: the smaller session id",
         {{"pane:p1", record(std::nullopt)}},
         {claimant("z", "pane:p1", after), claimant("m", "pane:p1", after)},
         {{"m", "pane:p1"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(SessionNameStore::holders(c.records, c.claimants), c.holders) << c.name;
}

// A record moves when its session is among the move's owners and it lies under the card's seat or
// under "session:" plus an owner id. An owner's record under another key, such as claude|/v,
// stays. If the card key is already taken, the newer record wins, and on equal dates the one
// already there; the loser is removed.
TEST(SessionNameStore, migrationMovesAppCardNamesOntoTheirCardKeys) {
    const auto dated = [](const char* name, TimePoint at, std::optional<std::string> sessionID,
                          std::optional<std::string> tabID = std::nullopt) {
        return SessionNameRecord{name, std::move(tabID), std::nullopt, at, std::move(sessionID)};
    };
    // Card key, seat key, owning session ids and the card's start. The start is before, so a name
    // dated named was written while the card already existed.
    const SessionNameStore::AppCardMove chat{"claudechat:c1", "claudechat|/w", {"claudechat:c1"}, before};
    // One thread can be known by several session ids, and a record of any listed one is taken, as
    // the case with t1 shows. Its seat is a pane, where an anonymous name is left alone.
    const SessionNameStore::AppCardMove thread{"codexapp:t1", "pane:p1", {"s1", "codexapp:t1", "t1"}, before};
    const struct {
        const char* name;
        SessionNameStore::Records records;
        std::vector<SessionNameStore::AppCardMove> moves;
        // An anonymous name on a folder seat is dropped if it was written after the card started.
        // Listing the seat here prevents that, since the name may belong to the terminal session
        // sitting there. A bound tab, a pane seat or an earlier date prevents it as well.
        std::set<std::string> terminalSeats;
        SessionNameStore::Records migrated;
    } cases[] = {
        {"a seat record of the card moves to its card key",
         {{"claudechat|/w", dated("Chat", named, "claudechat:c1")}},
         {chat},
         {},
         {{"claudechat:c1", dated("Chat", named, "claudechat:c1")}}},
        {"a session record moves for any of the thread's owners",
         {{"session:t1", dated("Thread", named, "t1")}},
         {thread},
         {},
         {{"codexapp:t1", dated("Thread", named, "t1")}}},
        {"an equally recent record under the card key stays",
         {{"claudechat:c1", dated("Kept", named, "claudechat:c1")},
          {"session:claudechat:c1", dated("Moved", named, "claudechat:c1")}},
         {chat},
         {},
         {{"claudechat:c1", dated("Kept", named, "claudechat:c1")}}},
        {"an older record under the card key is replaced",
         {{"claudechat:c1", dated("Old", before, "claudechat:c1")},
          {"claudechat|/w", dated("New", after, "claudechat:c1")}},
         {chat},
         {},
         {{"claudechat:c1", dated("New", after, "claudechat:c1")}}},
        {"records of other sessions and other seats stay where they are",
         {{"claudechat|/w", dated("Other", named, "x")}, {"claude|/v", dated("Mine", named, "claudechat:c1")}},
         {chat},
         {},
         {{"claudechat|/w", dated("Other", named, "x")}, {"claude|/v", dated("Mine", named, "claudechat:c1")}}},
        {"an anonymous seat name written after the card started goes",
         {{"claudechat|/w", dated("Stale", named, std::nullopt)}},
         {chat},
         {},
         {}},
        {"a seat where a terminal session sits keeps its name",
         {{"claudechat|/w", dated("Stale", named, std::nullopt)}},
         {chat},
         {"claudechat|/w"},
         {{"claudechat|/w", dated("Stale", named, std::nullopt)}}},
        {"a pane seat keeps its anonymous name",
         {{"pane:p1", dated("Pane", named, std::nullopt)}},
         {thread},
         {},
         {{"pane:p1", dated("Pane", named, std::nullopt)}}},
        {"a seat name bound to a tab stays",
         {{"claudechat|/w", dated("Tab", named, std::nullopt, "t9")}},
         {chat},
         {},
         {{"claudechat|/w", dated("Tab", named, std::nullopt, "t9")}}},
        {"a seat name written before the card started stays",
         {{"claudechat|/w", dated("Earlier", addingSeconds(before, -1), std::nullopt)}},
         {chat},
         {},
         {{"claudechat|/w", dated("Earlier", addingSeconds(before, -1), std::nullopt)}}},
        {"moves run in card-key order: the later card finds the record already moved",
         {{"session:s1", dated("Shared", named, "s1")}},
         {SessionNameStore::AppCardMove{"codexapp:b", "pane:b", {"s1"}, before},
          SessionNameStore::AppCardMove{"codexapp:a", "pane:a", {"s1"}, before}},
         {},
         {{"codexapp:a", dated("Shared", named, "s1")}}},
    };
    // In the last case b is listed before a and both claim s1. Moves run by card key, so
    // codexapp:a takes the record and codexapp:b finds none; the order of the list has no say.
    for (const auto& c : cases) {
        EXPECT_EQ(SessionNameStore::migrated(c.records, c.moves, c.terminalSeats), c.migrated) << c.name;
    }
}

TEST(SessionNameStore, pruneDropsNamesOlderThanThirtyDaysAndWritesOnlyWhenOneWent) {
    torvel::testing::TemporarySettings settings;
    // Puts pane:edge, dated named, exactly at the age limit, so a single second separates it from
    // pane:old.
    const TimePoint now = addingSeconds(named, SessionNameStore::pruneAgeSeconds);
    SessionNameStore::Records records{{"pane:edge", record("a")},
                                      {"pane:old", {"Old", std::nullopt, std::nullopt, addingSeconds(named, -1), "b"}},
                                      {"pane:future", {"Later", std::nullopt, std::nullopt, addingSeconds(now, 60), "c"}}};
    SessionNameStore::write(records, *settings.defaults);

    const SessionNameStore::Records kept = SessionNameStore::prune(now, *settings.defaults);
    // Turns the input into the expected result, which both the returned records and the stored
    // ones must equal.
    records.erase("pane:old");
    EXPECT_EQ(kept, records) << "exactly 30 days old stays, a second older goes, a future date stays";
    EXPECT_EQ(SessionNameStore::all(*settings.defaults), records);

    // Spaced out as no write of the store would leave it: a prune that drops nothing keeps the bytes.
    const std::string spaced = R"({ "pane:p1" : { "name" : "Kept", "updatedAt" : 721692800 } })";
    // 721692800 is named counted from 2001, so at now this record is exactly at the age limit and
    // stays.
    settings.setJSON(spaced, "sessionDisplayNames");
    EXPECT_EQ(SessionNameStore::prune(now, *settings.defaults).size(), 1u);
    const std::optional<Bytes> bytes = settings.defaults->dataForKey("sessionDisplayNames");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), spaced);
}

// A tab's label is explained when the record has no label yet, when it equals lastLabel, or when
// it equals the name. Any other label means the tab was renamed elsewhere, and the record is
// deleted.
TEST(SessionNameStore, reconcileAdoptsLabelsItCanExplainAndGivesWayToOthers) {
    torvel::testing::TemporarySettings settings;
    const auto withLabel = [](std::string name, std::string tab, std::optional<std::string> lastLabel, TimePoint at) {
        return SessionNameRecord{std::move(name), std::move(tab), std::move(lastLabel), at, "s"};
    };
    // pane:named remembers zsh while its tab shows Deploy, its own name, so the new label is
    // adopted. The tab of pane:renamed shows server, which is neither zsh nor Mine, so that record
    // goes.
    SessionNameStore::write({{"pane:fresh", withLabel("Fresh", "t1", std::nullopt, named)},
                             {"pane:same", withLabel("Same", "t2", "zsh", named)},
                             {"pane:named", withLabel("Deploy", "t3", "zsh", named)},
                             {"pane:renamed", withLabel("Mine", "t4", "zsh", named)},
                             {"pane:late", withLabel("Late", "t5", "zsh", after)},
                             {"pane:unseen", withLabel("Unseen", "t6", "zsh", named)},
                             {"session:untabbed", record("u")}},
                            *settings.defaults);
    const std::map<std::string, std::string> labels{{"t1", "bash"}, {"t2", "zsh"}, {"t3", "Deploy"},
                                                    {"t4", "server"}, {"t5", "elsewhere"}};
    // The second argument is a cut-off: a name given after it is left alone, because the labels
    // may have been read before that name was set. Records dated exactly at the cut-off are still
    // compared.
    SessionNameStore::reconcile(*settings.defaults, named, [&](const std::string& tab) -> std::optional<std::string> {
        const auto found = labels.find(tab);
        // No label means the tab wasn't observed, which must not pass for a rename. t6 is missing
        // from the map to test this.
        if (found == labels.end()) return std::nullopt;
        return found->second;
    });

    const SessionNameStore::Records stored = SessionNameStore::all(*settings.defaults);
    EXPECT_EQ(stored.at("pane:fresh").lastLabel, "bash") << "a first label is adopted";
    EXPECT_EQ(stored.at("pane:fresh").name, "Fresh");
    EXPECT_EQ(stored.at("pane:fresh").updatedAt, named) << "adopting a label is no new naming";
    EXPECT_EQ(stored.at("pane:same").lastLabel, "zsh");
    EXPECT_EQ(stored.at("pane:named").lastLabel, "Deploy") << "the tab shows the name itself";
    EXPECT_FALSE(stored.contains("pane:renamed")) << "renamed elsewhere: the name gives way";
    EXPECT_EQ(stored.at("pane:late").lastLabel, "zsh") << "named after the fetch started";
    EXPECT_EQ(stored.at("pane:unseen").lastLabel, "zsh") << "a tab nobody observed";
    EXPECT_TRUE(stored.contains("session:untabbed"));
    // Seven records went in and one gave way; a record without a tab has no label to compare and
    // stays.
    EXPECT_EQ(stored.size(), 6u);

    // A tab-renamed event has no cut-off: a later name gives way to it too.
    SessionNameStore::reconcile(*settings.defaults, std::nullopt, [](const std::string& tab) -> std::optional<std::string> {
        // Answers for t5 alone, so the other tabs count as unobserved and their records are not at
        // stake.
        return tab == "t5" ? std::optional<std::string>("elsewhere") : std::nullopt;
    });
    EXPECT_FALSE(SessionNameStore::all(*settings.defaults).contains("pane:late"));
}
