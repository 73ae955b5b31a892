// The real OpenClaw (scripts/install-test-agents) in a home where the built app installed its
// plugin at launch, running `agent --local` turns against a stand-in of its model's API: the
// plugin speaks to the app through the real socket and the card is read from the app's own files.
// Skipped, saying why, where OpenClaw is not installed.
#include "Support/AppHome.h"
#include "Support/FileText.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/ProgramRun.h"
#include "Support/TestAgents.h"
#include "Support/WaitFor.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#if defined(TORVEL_APP_BINARY)

namespace torvel {
namespace {

using testing::ModelAPIStandIn;
using testing::waitFor;

constexpr const char* modelId = "standin-model-1";
// `agent --local --agent main` runs in the main agent's main session.
constexpr const char* cardId = "openclaw-agent:main:main";

class OpenclawRealPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto reason = testing::TestAgents::missingReason("openclaw")) GTEST_SKIP() << *reason;
        ASSERT_FALSE(home.path().empty());
        home.markFirstRunSeen();
    }

    // OpenClaw set up as a user would, with the stand-in as its one provider, then the app
    // started, which adds its plugin to those settings.
    void launch(const ModelAPIStandIn& model) {
        ASSERT_TRUE(model.listening());
        std::filesystem::create_directories(home.home() + "/.openclaw");
        std::ofstream(home.home() + "/.openclaw/openclaw.json")
            << JSON{{"models",
                     {{"providers",
                       {{"standin",
                         {{"api", "openai-completions"},
                          {"baseUrl", model.baseURL() + "/v1"},
                          {"apiKey", "offline"},
                          {"models", JSON::array({{{"id", modelId}, {"name", "Stand-in"}}})}}}}}}},
                    {"agents", {{"defaults", {{"model", {{"primary", std::string("standin/") + modelId}}}}}}}}
                   .dump(2);
        app.emplace(std::vector<std::string>{TORVEL_APP_BINARY}, home.environment({{"QT_QPA_PLATFORM", "offscreen"}}),
                    home.logPath());
        ASSERT_TRUE(app->started());
        const bool registered = waitFor(
            [&] {
                const std::optional<JSON> settings = JSONReading::parse(testing::fileText(home.home() + "/.openclaw/openclaw.json"));
                return settings && settings->value(JSON::json_pointer("/plugins/entries/torvel/hooks/allowConversationAccess"), false) &&
                       std::filesystem::exists(home.home() + "/.openclaw/torvel-plugin/index.ts");
            },
            60);
        ASSERT_TRUE(registered) << testing::fileText(home.home() + "/.openclaw/openclaw.json") << home.log();
    }

    CommandRequest turn(const std::string& prompt) const {
        CommandRequest request;
        request.executable = testing::TestAgents::program("openclaw");
        request.arguments = {"agent", "--local", "--agent", "main", "-m", prompt};
        const std::string user = home.home();
        request.environment = std::map<std::string, std::string>{
            {"HOME", user},
            {"XDG_CONFIG_HOME", user + "/.config"},
            {"XDG_DATA_HOME", user + "/.local/share"},
            {"XDG_STATE_HOME", user + "/.local/state"},
            {"XDG_CACHE_HOME", user + "/.cache"},
            {"TORVEL_SOCKET_PATH", home.socketPath()},
            {"PATH", "/usr/bin:/bin"},
            {"TERM", "dumb"},
            {"NO_COLOR", "1"},
            {"LANG", "C.UTF-8"}};
        request.workingDirectory = user;
        request.timeLimit = 240;
        return request;
    }

    // The card as the app last saved it, or none.
    std::optional<JSON> savedCard() const {
        const std::optional<JSON> saved = JSONReading::parse(testing::fileText(home.home() + "/.torvel/sessions.json"));
        if (!saved || !saved->is_array()) return std::nullopt;
        for (const JSON& card : *saved) {
            if (card.is_object() && card.value("sessionId", "") == cardId) return card;
        }
        return std::nullopt;
    }

    // Where the app's last census put the card: "needsYou", "working", ...; none when absent.
    std::optional<std::string> bucket() const {
        const std::optional<JSON> census = JSONReading::parse(testing::fileText(home.home() + "/.torvel/visibility.json"));
        if (!census || !census->contains("cards") || !(*census)["cards"].is_array()) return std::nullopt;
        for (const JSON& card : (*census)["cards"]) {
            if (card.is_object() && card.value("key", "") == cardId) return card.value("bucket", "");
        }
        return std::nullopt;
    }

    static std::string said(const CommandResult& result) { return result.standardOutput + result.standardError; }

    testing::AppHome home{"torvel-openclaw-peer"};
    std::optional<testing::ProgramRun> app;
};

TEST_F(OpenclawRealPeer, aPlainTurnIsACardWithItsPromptReplyModelAndEnd) {
    const ModelAPIStandIn model("The answer is forty-two.");
    ASSERT_NO_FATAL_FAILURE(launch(model));

    const CommandResult result = CommandRunner().run(turn("What is the answer?"));
    ASSERT_TRUE(result.succeeded()) << said(result);
    ASSERT_GE(model.repliesServed(), 1) << said(result);

    std::optional<JSON> card;
    // The agent has quit by now, so the card leaves a few seconds after its last save.
    const bool landed = waitFor(
        [&] {
            card = savedCard();
            return card && card->value("turnEndSeen", false);
        },
        30);
    ASSERT_TRUE(landed) << testing::fileText(home.home() + "/.torvel/sessions.json") << said(result) << home.log();
    EXPECT_EQ(card->value("source", ""), "openclaw");
    EXPECT_EQ(card->value("lastUserPrompt", ""), "What is the answer?");
    EXPECT_EQ(card->value("lastAssistantMessage", ""), "The answer is forty-two.");
    EXPECT_EQ(card->value("model", ""), modelId);
}

// The shell command waits for the panel with the card needing the user, carrying the turn's
// prompt and model; the app's answer (here its quit, which denies what it holds) is the one
// OpenClaw acts on.
TEST_F(OpenclawRealPeer, aHeldShellCommandNeedsYouWithItsPromptAndModelAndTheAppsAnswerHolds) {
    const std::string marker = home.path() + "/command-ran";
    const ModelAPIStandIn model("Done.", ModelAPIStandIn::ToolCall{"exec", {{"command", "touch '" + marker + "'"}}});
    ASSERT_NO_FATAL_FAILURE(launch(model));

    std::future<CommandResult> running =
        std::async(std::launch::async, [request = turn("Make the marker file.")] { return CommandRunner().run(request); });
    // However the test ends, the app, which may hold the command, goes before the wait for OpenClaw.
    struct AppGoesFirst {
        std::optional<testing::ProgramRun>& app;
        ~AppGoesFirst() { app.reset(); }
    } appGoesFirst{app};
    std::optional<JSON> card;
    const bool held = waitFor(
        [&] {
            card = savedCard();
            return bucket() == "needsYou" && card && card->contains("model");
        },
        120);
    ASSERT_TRUE(held) << testing::fileText(home.home() + "/.torvel/visibility.json")
                      << testing::fileText(home.home() + "/.torvel/sessions.json") << home.log();
    EXPECT_EQ(card->value("lastUserPrompt", ""), "Make the marker file.");
    EXPECT_EQ(card->value("model", ""), modelId);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the command waits";

    app->signal(SIGTERM);
    ASSERT_TRUE(app->ends(30)) << home.log();
    const CommandResult result = running.get();
    EXPECT_TRUE(result.succeeded()) << said(result);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the denied command never ran";
    const std::vector<nlohmann::json> requests = model.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const nlohmann::json& body) { return body.dump().find("Denied in Skerrow") != std::string::npos; }))
        << "OpenClaw tells its model the app's answer";
}

} // namespace
} // namespace torvel

#endif
