/*
 * Runs OpenCodeStore against small SQLite databases built in a temporary folder, so the queries
 * meet real tables and JSON text. Three ways of reading are covered: the recent messages and model
 * of one session, the model of a folder's newest session that a process may own, and the model of
 * the session behind a card. Each test first writes its rows with executeSQL and then reads them
 * back by path or through SQLiteReadOnly. Missing databases and ids containing quotes are tried as
 * well, and must give empty answers.
 */
#include "TorvelCore/OpenCode/OpenCodeStore.h"

#include "Support/SQLiteFixture.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace torvel;
using torvel::testing::executeSQL;

namespace {

// Builds the database for the conversation test and returns its path. Session s1 mixes rows that
// count with rows that must be passed over, and session many has more messages than one read
// returns.
std::string openCodeStore(const torvel::testing::TemporaryFolder& folder) {
    const std::string path = folder.file("opencode.db");
    std::string sql = "CREATE TABLE message (id TEXT, session_id TEXT, time_updated INTEGER, data TEXT);"
                      "CREATE TABLE part (id TEXT, message_id TEXT, session_id TEXT, time_created INTEGER, data TEXT);"
                      // The newest message names no model; the one before names it in its model object.
                      "INSERT INTO message VALUES ('m1', 's1', 10, '{\"role\":\"user\"}');"
                      "INSERT INTO message VALUES ('m2', 's1', 20, '{\"role\":\"assistant\",\"model\":{\"modelID\":\"claude-x\"}}');"
                      "INSERT INTO message VALUES ('m3', 's1', 30, 'not json');"
                      "INSERT INTO message VALUES ('m4', 's1', 5, '{\"role\":\"system\"}');"
                      "INSERT INTO part VALUES ('p1', 'm1', 's1', 100, '{\"type\":\"text\",\"text\":\"fix the bug\"}');"
                      "INSERT INTO part VALUES ('p2', 'm2', 's1', 200, '{\"type\":\"text\",\"text\":\"looking\"}');"
                      "INSERT INTO part VALUES ('p3', 'm2', 's1', 300, '{\"type\":\"text\",\"text\":\"done: fixed\"}');"
                      "INSERT INTO part VALUES ('p4', 'm2', 's1', 400, '{\"type\":\"tool\",\"text\":\"ran\"}');"
                      "INSERT INTO part VALUES ('p5', 'm4', 's1', 50, '{\"type\":\"text\",\"text\":\"system words\"}');"
                      "INSERT INTO part VALUES ('p6', 'm1', 's2', 60, '{\"type\":\"text\",\"text\":\"other session\"}');";
    // Twelve messages with one text part each, two more than the ten a read returns. The index
    // serves as time and as text, so the expected texts show which messages were kept.
    for (int index = 0; index < 12; ++index) {
        const std::string id = "x" + std::to_string(index);
        // The model id stands at the top level of the JSON here, while m2 above has it inside a
        // model object. Both forms are read.
        sql += "INSERT INTO message VALUES ('" + id + "', 'many', " + std::to_string(index) + ", '{\"role\":\"user\",\"modelID\":\"\"}');";
        sql += "INSERT INTO part VALUES ('q" + std::to_string(index) + "', '" + id + "', 'many', " + std::to_string(index) +
               ", '{\"type\":\"text\",\"text\":\"m" + std::to_string(index) + "\"}');";
    }
    // An empty string from executeSQL means success. EXPECT is used because a fatal ASSERT returns
    // without a value, which does not compile in a function that returns a string.
    EXPECT_EQ(executeSQL(path, sql), "");
    return path;
}

} // namespace

TEST(OpenCodeStore, readsTheModelAndEachMessagesLatestTextPart) {
    const torvel::testing::TemporaryFolder folder("torvel-opencode");
    const SQLiteReadOnly db(openCodeStore(folder));
    ASSERT_TRUE(db);

    const OpenCodeStore::Conversation s1 = OpenCodeStore::readRecentFromOpenCodeSession(db, "s1");
    // The newest message, m3, is not JSON and is passed over instead of ending the search, so m2
    // supplies the model.
    EXPECT_EQ(s1.first, "claude-x");
    // Six parts come down to two messages. p4 is a tool part, p5 belongs to a system message and
    // p6 carries another session's id though its message is in s1. Of m2's two text parts, p3 at
    // 300 wins over p2 at 200.
    ASSERT_EQ(s1.second.size(), 2u);
    EXPECT_TRUE(s1.second[0].isUser);
    EXPECT_EQ(s1.second[0].text, "fix the bug");
    EXPECT_FALSE(s1.second[1].isUser);
    EXPECT_EQ(s1.second[1].text, "done: fixed") << "the latest text part speaks for its message";

    const OpenCodeStore::Conversation many = OpenCodeStore::readRecentFromOpenCodeSession(db, "many");
    // An empty id is a present value, distinct from the nullopt that means no message named a
    // model.
    EXPECT_EQ(many.first, "") << "an empty model id still counts";
    ASSERT_EQ(many.second.size(), 10u);
    // The newest ten of m0 to m11 are m2 to m11, returned oldest first. The order follows the
    // numeric time: sorted as text, m10 and m11 would come before m2.
    EXPECT_EQ(many.second.front().text, "m2");
    EXPECT_EQ(many.second.back().text, "m11");

    // Pasted into the SQL, this text would turn the condition into one that is true for every row.
    // As a bound value it is merely an id that no session has.
    const OpenCodeStore::Conversation quoted = OpenCodeStore::readRecentFromOpenCodeSession(db, "s1' OR '1'='1");
    EXPECT_EQ(quoted.first, std::nullopt) << "the id is bound, never spliced";
    EXPECT_TRUE(quoted.second.empty());

    // A database that is not there gives the same empty answer as an unknown session, so a caller
    // needs no separate error path.
    const SQLiteReadOnly missing(folder.file("none.db"));
    const OpenCodeStore::Conversation none = OpenCodeStore::readRecentFromOpenCodeSession(missing, "s1");
    EXPECT_EQ(none.first, std::nullopt);
    EXPECT_TRUE(none.second.empty());
}

TEST(OpenCodeStore, readsTheModelOfTheNewestLiveSessionOfTheFolderThatTheProcessMayOwn) {
    const torvel::testing::TemporaryFolder folder("torvel-opencode-model");
    // Times in milliseconds; the process starts at 1,000,000 ms, so the cut-off is 990,000.
    const TimePoint start = saturatingTimePoint(1000);
    // Gives every case a database file of its own, so the rows of one case cannot change which
    // session is newest in another.
    const auto store = [&](const std::string& name, const std::string& rows) {
        const std::string path = folder.file(name);
        const std::string sql =
            "CREATE TABLE session (id TEXT, time_updated INTEGER, time_archived INTEGER, directory TEXT);"
            "CREATE TABLE message (id TEXT, session_id TEXT, time_updated INTEGER, data TEXT);"
            "CREATE TABLE part (id TEXT, message_id TEXT, session_id TEXT, time_created INTEGER, data TEXT);" + rows;
        EXPECT_EQ(executeSQL(path, sql), "") << name;
        return path;
    };
    // The extra text lands inside the JSON object right after the model id, so it has to start
    // with a comma, as the path case does. The message id is derived from the session id, which
    // keeps ids apart within a database.
    const auto modelRow = [](const std::string& session, const std::string& model, const std::string& extra = "") {
        return "INSERT INTO message VALUES ('m-" + session + "', '" + session + "', 1, '{\"modelID\":\"" + model + "\"" +
               extra + "}');";
    };
    // An empty processStart means the start is unknown and no cut-off applies. An empty model
    // means that no session qualifies.
    struct Case {
        const char* name;
        std::string rows;
        std::optional<TimePoint> processStart;
        std::optional<std::string> model;
    };
    // With the cut-off at 990,000, an update at 991,000 passes and one at 989,000 does not.
    // Archived sessions are skipped before the newest is chosen, so 995,000 wins over an archived
    // 999,000. The folder is matched as a whole path, against the session's directory or a
    // message's cwd, so /w/sub does not count as /w.
    const std::vector<Case> cases = {
        {"a session updated 9 s before the start is the process's",
         "INSERT INTO session VALUES ('s1', 991000, NULL, '/w');" + modelRow("s1", "nine"), start, "nine"},
        {"the newest of the folder updated 11 s before the start: no older row can be the process's",
         "INSERT INTO session VALUES ('s1', 989000, NULL, '/w');" + modelRow("s1", "eleven") +
             "INSERT INTO session VALUES ('s0', 500000, NULL, '/w');" + modelRow("s0", "older"),
         start, std::nullopt},
        {"without a start the newest session of the folder decides",
         "INSERT INTO session VALUES ('s1', 989000, NULL, '/w');" + modelRow("s1", "newest") +
             "INSERT INTO session VALUES ('s0', 500000, NULL, '/w');" + modelRow("s0", "older"),
         std::nullopt, "newest"},
        {"an archived session is never chosen",
         "INSERT INTO session VALUES ('s2', 999000, 999500, '/w');" + modelRow("s2", "archived") +
             "INSERT INTO session VALUES ('s1', 995000, NULL, '/w');" + modelRow("s1", "live"),
         start, "live"},
        {"a session whose message ran in the folder counts like one started there",
         "INSERT INTO session VALUES ('s3', 999000, NULL, '/elsewhere');" +
             modelRow("s3", "by-message", ",\"path\":{\"cwd\":\"/w\"}") +
             "INSERT INTO session VALUES ('s1', 995000, NULL, '/w');" + modelRow("s1", "by-directory"),
         start, "by-message"},
        {"another folder's sessions are not the folder's",
         "INSERT INTO session VALUES ('s4', 999000, NULL, '/w/sub');" + modelRow("s4", "other"), start,
         std::nullopt},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = store("case" + std::to_string(index++) + ".db", c.rows);
        EXPECT_EQ(OpenCodeStore::readModelFromOpenCodeStore(std::string("/w"), path, c.processStart), c.model) << c.name;
    }
    // This database would answer m for /w with the given start, so the empty results that follow
    // come from the folder argument alone.
    const std::string any = store("any.db", "INSERT INTO session VALUES ('s1', 995000, NULL, '/w');" + modelRow("s1", "m"));
    EXPECT_EQ(OpenCodeStore::readModelFromOpenCodeStore(std::nullopt, any, start), std::nullopt) << "no folder";
    EXPECT_EQ(OpenCodeStore::readModelFromOpenCodeStore(std::string("/w' OR '1'='1"), any, std::nullopt), std::nullopt)
        << "the folder is bound, never spliced";
    EXPECT_EQ(OpenCodeStore::readModelFromOpenCodeStore(std::string("/w"), folder.file("missing.db"), start),
              std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing.db"))) << "a read never creates the database";
}

// A card reads the model of its own session, which the folder's newest need not be: the same
// process may have run another session there since. A session the database holds answers though it
// names no model yet; only one it does not hold leaves the answer to the folder.
TEST(OpenCodeStore, aCardReadsItsOwnSessionsModelBeforeTheFolders) {
    const torvel::testing::TemporaryFolder folder("torvel-opencode-card");
    const std::string path = folder.file("opencode.db");
    // ses_own and ses_newer share the folder /w, so the folder's answer differs from the card's.
    // ses_fresh has no message and lies in /v, where it cannot affect the lookup for /w although
    // it is the newest of all.
    ASSERT_EQ(executeSQL(path,
                         "CREATE TABLE session (id TEXT, time_updated INTEGER, time_archived INTEGER, directory TEXT);"
                         "CREATE TABLE message (id TEXT, session_id TEXT, time_updated INTEGER, data TEXT);"
                         "CREATE TABLE part (id TEXT, message_id TEXT, session_id TEXT, time_created INTEGER, data TEXT);"
                         "INSERT INTO session VALUES ('ses_own', 100, NULL, '/w');"
                         "INSERT INTO message VALUES ('m1', 'ses_own', 100, '{\"role\":\"assistant\",\"modelID\":\"own-model\"}');"
                         "INSERT INTO session VALUES ('ses_newer', 200, NULL, '/w');"
                         "INSERT INTO message VALUES ('m2', 'ses_newer', 200, '{\"role\":\"assistant\",\"modelID\":\"newer-model\"}');"
                         "INSERT INTO session VALUES ('ses_fresh', 300, NULL, '/v');"),
              "");
    using Answer = std::optional<std::optional<std::string>>;
    struct Case {
        std::string cardId;
        // Two levels of optional keep two cases apart. An empty outer value means the session was
        // not found and the folder may answer; a set outer value with an empty inner one means it
        // was found but names no model.
        Answer model;
    };
    const std::vector<Case> cases = {
        {"opencode-ses_own", Answer("own-model")},
        {"ses_own", Answer("own-model")},                         // a card an older release found
        {"opencode-ses_fresh", Answer(std::optional<std::string>())}, // its own session names no model yet
        {"opencode-ses_unknown", std::nullopt},                   // left to the folder's newest
        {"opencode-ses_own' OR '1'='1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenCodeStore::readModelOfCardSession(c.cardId, path), c.model) << c.cardId;
    // The same database asked by folder gives the newer session's model, which shows that
    // own-model above really came from the card's session.
    EXPECT_EQ(OpenCodeStore::readModelFromOpenCodeStore(std::string("/w"), path, std::nullopt), "newer-model");
    // Comparing with nullopt tests the outer optional, so a missing database counts as not found
    // and leaves the answer to the folder.
    EXPECT_EQ(OpenCodeStore::readModelOfCardSession("opencode-ses_own", folder.file("missing.db")), std::nullopt);
    // The two functions must stay inverse to each other, or a card would look up a session id that
    // the database does not hold.
    EXPECT_EQ(OpenCodeStore::sessionIdOfCard(OpenCodeStore::cardId("ses_1")), "ses_1");
}
