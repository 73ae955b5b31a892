#include "TorvelCore/Discovery/ClineDiscovery.h"

#include "TorvelCoreTests/Discovery/DiscoveryFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::DiscoveryFixture;

namespace {

struct ClineFixture : DiscoveryFixture {
    DiscoveryHost clineHost() const {
        DiscoveryHost cline = host();
        cline.configHome = home.path() + "/config";
        return cline;
    }
    // A file under Cline's storage folder, relative to home.
    static std::string stored(std::string_view rest) {
        std::string path = "config/Code/User/globalStorage/saoudrizwan.claude-dev/";
        path.append(rest);
        return path;
    }
    void task(const std::string& id, double touchedAgo) const {
        write(stored("tasks/" + id + "/api_conversation_history.json"),
              R"([{"role":"user","content":[{"type":"text","text":"go"}]},{"role":"assistant","content":"went"}])",
              touchedAgo);
    }
};

} // namespace

TEST(ClineDiscovery, reportsTheLatestTaskWhileItWasActiveInTheLastTenMinutes) {
    struct Case {
        double touchedAgo;
        bool found;
    };
    for (const Case c : {Case{540, true}, Case{660, false}}) {
        ClineFixture fixture;
        // Equal times: the task listed first wins.
        fixture.home.write(ClineFixture::stored("state/taskHistory.json"),
                           R"([{"id":"old","ts":5},{"id":"first","ts":9,"modelId":"m1","cwdOnTaskInitialization":"/w"},)"
                           R"({"id":"second","ts":9}])");
        fixture.task("first", c.touchedAgo);
        fixture.task("second", 1);
        const std::vector<DiscoveredSession> found = ClineDiscovery::findActiveClineSessions(fixture.clineHost());
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.touchedAgo;
        if (!c.found) continue;
        EXPECT_EQ(found[0].sessionId, "first");
        EXPECT_EQ(found[0].cwd, "/w");
        EXPECT_EQ(found[0].model, "m1");
        EXPECT_EQ(found[0].pid, std::nullopt);
        EXPECT_EQ(found[0].source, "cline");
        ASSERT_EQ(found[0].recentMessages.size(), 2u);
        EXPECT_EQ(found[0].recentMessages[1].text, "went");
    }
}

TEST(ClineDiscovery, keepsTheLastTenMessagesInConversationOrder) {
    ClineFixture fixture;
    std::string history = "[";
    for (int i = 1; i <= 30; ++i) {
        if (i > 1) history += ",";
        history += R"({"role":")";
        history += i % 2 ? "user" : "assistant";
        history += R"(","content":"m)";
        history += std::to_string(i);
        history += R"("})";
        if (i == 15) history += R"(,{"role":"user","content":[]},{"role":"system","content":"s"})";
    }
    history += "]";
    const auto [model, messages] =
        ClineDiscovery::readRecentFromClineHistory(fixture.home.write("h.json", history), std::string("m"));
    EXPECT_EQ(model, "m");
    ASSERT_EQ(messages.size(), 10u);
    EXPECT_EQ(messages.front().text, "m21");
    EXPECT_EQ(messages.back().text, "m30");
    EXPECT_FALSE(messages.back().isUser);
}
