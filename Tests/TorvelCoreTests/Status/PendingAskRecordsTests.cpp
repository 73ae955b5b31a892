/*
 * Checks how a pending permission or question gets its one reply. A ReplySlot shares its state
 * among copies: the first send delivers, later ones are refused, and a fallback body goes out when
 * the last copy is dropped unanswered. PermissionRequest carries such a slot as its continuation,
 * while QuestionRequest carries a resolution that picks one of three channels: hook slot, app
 * server callback or CLI. Connection records the bodies that reach the hook side, and CapturedLog
 * collects the log lines written on the way.
 */
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/QuestionRequest.h"
#include "TorvelCore/Status/QuestionResolution.h"
#include "TorvelCore/Status/Driver/ReplySlot.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Stands in for the hook server's held connection: every body written to it.
struct Connection {
    std::shared_ptr<std::vector<std::string>> written = std::make_shared<std::vector<std::string>>();

    // The lambda holds its own reference to the written list, so a slot stays usable after its
    // Connection is gone. Tests rely on this when they call Connection().slot() on a temporary.
    ReplySlot slot(std::string bodyIfDropped = StatusReplies::deny()) const {
        return ReplySlot([written = written](std::string body) { written->push_back(std::move(body)); },
                         std::move(bodyIfDropped));
    }
};

// Swaps the recording sink in for its lifetime and puts the previous one back. Declare it before
// any slot that may be dropped unanswered: locals die in reverse order, so the drop is then logged
// while this sink is still installed.
class CapturedLog {
public:
    CapturedLog() : previous(Log::installSink(sink)) {}
    ~CapturedLog() { Log::installSink(previous); }
    std::vector<LogLine> lines() const { return sink->lines(); }

private:
    // Must stay declared before previous, whose initializer passes it to installSink; members are
    // initialized in declaration order.
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    std::shared_ptr<LogSink> previous;
};

// Overwrites any hook_event_name in the payload. value() throws if make rejects the result, so a
// bad payload fails the test right here.
HookEvent event(JSON payload) {
    payload["hook_event_name"] = "PermissionRequest";
    return HookEvent::make(payload.dump()).value();
}

QuestionPayload payload(std::string text) {
    return QuestionPayload(std::move(text), std::nullopt, std::nullopt, std::nullopt, false);
}

// The id conn:7 is what the CLI abandon callback is expected to receive further down.
QuestionRequest question(QuestionResolution resolution, bool isFromPermission = false) {
    return QuestionRequest{event({{"session_id", "s1"}}), payload("Continue?"), std::move(resolution), "conn:7",
                           isFromPermission, std::nullopt};
}

} // namespace

TEST(ReplySlot, firstBodyWinsAcrossEveryCopy) {
    CapturedLog log;
    const Connection connection;
    const ReplySlot original = connection.slot();
    const ReplySlot copy = original;

    EXPECT_FALSE(original.isResolved());
    EXPECT_EQ(copy.send(StatusReplies::allow()), ReplySlot::SendResult::delivered);
    EXPECT_TRUE(original.isResolved());
    EXPECT_EQ(original.send(StatusReplies::deny()), ReplySlot::SendResult::alreadyReplied);
    EXPECT_EQ(copy.send("{}"), ReplySlot::SendResult::alreadyReplied);

    EXPECT_EQ(*connection.written, std::vector<std::string>{StatusReplies::allow()});
    // Three sends give two lines: each refused send logs one, the delivered one none. The assert
    // also guards the index below.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].category, "HookServer");
}

// The slot has to count as resolved before it calls the delivery function. If it were marked only
// afterwards, the inner send would deliver again and recurse without end.
TEST(ReplySlot, deliveryThatSendsAgainCannotReplyTwice) {
    std::vector<std::string> written;
    // An optional lets the lambda capture the slot by reference before it is constructed.
    std::optional<ReplySlot> slot;
    std::optional<ReplySlot::SendResult> reentered;
    slot.emplace(
        [&](std::string body) {
            written.push_back(body);
            reentered = slot->send("second");
        },
        "{}");
    EXPECT_EQ(slot->send("first"), ReplySlot::SendResult::delivered);
    EXPECT_EQ(reentered, ReplySlot::SendResult::alreadyReplied);
    EXPECT_EQ(written, std::vector<std::string>{"first"});
}

// Only the end of the last copy sends the fallback. Resetting the original writes nothing; leaving
// the scope destroys the copy and writes the deny body once, with one log line.
TEST(ReplySlot, slotDroppedUnansweredStillEndsItsAsk) {
    CapturedLog log;
    const Connection connection;
    {
        std::optional<ReplySlot> original(connection.slot(StatusReplies::deny()));
        const ReplySlot copy = *original;
        original.reset();
        EXPECT_TRUE(connection.written->empty()) << "a copy still holds the ask";
    }
    EXPECT_EQ(*connection.written, std::vector<std::string>{StatusReplies::deny()});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].category, "PermissionDeny");
    EXPECT_NE(log.lines()[0].message.find("reason="), std::string::npos);

    // The counterpart: a slot answered before it is destroyed adds no fallback, so allow remains
    // the only body.
    const Connection answered;
    { answered.slot().send(StatusReplies::allow()); }
    EXPECT_EQ(*answered.written, std::vector<std::string>{StatusReplies::allow()});
}

TEST(PermissionRequest, answersTheDriverFromItsEventAndSharesItsSlot) {
    const CapturedLog log;  // the second ask is dropped unanswered
    const Connection connection;
    std::vector<PermissionRequest> queue;
    queue.push_back(PermissionRequest{event({{"tool_use_id", "toolu_1"}}), connection.slot(), "conn:3", true, false, std::nullopt});
    queue.push_back(PermissionRequest{event({{"tool_name", "Bash"}}), Connection().slot(), "conn:4", true, false, std::nullopt});
    EXPECT_EQ(queue[0].toolUseId(), "toolu_1");
    EXPECT_EQ(queue[1].toolUseId(), std::nullopt);

    // Copying a request copies its flags but shares its slot. The edits to queue[0] do not show in
    // before, yet a reply sent through before also resolves queue[0].
    const PermissionRequest before = queue[0];
    queue[0].allowsPersistentApproval = false;
    queue[0].persistenceFailed = true;
    EXPECT_TRUE(before.allowsPersistentApproval);
    EXPECT_FALSE(before.persistenceFailed);

    EXPECT_EQ(before.continuation.send(StatusReplies::allow()), ReplySlot::SendResult::delivered);
    EXPECT_TRUE(queue[0].continuation.isResolved());
    EXPECT_EQ(queue[0].continuation.send(StatusReplies::deny()), ReplySlot::SendResult::alreadyReplied);
    EXPECT_EQ(*connection.written, std::vector<std::string>{StatusReplies::allow()});
    EXPECT_FALSE(queue[1].continuation.isResolved());
}

// The flags exclude each other, and a hook resolution is the one for which both are false.
TEST(QuestionRequest, channelFlagsFollowTheResolution) {
    const CapturedLog log;  // the hook case is dropped unanswered
    struct Case { const char* name; QuestionResolution resolution; bool appServer; bool cli; };
    const Case cases[] = {
        {"hook", QuestionResolution::hook(Connection().slot()), false, false},
        {"app server", QuestionResolution::codexAppServer([](std::optional<QuestionResolution::Answers>) {}), true, false},
        {"cli", QuestionResolution::codexCLI(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionRequest request = question(c.resolution);
        EXPECT_EQ(request.isCodexAppServer(), c.appServer);
        EXPECT_EQ(request.isCodexCLI(), c.cli);
        EXPECT_EQ(request.resolution.isHook(), !c.appServer && !c.cli);
    }
}

// For a hook question, isFromPermission picks the body: deny if true, noDecision if false. An app
// server question gets its callback with nullopt, and a CLI question hands its id to the function
// passed in.
TEST(QuestionRequest, abandonEndsTheQuestionThroughItsOwnChannel) {
    std::vector<std::string> cliAbandoned;
    const auto abandonOnCLI = [&](const std::string& promptId) { cliAbandoned.push_back(promptId); };

    struct Case { const char* name; bool isFromPermission; std::string body; };
    for (const Case& c : {Case{"AskUserQuestion", true, StatusReplies::deny()},
                          Case{"Notification question", false, StatusReplies::noDecision()}}) {
        SCOPED_TRACE(c.name);
        const Connection connection;
        // "unused" is the fallback body. It would turn up in the list if abandon only let go of
        // the slot instead of sending a reply.
        const QuestionRequest request = question(QuestionResolution::hook(connection.slot("unused")), c.isFromPermission);
        request.abandon(abandonOnCLI);
        // A second abandon must not write a second body.
        request.abandon(abandonOnCLI);
        EXPECT_EQ(*connection.written, std::vector<std::string>{c.body});
    }

    std::vector<std::optional<QuestionResolution::Answers>> appServerCalls;
    question(QuestionResolution::codexAppServer([&](std::optional<QuestionResolution::Answers> answers) {
        appServerCalls.push_back(std::move(answers));
    })).abandon(abandonOnCLI);
    // The temporary request is destroyed by now, so a count of one also shows that its end does
    // not call back again.
    ASSERT_EQ(appServerCalls.size(), 1u);
    EXPECT_EQ(appServerCalls[0], std::nullopt);

    question(QuestionResolution::codexCLI()).abandon(abandonOnCLI);
    // One entry after all the abandons above shows that the hook and app server questions never
    // used the CLI function.
    EXPECT_EQ(cliAbandoned, std::vector<std::string>{"conn:7"});
}

// Calling the method of another channel does nothing: the hook slot stays open after
// resolveCodexAppServer, and answer leaves the app server callback uncalled. The matching call
// then still gets through, with its body or answers unchanged.
TEST(QuestionRequest, answersReachOnlyTheirOwnChannel) {
    const Connection connection;
    const QuestionRequest hook = question(QuestionResolution::hook(connection.slot()));
    hook.resolveCodexAppServer(QuestionResolution::Answers{{"q1", {"A"}}});
    EXPECT_FALSE(hook.resolution.hookSlot()->isResolved());
    hook.answer(StatusReplies::notificationAnswer("yes"));
    EXPECT_EQ(*connection.written, std::vector<std::string>{StatusReplies::notificationAnswer("yes")});

    std::vector<std::optional<QuestionResolution::Answers>> appServerCalls;
    const QuestionRequest appServer = question(QuestionResolution::codexAppServer(
        [&](std::optional<QuestionResolution::Answers> answers) { appServerCalls.push_back(std::move(answers)); }));
    appServer.answer(StatusReplies::allow());
    EXPECT_TRUE(appServerCalls.empty());
    appServer.resolveCodexAppServer(QuestionResolution::Answers{{"q1", {"A", "B"}}});
    EXPECT_EQ(appServerCalls,
              (std::vector<std::optional<QuestionResolution::Answers>>{QuestionResolution::Answers{{"q1", {"A", "B"}}}}));
}
