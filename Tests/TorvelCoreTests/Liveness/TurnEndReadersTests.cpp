#include "TorvelCore/Liveness/TurnEndReaders.h"

#include "TorvelCore/Support/InternetDateTime.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

TimePoint at(const char* text) { return *InternetDateTime::parse(text, false); }

std::string codexLine(const char* type, const char* stamp) {
    return std::string(R"({"type":"event_msg","timestamp":")") + stamp + R"(","payload":{"type":")" + type + "\"}}\n";
}

} // namespace

TEST(TurnEndReaders, readsCodexTerminalTurnsFromARolloutTail) {
    struct Case {
        const char* name;
        std::string tail;
        std::optional<CodexTurnEnd> answer;
    };
    const std::vector<Case> cases = {
        {"aborted last", "cut off line\"}\n\n" + codexLine("task_complete", "2025-01-31T09:00:00Z") +
                             codexLine("turn_aborted", "2025-01-31T09:05:00.250Z"),
         CodexTurnEnd{at("2025-01-31T09:05:00Z") + std::chrono::milliseconds(250), true}},
        {"completed after an abort", codexLine("turn_aborted", "2025-01-31T09:00:00Z") + codexLine("task_complete", "2025-01-31T09:01:00Z"),
         CodexTurnEnd{at("2025-01-31T09:01:00Z"), false}},
        {"same time: the earlier line wins", codexLine("turn_failed", "2025-01-31T09:00:00Z") + codexLine("task_complete", "2025-01-31T09:00:00Z"),
         CodexTurnEnd{at("2025-01-31T09:00:00Z"), true}},
        {"other payload types do not count", codexLine("agent_message", "2025-01-31T09:00:00Z"), std::nullopt},
        {"unparsable time", codexLine("task_complete", "yesterday"), std::nullopt},
        {"offset time", codexLine("task_complete", "2025-01-31T10:00:00+01:00"), CodexTurnEnd{at("2025-01-31T09:00:00Z"), false}},
        {"not an event_msg", R"({"type":"response_item","timestamp":"2025-01-31T09:00:00Z","payload":{"type":"task_complete"}})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnEndReaders::codexLatestTerminalTurnEnd(c.tail), c.answer) << c.name;
}

TEST(TurnEndReaders, readsQoderStopsAndAnsweredMessages) {
    struct Case {
        const char* name;
        std::string tail;
        std::optional<TimePoint> answer;
    };
    const std::vector<Case> cases = {
        {"hookName Stop", R"({"type":"progress","timestamp":"2025-01-31T09:00:00Z","data":{"hookName":"Stop"}})", at("2025-01-31T09:00:00Z")},
        {"hookEvent wins over hookName", R"({"type":"progress","timestamp":"2025-01-31T09:00:00Z","data":{"hookEvent":"PostToolUse","hookName":"Stop"}})", std::nullopt},
        {"SessionEnd", R"({"type":"progress","timestamp":"2025-01-31T09:00:00.5Z","data":{"hookEvent":"SessionEnd"}})", at("2025-01-31T09:00:00Z") + std::chrono::milliseconds(500)},
        {"assistant text", R"({"type":"assistant","timestamp":"2025-01-31T09:00:00Z","message":{"role":"assistant","content":[{"type":"text","text":"done"}]}})", at("2025-01-31T09:00:00Z")},
        {"assistant tool use only", R"({"type":"assistant","timestamp":"2025-01-31T09:00:00Z","message":{"role":"assistant","content":[{"type":"tool_use","name":"Bash"}]}})", std::nullopt},
        {"assistant without role", R"({"type":"assistant","timestamp":"2025-01-31T09:00:00Z","message":{"content":"hi"}})", std::nullopt},
        {"no timestamp", R"({"type":"progress","data":{"hookName":"Stop"}})", std::nullopt},
        {"latest of two",
         R"({"type":"progress","timestamp":"2025-01-31T09:09:00Z","data":{"hookName":"Stop"}})"
         "\n"
         R"({"type":"progress","timestamp":"2025-01-31T09:01:00Z","data":{"hookName":"Stop"}})",
         at("2025-01-31T09:09:00Z")},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnEndReaders::qoderLatestTerminalTurnTimestamp(c.tail), c.answer) << c.name;
}

TEST(TurnEndReaders, readsCodeBuddyCompletedMessagesInMilliseconds) {
    struct Case {
        const char* name;
        std::string tail;
        std::optional<TimePoint> answer;
    };
    const std::vector<Case> cases = {
        {"integer milliseconds", R"({"type":"message","role":"assistant","status":"completed","content":"ok","timestamp":1738314000250})",
         at("2025-01-31T09:00:00Z") + std::chrono::milliseconds(250)},
        {"fractional milliseconds", R"({"type":"message","role":"assistant","status":"completed","content":"ok","timestamp":1738314000000.0})",
         at("2025-01-31T09:00:00Z")},
        {"still streaming", R"({"type":"message","role":"assistant","status":"in_progress","content":"ok","timestamp":1738314000000})", std::nullopt},
        {"text timestamp", R"({"type":"message","role":"assistant","status":"completed","content":"ok","timestamp":"1738314000000"})", std::nullopt},
        {"no text", R"({"type":"message","role":"assistant","status":"completed","content":[],"timestamp":1738314000000})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnEndReaders::codeBuddyLatestTerminalTurnTimestamp(c.tail), c.answer) << c.name;
}
