#include "TorvelCore/OpenCode/OpenCodeStore.h"

#include "Support/SQLiteFixture.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::executeSQL;

namespace {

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
    for (int index = 0; index < 12; ++index) {
        const std::string id = "x" + std::to_string(index);
        sql += "INSERT INTO message VALUES ('" + id + "', 'many', " + std::to_string(index) + ", '{\"role\":\"user\",\"modelID\":\"\"}');";
        sql += "INSERT INTO part VALUES ('q" + std::to_string(index) + "', '" + id + "', 'many', " + std::to_string(index) +
               ", '{\"type\":\"text\",\"text\":\"m" + std::to_string(index) + "\"}');";
    }
    EXPECT_EQ(executeSQL(path, sql), "");
    return path;
}

} // namespace

TEST(OpenCodeStore, readsTheModelAndEachMessagesLatestTextPart) {
    const torvel::testing::TemporaryFolder folder("torvel-opencode");
    const SQLiteReadOnly db(openCodeStore(folder));
    ASSERT_TRUE(db);

    const OpenCodeStore::Conversation s1 = OpenCodeStore::readRecentFromOpenCodeSession(db, "s1");
    EXPECT_EQ(s1.first, "claude-x");
    ASSERT_EQ(s1.second.size(), 2u);
    EXPECT_TRUE(s1.second[0].isUser);
    EXPECT_EQ(s1.second[0].text, "fix the bug");
    EXPECT_FALSE(s1.second[1].isUser);
    EXPECT_EQ(s1.second[1].text, "done: fixed") << "the latest text part speaks for its message";

    const OpenCodeStore::Conversation many = OpenCodeStore::readRecentFromOpenCodeSession(db, "many");
    EXPECT_EQ(many.first, "") << "an empty model id still counts";
    ASSERT_EQ(many.second.size(), 10u);
    EXPECT_EQ(many.second.front().text, "m2");
    EXPECT_EQ(many.second.back().text, "m11");

    const OpenCodeStore::Conversation quoted = OpenCodeStore::readRecentFromOpenCodeSession(db, "s1' OR '1'='1");
    EXPECT_EQ(quoted.first, std::nullopt) << "the id is bound, never spliced";
    EXPECT_TRUE(quoted.second.empty());

    const SQLiteReadOnly missing(folder.file("none.db"));
    const OpenCodeStore::Conversation none = OpenCodeStore::readRecentFromOpenCodeSession(missing, "s1");
    EXPECT_EQ(none.first, std::nullopt);
    EXPECT_TRUE(none.second.empty());
}
