#include "TorvelTests/List/SessionListTestStore.h"

#include "Support/EventLoop.h"
#include "Torvel/List/ListCardModels.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

QString shown(const SessionCardModel& card, const char* name) { return card.identityLine()->property(name).toString(); }

} // namespace

// The identity row adds what the Advanced switches ask for as soon as one flips, with no change
// to the card, and takes it away again.
TEST(SessionCardIdentityRow, followsTheDeveloperDetailsAndSessionEnvironmentSwitches) {
    SessionListTestStore list;
    const std::shared_ptr<UserDefaults> settings = SettingsStore::defaults();
    SessionSnapshot& session = list.card("w1", "web", AgentActivity::working);
    session.source = "claude";
    session.claudeStore = "/home/dev/.claude-work";
    session.gitBranch = "feature/login";
    ListCardModels models;
    models.setController(&list.controller);
    list.settle();
    SessionCardModel* card = models.model("w1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(shown(*card, "branch"), QString());
    EXPECT_EQ(shown(*card, "shortId"), QString());
    EXPECT_EQ(shown(*card, "environment"), QString());

    settings->set(true, "showDeveloperDetails");
    ASSERT_TRUE(runEventLoopUntil([&] { return shown(*card, "branch") == QStringLiteral("feature/login"); }));
    EXPECT_TRUE(shown(*card, "shortId").startsWith(QLatin1Char('#')));

    settings->set(true, "showSessionEnvironment");
    ASSERT_TRUE(runEventLoopUntil([&] { return !shown(*card, "environment").isEmpty(); }));

    settings->set(false, "showDeveloperDetails");
    settings->set(false, "showSessionEnvironment");
    ASSERT_TRUE(runEventLoopUntil([&] { return shown(*card, "environment").isEmpty(); }));
    EXPECT_EQ(shown(*card, "branch"), QString());
}

// The row is titled by the card's herdr pane name, which outranks the folder's name.
TEST(SessionCardIdentityRow, isTitledByTheHerdrPaneName) {
    SessionListTestStore list;
    list.card("w1", "web", AgentActivity::working);
    ListCardModels models;
    models.setController(&list.controller);
    list.settle();
    SessionCardModel* card = models.model("w1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(shown(*card, "title"), QStringLiteral("web"));

    list.test.store->questionBarNames().setSessionPaneNames({{"w1", "api-server"}});
    list.settle();
    EXPECT_EQ(shown(*card, "title"), QStringLiteral("api-server"));
}

// A card whose conversation can be previewed leads its row with the disclosure, which opens and
// closes that preview; a card with nothing to preview keeps its status dot.
TEST(SessionCardIdentityRow, leadsWithTheDisclosureThatOpensTheConversation) {
    SessionListTestStore list;
    SettingsStore::defaults()->set(true, "conversationWellEnabled");
    list.card("talk", "web", AgentActivity::working).recentMessages = {ChatMessage(true, "explain the build")};
    list.card("quiet", "api", AgentActivity::working);
    ListCardModels models;
    models.setController(&list.controller);
    list.settle();
    SessionCardModel* talk = models.model("talk");
    SessionCardModel* quiet = models.model("quiet");
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(shown(*talk, "leadingMark"), QStringLiteral("disclosure"));
    EXPECT_EQ(shown(*quiet, "leadingMark"), QStringLiteral("statusDot"));

    talk->toggleConversation();
    EXPECT_TRUE(talk->conversationOpen());
    quiet->toggleConversation();
    EXPECT_FALSE(quiet->conversationOpen()) << "nothing to preview opens nothing";
    EXPECT_TRUE(talk->conversationOpen());
    talk->toggleConversation();
    EXPECT_FALSE(talk->conversationOpen());
}

// While it asks, the row names the card's workspace, and the session under it.
TEST(SessionCardIdentityRow, anAskingRowNamesItsWorkspace) {
    SessionListTestStore list;
    list.card("ask", "web").userDisplayName = "Deploy";
    ListCardModels models;
    models.setController(&list.controller);
    list.setStatuses({{"ask", AgentActivity::needsInput}}, list.test.now);
    SessionCardModel* card = models.model("ask");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->identityLine()->property("askRow").toBool());
    EXPECT_EQ(shown(*card, "caption"), QStringLiteral("WEB"));
    EXPECT_EQ(shown(*card, "sessionName"), QStringLiteral("Deploy"));
}
