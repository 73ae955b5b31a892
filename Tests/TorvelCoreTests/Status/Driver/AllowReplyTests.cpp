/*
 * Tests the reply sent when an ask is allowed once. For an ExitPlanMode ask the reply hands the
 * tool input back inside the allow; the other asks, and a plan ask without input, get the same
 * plain allow that StatusReplies builds. standsInForUser is checked beside the reply, because the
 * two do not always go together.
 */
#include "TorvelCore/Status/Driver/AllowReply.h"

#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Without toolInput the key is left out of the payload entirely, which is a different case from an
// empty object.
HookEvent permission(const std::string& toolName, const std::optional<JSON>& toolInput) {
    JSON payload = {{"hook_event_name", "PermissionRequest"}, {"session_id", "s1"}, {"tool_name", toolName}};
    if (toolInput) payload["tool_input"] = *toolInput;
    return HookEvent::make(payload.dump()).value();
}

} // namespace

// The plan's text is the user's to approve: it travels back exactly as the agent sent it, with
// every member, escape and character it had.
TEST(AllowReply, aPlanApprovalIsAllowedWithItsToolInputExactlyAsSent) {
    const JSON plan = {{"plan", "# Plan\n\n1. Write `hello.txt` in /tmp/a b\n2. Say \"done\" — café ✓\n"},
                       {"planFilePath", "/home/u/.claude/plans/a-plan.md"},
                       {"allowedPrompts", JSON::array({{{"tool", "Bash"}, {"prompt", "run tests"}}})},
                       {"empty", JSON::object()},
                       {"count", 2}};
    const HookEvent ask = permission("ExitPlanMode", plan);
    ASSERT_TRUE(AllowReply::standsInForUser(ask));

    // Comparing parsed values leaves the spelling of escapes out of the match but still catches a
    // lost or changed member.
    const std::optional<JSON> body = JSONReading::parse(AllowReply::once(ask));
    ASSERT_TRUE(body);
    const JSON expected = {{"hookSpecificOutput",
                            {{"hookEventName", "PermissionRequest"},
                             {"decision", {{"behavior", "allow"}, {"updatedInput", plan}}}}}};
    EXPECT_EQ(*body, expected);
}

TEST(AllowReply, everyOtherAskGetsThePlainAllow) {
    struct Case {
        std::string name;
        HookEvent ask;
        bool standsIn;
    };
    const std::vector<Case> cases = {
        {"a shell command", permission("Bash", JSON{{"command", "ls"}}), false},
        {"a question, answered through its own form", permission("AskUserQuestion", JSON{{"questions", JSON::array()}}), false},
        {"Qwen Code's plan approval, which takes no allow from a hook", permission("exit_plan_mode", JSON{{"plan", "x"}}),
         false},
        {"entering plan mode", permission("EnterPlanMode", JSON::object()), false},
        {"a plan approval that carries no input", permission("ExitPlanMode", std::nullopt), true},
    };
    // The last case is the split one: ExitPlanMode without input still stands in for the user, yet
    // gets the plain allow, as there is no input to hand back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllowReply::standsInForUser(c.ask), c.standsIn);
        EXPECT_EQ(AllowReply::once(c.ask), StatusReplies::allow());
    }
}
