#include "TorvelCore/CodexTrust/CodexHookTrustGrant.h"

#include "Support/FakeTrustRPC.h"
#include "Support/TemporaryHome.h"
#include "TorvelCore/CodexRPC/CodexControlJSONCodec.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/Support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {

namespace {

namespace Detector = CodexHookTrustDetector;
using Failure = CodexHookTrustFailure;
using Outcome = CodexHookTrustGrantOutcome;

struct HookTrustListing : ::testing::Test {
    testing::TemporaryHome home;
    std::string codexHome = home.path() + "/.codex";
    // The app's handlers at PreToolUse 0/0 and Stop 1/0, as the files show them.
    CodexHookTrustDetection detection = Detector::detect(codexHome, hooksJSON(), std::nullopt, false);

    static std::string hooksJSON() {
        const std::string ours = R"([{"command":")" + Detector::expectedCommand() + R"("}])";
        return R"({"hooks":{"PreToolUse":[{"hooks":)" + ours + R"(}],"Stop":[{"hooks":[]},{"hooks":)" + ours + "}]}}";
    }

    JSON hook(const std::string& suffix, const std::string& status, JSON changes = JSON::object()) const {
        JSON made = {{"key", codexHome + "/hooks.json:" + suffix},
                     {"eventName", suffix.starts_with("stop") ? "stop" : "preToolUse"},
                     {"handlerType", "command"},
                     {"command", Detector::expectedCommand()},
                     {"source", "user"},
                     {"sourcePath", codexHome + "/hooks.json"},
                     {"enabled", true},
                     {"isManaged", false},
                     {"currentHash", "sha256:" + suffix},
                     {"trustStatus", status}};
        for (const auto& [name, value] : changes.items()) {
            if (value.is_null()) made.erase(name);
            else made[name] = value;
        }
        return made;
    }
    static AnyCodableLike reply(const std::vector<JSON>& hooks) {
        JSON group = JSON::object();
        group["cwd"] = "/";
        group["hooks"] = JSON::array();
        for (const JSON& hook : hooks) group["hooks"].push_back(hook);
        JSON result = JSON::object();
        result["data"] = JSON::array({group});
        return AnyCodableLike::from(result);
    }
};

} // namespace

TEST_F(HookTrustListing, readsTheListingKeepingOneHookPerKey) {
    ASSERT_EQ(detection.state, CodexHookTrustState::needsTrust(2));
    const JSON foreign = hook("pre_tool_use:0:0", "trusted", {{"source", "project"}});
    const std::vector<CodexListedHook> listed = Detector::listedHooks(reply({
        foreign,
        hook("pre_tool_use:0:0", "untrusted"),
        hook("stop:1:0", "untrusted", {{"key", ""}}),
        hook("stop:1:0", "untrusted", {{"currentHash", nullptr}}),
        hook("stop:1:0", "untrusted", {{"enabled", nullptr}, {"source", nullptr}}),
        "not a hook",
    }));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].source, "user") << "the user's hook takes the place of another";
    EXPECT_TRUE(listed[1].enabled);
    EXPECT_EQ(listed[1].source, "");
    EXPECT_TRUE(Detector::listedHooks(AnyCodableLike::from(JSON{{"data", "x"}})).empty());
    EXPECT_TRUE(Detector::listedHooks(AnyCodableLike::from(JSON::object())).empty());
}

TEST_F(HookTrustListing, picksOnlyTheAppsHandlersAtTheirPositions) {
    const std::string linked = home.path() + "/linked";
    std::filesystem::create_directories(codexHome);
    std::filesystem::create_directory_symlink(codexHome, linked);
    const std::vector<CodexListedHook> listed = Detector::listedHooks(reply({
        hook("pre_tool_use:0:0", "untrusted"),
        hook("stop:1:0", "untrusted", {{"key", linked + "/hooks.json:stop:1:0"}, {"sourcePath", linked + "/hooks.json"}}),
        hook("stop:0:0", "untrusted"),
        hook("pre_tool_use:0:1", "untrusted", {{"command", "other"}}),
        hook("pre_tool_use:1:0", "untrusted", {{"isManaged", true}}),
        hook("post_tool_use:0:0", "untrusted", {{"eventName", "postToolUse"}}),
    }));
    const std::vector<CodexListedHook> ours = Detector::ourListedHooks(listed, detection);
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[1].key, linked + "/hooks.json:stop:1:0") << "the path may differ by a link";
}

TEST_F(HookTrustListing, refinesTheFilesWordWithCodexsOwn) {
    const auto refined = [&](const std::vector<JSON>& hooks, const CodexHookTrustDetection& from) {
        return Detector::refine(from, Detector::listedHooks(reply(hooks)));
    };
    const CodexHookTrustDetection both = refined({hook("pre_tool_use:0:0", "modified"), hook("stop:1:0", "untrusted")}, detection);
    EXPECT_EQ(both.state, CodexHookTrustState::needsTrust(2));
    EXPECT_EQ(both.pendingKeys, (std::vector<std::string>{codexHome + "/hooks.json:stop:1:0", codexHome + "/hooks.json:pre_tool_use:0:0"}));
    EXPECT_TRUE(both.verifiedByCodex);
    EXPECT_EQ(both.positions, detection.positions);
    EXPECT_EQ(refined({hook("pre_tool_use:0:0", "modified"), hook("stop:1:0", "trusted")}, detection).state, CodexHookTrustState::changed(1));
    EXPECT_EQ(refined({hook("pre_tool_use:0:0", "trusted"), hook("stop:1:0", "whatever")}, detection).state, CodexHookTrustState::trusted());
    EXPECT_EQ(refined({hook("pre_tool_use:0:0", "untrusted", {{"enabled", false}})}, detection).state,
              CodexHookTrustState::turnedOffInCodex());
    EXPECT_EQ(refined({}, detection), detection) << "nothing of ours listed";

    CodexHookTrustDetection off = detection;
    off.state = CodexHookTrustState::featureOff();
    off.pendingKeys.clear();
    EXPECT_EQ(refined({hook("pre_tool_use:0:0", "trusted"), hook("stop:1:0", "trusted")}, off), off);
}

TEST_F(HookTrustListing, grantsThroughTheAppServerAndConfirms) {
    ManualExecutor main;
    const auto client = std::make_shared<testing::FakeTrustRPC>();
    std::optional<Outcome> outcome;
    CodexHookTrustGrant::run(client, detection, main, [&](Outcome result) { outcome = result; });
    ASSERT_EQ(client->requests.size(), 1u);
    EXPECT_EQ(client->requests[0].method, "hooks/list");
    EXPECT_EQ(client->requests[0].timeout, 15);
    EXPECT_EQ(client->requests[0].params, AnyCodableLike::from(JSON{{"cwds", JSON::array({home.path()})}}));
    client->answer(reply({hook("pre_tool_use:0:0", "untrusted"), hook("stop:1:0", "modified"),
                          hook("pre_tool_use:0:0", "untrusted", {{"key", codexHome + "/hooks.json:pre_tool_use:0:0"}})}));
    main.drain();
    ASSERT_EQ(client->requests.size(), 2u);
    EXPECT_EQ(client->requests[1].method, "config/batchWrite");
    const JSON expected = JSON::parse(R"({"edits":[{"keyPath":"hooks.state","mergeStrategy":"upsert","value":{)"
                                      "\"" + codexHome + R"(/hooks.json:pre_tool_use:0:0":{"trusted_hash":"sha256:pre_tool_use:0:0"},)"
                                      "\"" + codexHome + R"(/hooks.json:stop:1:0":{"trusted_hash":"sha256:stop:1:0"}}}],)"
                                      R"("expectedVersion":null,"filePath":null,"reloadUserConfig":true})");
    EXPECT_EQ(client->requests[1].params, AnyCodableLike::from(expected));
    client->answer(AnyCodableLike(AnyCodableLike::Object{}));
    main.drain();
    ASSERT_EQ(client->requests.size(), 3u);
    EXPECT_EQ(client->requests[2].params, client->requests[0].params);
    EXPECT_FALSE(outcome);
    client->answer(reply({hook("pre_tool_use:0:0", "trusted"), hook("stop:1:0", "trusted")}));
    main.drain();
    EXPECT_EQ(outcome, Outcome::granted({codexHome + "/hooks.json:pre_tool_use:0:0", codexHome + "/hooks.json:stop:1:0"}));
}

TEST_F(HookTrustListing, endsEachFailedStepWithItsOwnFailure) {
    const AnyCodableLike untrusted = reply({hook("pre_tool_use:0:0", "untrusted")});
    const CodexRequestResult refused = CodexAppServerError::requestFailed(-32600, "no");
    const CodexRequestResult timedOut = CodexAppServerError::requestTimedOut();
    const AnyCodableLike written = AnyCodableLike(AnyCodableLike::Object{});
    struct Case {
        const char* name;
        std::vector<CodexRequestResult> answers;
        Outcome outcome;
    };
    const std::vector<Case> cases{
        {"the first listing refused", {refused}, Outcome::failed(Failure::refused("hooks/list", -32600, "no"))},
        {"the first listing timed out", {timedOut}, Outcome::failed(Failure::of(Failure::Kind::listFailed))},
        {"nothing of ours", {reply({})}, Outcome::failed(Failure::of(Failure::Kind::noneOfOurs))},
        {"no hash to grant", {reply({hook("pre_tool_use:0:0", "untrusted", {{"currentHash", ""}})})},
         Outcome::failed(Failure::of(Failure::Kind::noneOfOurs))},
        {"a disabled one waits, the rest trusted",
         {reply({hook("pre_tool_use:0:0", "untrusted", {{"enabled", false}}), hook("stop:1:0", "trusted")})},
         Outcome::alreadyTrusted()},
        {"the write refused", {untrusted, refused}, Outcome::failed(Failure::refused("config/batchWrite", -32600, "no"))},
        {"the write timed out", {untrusted, timedOut}, Outcome::failed(Failure::of(Failure::Kind::writeFailed))},
        {"the second listing failed", {untrusted, written, timedOut}, Outcome::failed(Failure::of(Failure::Kind::notConfirmed))},
        {"still modified after the write", {untrusted, written, reply({hook("pre_tool_use:0:0", "modified")})},
         Outcome::failed(Failure::of(Failure::Kind::notConfirmed))},
    };
    for (const Case& c : cases) {
        ManualExecutor main;
        const auto client = std::make_shared<testing::FakeTrustRPC>();
        std::optional<Outcome> outcome;
        CodexHookTrustGrant::run(client, detection, main, [&](Outcome result) { outcome = result; });
        for (const CodexRequestResult& answer : c.answers) {
            client->answer(answer);
            main.drain();
        }
        EXPECT_EQ(client->unanswered(), 0u) << c.name;
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
    ManualExecutor main;
    std::optional<Outcome> none;
    CodexHookTrustGrant::run(nullptr, detection, main, [&](Outcome result) { none = result; });
    main.drain();
    EXPECT_EQ(none, Outcome::failed(Failure::of(Failure::Kind::noClient)));
}

} // namespace torvel
