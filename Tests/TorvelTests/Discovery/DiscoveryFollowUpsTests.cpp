/*
 * Checks how cards leave once Codex's own catalogue marks their threads archived, and how later
 * finds of those threads are held back. The first test follows the path in order: the store names
 * the thread ids to ask about, a reader looks them up in an SQLite file made here, the withdrawal
 * removes the cards and remembers a time for each thread, and later finds are compared with that
 * time. Each step feeds the next, so the steps cannot be reordered. The second test settles which
 * card keys count as Codex terminal cards.
 */
#include "Torvel/Discovery/DiscoveryFollowUps.h"
#include "Torvel/Liveness/Liveness.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "Torvel/Codex/CodexStateReaders.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

namespace torvel {
namespace {

using torvel::testing::AppStateTestStore;

// A Codex desktop-app card, a Codex terminal card and a Claude Code card.
void addCards(AppStateTestStore& fixture) {
    SessionSnapshot& app = fixture.addCard("codexapp:t1");
    // This card's thread id stands in providerSessionId, apart from its prefixed key; the terminal
    // card below has its thread id as its key.
    app.source = "codex";
    app.providerSessionId = "t1";
    fixture.addCard("t2").source = "codex";
    fixture.addCard("c3").source = "claude";
}

void execute(const std::string& path, const std::string& sql) {
    // A failed ASSERT leaves only this helper, so the calling test would go on to its own checks.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so its own function frees it; null, as after a success, is
    // accepted.
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string rolloutModifiedAt(const testing::TemporaryFolder& folder, const std::string& name, std::int64_t seconds) {
    const std::string path = folder.file(name);
    // The temporary stream closes at the end of this statement. Were it still open below, its late
    // write would move the modification time again.
    std::ofstream(path) << "{}\n";
    // Access and modification time are both set to whole seconds, so the time read back equals the
    // expected one exactly.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
}

DiscoveredSession codexFind(const std::string& id, TimePoint modified) {
    DiscoveredSession record;
    record.sessionId = id;
    record.source = "codex";
    record.modifiedAt = modified;
    return record;
}

TEST(DiscoveryFollowUps, codexCardsWhoseThreadsCodexArchivedAreWithdrawnAndHeldAwayUntilModified) {
    AppStateTestStore fixture;
    addCards(fixture);
    StoreCore& store = *fixture.store;
    fixture.addCard("t2b").source = "codex";
    // Two cards come to name thread t2: this one by an id with white space around it, and the card
    // t2 by its key, as its own provider id is blank.
    store.sessions().at("t2b").providerSessionId = " t2\n";
    store.sessions().at("t2").providerSessionId = "  ";
    SessionSnapshot& remote = fixture.addCard("r6");
    remote.source = "codex";
    remote.providerSessionId = "t6";
    remote.remoteHostId = "devbox";
    for (const char* key : {"t3", "t4", "t5"}) fixture.addCard(key).source = "codex";
    // The catalogue below calls t3 and t4 archived, yet the first card is already archived and the
    // second sealed, so neither is asked about.
    store.sessions().at("t3").archived = true;
    store.sessions().at("t4").exitSealed = true;

    testing::TemporaryFolder folder("codex-archive");
    const std::string database = folder.file("state_5.sqlite");
    const std::string rollout1 = rolloutModifiedAt(folder, "t1.jsonl", 1'738'000'001);
    const std::string rollout2 = rolloutModifiedAt(folder, "t2.jsonl", 1'738'000'002);
    // The archived_at of t1 and t2 differs from their rollout files' times, which shows that the
    // expected time comes from the file. The file of t6 does not exist, so its time is that of the
    // reading.
    execute(database, "CREATE TABLE threads (id TEXT, rollout_path TEXT, archived INTEGER, archived_at INTEGER);"
                      "INSERT INTO threads VALUES ('t1', '" + rollout1 + "', 1, 1900000000);"
                      "INSERT INTO threads VALUES ('t2', '" + rollout2 + "', 1, 1900000000);"
                      "INSERT INTO threads VALUES ('t3', NULL, 1, NULL);"
                      "INSERT INTO threads VALUES ('t4', NULL, 1, NULL);"
                      "INSERT INTO threads VALUES ('t5', NULL, 0, NULL);"
                      "INSERT INTO threads VALUES ('t6', '/gone/t6.jsonl', 1, NULL);"
                      "INSERT INTO threads VALUES ('t7', NULL, 1, NULL);");

    const std::set<std::string> ids = store.discoveryFollowUps().codexCatalogueThreadIds();
    EXPECT_EQ(ids, (std::set<std::string>{"t1", "t2", "t5", "t6"})) << "no archived, sealed or Claude card is asked about";
    const TimePoint readAt = addingSeconds(fixture.now, 30);
    const std::map<std::string, TimePoint> archived = CodexStateReaders::codexCatalogueArchivedThreads(ids, database, readAt);
    const TimePoint modified1 = timePointFromSecondsSince1970(1'738'000'001);
    const TimePoint modified2 = timePointFromSecondsSince1970(1'738'000'002);
    EXPECT_EQ(archived, (std::map<std::string, TimePoint>{{"t1", modified1}, {"t2", modified2}, {"t6", readAt}}));
    // A catalogue that is not there yields no archived threads, so no card would be withdrawn.
    EXPECT_TRUE(CodexStateReaders::codexCatalogueArchivedThreads(ids, folder.file("none.sqlite"), readAt).empty());

    const auto sink = std::make_shared<RecordingLogSink>();
    // The recording sink is in place only around the withdrawal, and the earlier one is put back
    // for whatever logs next.
    const auto previous = Log::installSink(sink);
    store.discoveryFollowUps().withdrawCodexCardsArchivedInCatalogue(archived);
    Log::installSink(previous);
    std::vector<std::string> left;
    for (const auto& [key, card] : store.sessionMap()) left.push_back(key);
    EXPECT_EQ(left, (std::vector<std::string>{"c3", "t3", "t4", "t5"}));
    std::vector<std::string> logged;
    for (const LogLine& line : sink->lines()) {
        const std::string marker = "🗄️ codex archive withdrew session=";
        if (line.message.starts_with(marker)) logged.push_back(line.message.substr(marker.size()));
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"codexapp:t1", "r6", "t2", "t2b"})) << "in ascending key order";
    // Four cards went but three threads are remembered, because t2 and t2b share one.
    EXPECT_EQ(store.discoveryFollowUps().codexArchiveWithdrawals.codexArchiveWithdrawnRollouts(),
              (std::map<std::string, TimePoint>{{"t1", modified1}, {"t2", modified2}, {"t6", readAt}}));

    // An equal time still holds the find back; only a later one counts as modified.
    EXPECT_TRUE(store.discoveryFollowUps().codexArchiveHoldsBack(codexFind("t2", modified2), {})) << "not modified since";
    EXPECT_FALSE(store.discoveryFollowUps().codexArchiveHoldsBack(codexFind("t7", fixture.now), {})) << "archived while it had no card";
    // The time equals the remembered one, so without the id in the second argument this find would
    // be held back.
    EXPECT_FALSE(store.discoveryFollowUps().codexArchiveHoldsBack(codexFind("t6", readAt), {"t6"})) << "its helper works in this scan";
    // One second past the remembered time lets the find through and drops the entry, so the next
    // line passes even with the old time.
    EXPECT_FALSE(store.discoveryFollowUps().codexArchiveHoldsBack(codexFind("t1", addingSeconds(modified1, 1)), {}));
    EXPECT_FALSE(store.discoveryFollowUps().codexArchiveHoldsBack(codexFind("t1", modified1), {})) << "forgotten once modified";
    fixture.addCard("again").source = "codex";
    store.sessions().at("again").providerSessionId = "t2";
    EXPECT_FALSE(store.discoveryFollowUps().codexArchiveHoldsBack(codexFind("t2", modified2), {})) << "the thread has a card again";
    // By now t6, t1 and t2 have each been let through, and no entry outlives that.
    EXPECT_TRUE(store.discoveryFollowUps().codexArchiveWithdrawals.codexArchiveWithdrawnRollouts().empty());
}

TEST(DiscoveryFollowUps, onlyAStoredCodexTerminalCardIsATerminalRuleCard) {
    AppStateTestStore fixture;
    addCards(fixture);
    const StoreCore& store = *fixture.store;
    EXPECT_TRUE(store.liveness().isCodexTerminalRuleCard("t2"));
    EXPECT_FALSE(store.liveness().isCodexTerminalRuleCard("codexapp:t1"));
    EXPECT_FALSE(store.liveness().isCodexTerminalRuleCard("c3"));
    // The last two keys have no stored card, so the form of a key alone does not make a terminal
    // card.
    EXPECT_FALSE(store.liveness().isCodexTerminalRuleCard("t9"));
    EXPECT_FALSE(store.liveness().isCodexTerminalRuleCard("codexapp:t9"));
}

} // namespace
} // namespace torvel
