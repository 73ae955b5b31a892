// The app-server client against the real codex program, offline, when the test agents are
// installed; otherwise the test says why it skipped.

#include "TorvelCore/CodexRPC/CodexAppServerClient.h"

#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCoreTests/CodexRPC/CodexTestAgent.h"

#include "Support/WaitFor.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::CodexTestAgent;

namespace {

// Larger than the 30 allowed to each request, so a silent program shows up as the client's own
// time-out and not as a wait that ran out.
constexpr double patience = 60;

std::string lowercased(std::string text) {
    // The cast matters: std::tolower is undefined for a negative value, which a plain char may
    // hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// One app-server for the whole group, as each start costs the program's own start-up.
TEST(CodexAppServerClientRealPeer, speaksWithTheRealAppServerOverItsStandardStreams) {
    if (const auto reason = CodexTestAgent::missingReason()) GTEST_SKIP() << *reason;
    CodexTestAgent agent;
    ManualExecutor callbacks;
    const auto client = CodexAppServerClient::make(CodexTestAgent::program(), {"app-server", "--listen", "stdio://"},
                                                   callbacks, agent.environment(), agent.home.path());
    std::vector<CodexJSONRPCMessage> notifications;
    client->onMessage = [&](const CodexJSONRPCMessage& message) { notifications.push_back(message); };
    ASSERT_EQ(client->start(), std::nullopt);
    // The client's callbacks run only when the executor is drained, so each look at the condition
    // drains first. Waiting on the condition alone would never see a result.
    const auto settle = [&](const std::function<bool()>& condition) {
        return testing::waitFor(
            [&] {
                callbacks.drain();
                return condition();
            },
            patience);
    };

    std::optional<CodexRequestResult> introduced;
    client->initializeHandshake("Torvel", "1.0", 30, [&](CodexRequestResult result) { introduced = std::move(result); });
    ASSERT_TRUE(settle([&] { return introduced.has_value(); }));
    // get_if gives null when the outcome is an error, and the assertion then stops the test before
    // the pointer is used.
    const auto* answer = std::get_if<AnyCodableLike>(&*introduced);
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(answer->member("codexHome"), nullptr);
    EXPECT_EQ(answer->member("codexHome")->asString(), agent.codexHome());

    std::optional<CodexRequestResult> listed;
    client->sendRequest("thread/list", AnyCodableLike::Object{{"limit", 10}}, 30,
                        [&](CodexRequestResult result) { listed = std::move(result); });
    ASSERT_TRUE(settle([&] { return listed.has_value(); }));
    const auto* list = std::get_if<AnyCodableLike>(&*listed);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->member("data"), nullptr);
    // Only the shape is checked: `data` must be an array, whatever it holds.
    EXPECT_NE(list->member("data")->asArray(), nullptr);

    // A random id names no loaded thread. It is sent in lower case because the refusal, which
    // quotes it, is compared letter for letter below.
    const std::string unknown = lowercased(UUID::random().uuidString());
    std::optional<CodexRequestResult> read;
    client->sendRequest("thread/read", AnyCodableLike::Object{{"threadId", unknown}}, 30,
                        [&](CodexRequestResult result) { read = std::move(result); });
    ASSERT_TRUE(settle([&] { return read.has_value(); }));
    // A refusal by the peer arrives as the error alternative of the result, with the peer's own
    // code and text kept in RequestFailed.
    const auto* refused = std::get_if<CodexAppServerError>(&*read);
    ASSERT_NE(refused, nullptr);
    ASSERT_NE(refused->as<CodexAppServerError::RequestFailed>(), nullptr);
    EXPECT_EQ(refused->as<CodexAppServerError::RequestFailed>()->code, -32600);
    EXPECT_EQ(refused->as<CodexAppServerError::RequestFailed>()->message, "thread not loaded: " + unknown);

    // Shows that there are processes to end; otherwise the final check for none would hold without
    // proving anything.
    EXPECT_FALSE(agent.processes().empty());
    client->stopAndReap(5);
    EXPECT_FALSE(client->isRunning());
    // The wrapper's own child went with its group.
    EXPECT_TRUE(testing::waitFor([&] { return agent.processes().empty(); }, 10));
}

} // namespace torvel
