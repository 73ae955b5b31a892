/*
 * Checks how raw hook payloads become HookEvent values, and when they are refused. The first test
 * gives small payloads and states each fact that must be read from them; the next two cover input
 * that must give no event at all, among it very deep and very large text. The last one compares
 * the event's own lookups with direct reads of its `rawJSON`, also after the event has been
 * copied, assigned or moved. HookEvent::make is the way in for all of them, and an empty optional
 * is its sign of refusal.
 */
#include "TorvelCore/Session/EventNormalizer.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace torvel;

namespace {

// A short, typed name for an absent value, which keeps the long rows below readable.
std::optional<std::string> none() { return std::nullopt; }

} // namespace

TEST(HookEvent, readsEachFactFromTheFirstUsableKey) {
    struct Case {
        const char* name;
        const char* payload;
        // Taken from the first of several spellings that holds text which is not blank, then
        // trimmed. It keeps the sender's wording: "beforeShellExecution" stays as it is.
        std::string eventName;
        // Trimmed, and put behind the host when a usable one is sent: " s1 " with "hostA" gives
        // "remote:hostA:s1". A blank or non-text host is ignored, a usable one is not trimmed, and
        // a host alone makes no id.
        std::optional<std::string> sessionId;
        // Top-level keys come first, and tool_name goes before "tool" there, so "Edit" beats
        // "Bash". The containers follow in a fixed order: with names in "payload", "tool" and
        // "data", the one in "tool" wins.
        std::optional<std::string> toolName;
        // Trimmed like the name. An id at the top, here " outer ", is preferred to one inside a
        // container.
        std::optional<std::string> toolUseId;
        // Taken as sent, so an empty text is present and blanks are kept. The spelling "agentId"
        // is not read.
        std::optional<std::string> agentId;
        // The first object wins even if it is empty, while text such as "ls" is passed over. All
        // top-level keys are tried before any container, so "params" beats the input inside
        // "tool".
        std::optional<std::string> toolInput;  // JSON text of the expected input
    };
    const Case cases[] = {
        {"trims the name and session id", R"({"hook_event_name":"  Stop \n","session_id":"  s1 \t"})", "Stop", "s1",
         none(), none(), none(), none()},
        {"skips an empty, a blank and a non-text name",
         R"({"hook_event_name":" \n","hookEventName":"","event_name":7,"eventName":"Stop"})", "Stop", none(), none(),
         none(), none(), none()},
        {"a name alone is a whole event", R"({"hookEventName":"Notification"})", "Notification", none(), none(),
         none(), none(), none()},
        {"a numeric session id is absent", R"({"hook_event_name":"Stop","session_id":42,"sessionId":" s2"})", "Stop",
         "s2", none(), none(), none(), none()},
        {"relayed session ids carry their host",
         R"({"hook_event_name":"Stop","session_id":" s1 ","_remote_host_id":"hostA"})", "Stop", "remote:hostA:s1",
         none(), none(), none(), none()},
        {"a blank host leaves the id alone", R"({"hook_event_name":"Stop","session_id":"s1","_remote_host_id":"  "})",
         "Stop", "s1", none(), none(), none(), none()},
        {"the host is kept as sent", R"({"hook_event_name":"Stop","session_id":"s1","_remote_host_id":" hostA"})",
         "Stop", "remote: hostA:s1", none(), none(), none(), none()},
        {"a host without a session id gives no id", R"({"hook_event_name":"Stop","_remote_host_id":"hostA"})", "Stop",
         none(), none(), none(), none(), none()},
        {"a non-text host is ignored", R"({"hook_event_name":"Stop","session_id":"s1","_remote_host_id":5})", "Stop",
         "s1", none(), none(), none(), none()},
        {"tool as text names the tool", R"({"hook_event_name":"PreToolUse","tool":"Bash"})", "PreToolUse", none(),
         "Bash", none(), none(), none()},
        {"tool as an object holds name, id and input",
         R"({"hook_event_name":"PreToolUse","tool":{"name":"Bash","id":"t1","input":{"command":"ls"}}})",
         "PreToolUse", none(), "Bash", "t1", none(), R"({"command":"ls"})"},
        {"toolCall holds name and args",
         R"({"hook_event_name":"PreToolUse","toolCall":{"name":"Read","args":{"file_path":"/a"}}})", "PreToolUse",
         none(), "Read", none(), none(), R"({"file_path":"/a"})"},
        {"top-level keys go in list order", R"({"hook_event_name":"PreToolUse","tool":"Bash","tool_name":"Edit"})",
         "PreToolUse", none(), "Edit", none(), none(), none()},
        {"a blank tool name falls through", R"({"hook_event_name":"PreToolUse","tool_name":" ","toolName":"Edit"})",
         "PreToolUse", none(), "Edit", none(), none(), none()},
        {"a top-level name is a tool name", R"({"hook_event_name":"Stop","name":" Grep "})", "Stop", none(), "Grep",
         none(), none(), none()},
        {"containers go in order, keys inside",
         R"({"hook_event_name":"X","payload":{"tool_name":"A"},"tool":{"toolName":"B"},"data":{"name":"C"}})", "X",
         none(), "B", none(), none(), none()},
        {"a non-object input is passed over",
         R"({"hook_event_name":"X","tool_input":"ls","arguments":{"a":1}})", "X", none(), none(), none(), none(),
         R"({"a":1})"},
        {"an empty input object counts", R"({"hook_event_name":"X","tool_input":{},"arguments":{"a":1}})", "X",
         none(), none(), none(), none(), "{}"},
        {"top-level input before any container",
         R"({"hook_event_name":"X","tool":{"input":{"a":1}},"params":{"b":2}})", "X", none(), none(), none(), none(),
         R"({"b":2})"},
        {"nested input keys start with input",
         R"({"hook_event_name":"X","data":{"args":{"b":2},"input":{"a":1}}})", "X", none(), none(), none(), none(),
         R"({"a":1})"},
        {"top-level tool-use id before any container",
         R"({"hook_event_name":"X","payload":{"tool_use_id":"inner"},"toolCallId":" outer "})", "X", none(), none(),
         "outer", none(), none()},
        {"tool-use id from tool_use", R"({"hook_event_name":"X","tool_use":{"id":"u1"},"data":{"id":"u2"}})", "X",
         none(), none(), "u1", none(), none()},
        {"an empty agent id is present", R"({"hook_event_name":"X","agent_id":""})", "X", none(), none(), none(), "",
         none()},
        {"the agent id is not trimmed", R"({"hook_event_name":"X","agent_id":" a1 "})", "X", none(), none(), none(),
         " a1 ", none()},
        {"agentId is not an agent id key", R"({"hook_event_name":"X","agentId":"a1"})", "X", none(), none(), none(),
         none(), none()},
        {"the name is not normalised", R"({"hook_event_name":"beforeShellExecution"})", "beforeShellExecution",
         none(), none(), none(), none(), none()},
    };
    // Each payload is read by itself, and every field is compared, so a row also proves which
    // facts must stay absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HookEvent> event = HookEvent::make(c.payload);
        // Must stop the test on failure, since the lines below dereference the optional.
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->eventName, c.eventName);
        EXPECT_EQ(event->sessionId, c.sessionId);
        EXPECT_EQ(event->toolName, c.toolName);
        EXPECT_EQ(event->toolUseId, c.toolUseId);
        EXPECT_EQ(event->agentId, c.agentId);
        // Presence is settled first; if only one side had an input, the next step would
        // dereference an empty optional.
        ASSERT_EQ(event->toolInput.has_value(), c.toolInput.has_value());
        if (c.toolInput) {
            // Compared as parsed JSON, so spacing and the order of keys do not matter.
            EXPECT_EQ(*event->toolInput, JSON::parse(*c.toolInput));
        }
        // The payload is kept whole, with untrimmed values, whatever was read from it.
        EXPECT_EQ(event->rawJSON, JSON::parse(c.payload));
    }
}

TEST(HookEvent, givesNoEventForPayloadsWithoutANamedObject) {
    // Several kinds of refusal are mixed here: text that is not one complete JSON value, valid
    // JSON that is not an object, objects without a usable name, and bytes that are not valid
    // UTF-8. In the last row the bad bytes sit in an unrelated member, and the whole payload is
    // refused all the same.
    const std::string cases[] = {
        "",
        "   ",
        "[]",
        R"([{"hook_event_name":"Stop"}])",
        R"("Stop")",
        "42",
        "null",
        R"({"hook_event_name":"Stop")",
        R"({"hook_event_name":"Stop"} trailing)",
        R"({"session_id":"s1","tool_name":"Bash"})",
        R"({"hook_event_name":" \n\t","eventName":""})",
        R"({"hook_event_name":["Stop"],"event_name":{"name":"Stop"}})",
        "{\"hook_event_name\":\"St\xff\xfeop\"}",
        "{\"hook_event_name\":\"Stop\",\"x\":\"\xc3\x28\"}",
    };
    for (const std::string& payload : cases) {
        SCOPED_TRACE(payload);
        EXPECT_FALSE(HookEvent::make(payload).has_value());
    }
}

TEST(HookEvent, survivesHostilePayloads) {
    // A reader that recursed once per bracket without a limit could run out of stack on 100000
    // levels. The payload has to come back as an ordinary refusal.
    const std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(HookEvent::make(deepArrays).has_value());

    // The name comes first and is fine, but the depth further in still costs the whole event; no
    // partial event is made.
    const std::string deepInsideObject = R"({"hook_event_name":"PreToolUse","tool_input":{"a":)" +
                                         std::string(100000, '[') + std::string(100000, ']') + "}}";
    EXPECT_FALSE(HookEvent::make(deepInsideObject).has_value());

    // The brackets are never closed, so the reader meets the depth before it can see that the text
    // is incomplete.
    const std::string unclosedDepth = R"({"hook_event_name":"Stop","x":)" + std::string(100000, '{');
    EXPECT_FALSE(HookEvent::make(unclosedDepth).has_value());

    // Nesting within the reader's limit still parses.
    const std::string moderateDepth =
        R"({"hook_event_name":"Stop","x":)" + std::string(400, '[') + std::string(400, ']') + "}";
    // Here 400 arrays sit inside one object, 401 levels in all.
    EXPECT_TRUE(HookEvent::make(moderateDepth).has_value());

    const std::size_t tenMiB = 10u * 1024u * 1024u;
    const std::string bigValid =
        R"({"hook_event_name":"PreToolUse","tool_name":"Write","tool_input":{"file_path":"/tmp/big","content":")" +
        std::string(tenMiB, 'x') + "\"}}";
    const std::optional<HookEvent> big = HookEvent::make(bigValid);
    ASSERT_TRUE(big.has_value());
    // get_ref reads the length without copying 10 MiB of text. The full size shows that nothing
    // was cut off.
    EXPECT_EQ((*big->toolInput)["content"].get_ref<const std::string&>().size(), tenMiB);

    std::string bigGarbage(tenMiB, '\xff');
    // With an opening brace in front the text starts like an object, so the refusal has to come
    // from the bytes after it.
    bigGarbage.front() = '{';
    EXPECT_FALSE(HookEvent::make(bigGarbage).has_value());

    std::string nulBytes = R"({"hook_event_name":"Stop"})";
    // Index 5 lies inside the first key, between "hoo" and "k". JSON does not allow a raw control
    // character within a string, so the payload is refused.
    nulBytes.insert(5, 1, '\0');
    EXPECT_FALSE(HookEvent::make(nulBytes).has_value());
}

// Guards the event's lookups against pointing into another event's payload. Each must agree with a
// direct read of the same object's rawJSON, however that object came about.
TEST(HookEvent, answersMemberReadsAsThePayloadItselfDoes) {
    // The payloads include members of an unexpected type, a null, an empty key and empty texts,
    // since these are where two ways of reading could drift apart.
    const char* payloads[] = {
        R"({"hook_event_name":"UserPromptSubmit","session_id":"s1","cwd":"/w","_source":"claude","_ppid":4,"prompt":"hi"})",
        R"({"hookEventName":"beforeShellExecution","sessionId":"s2","tool_input":{"command":"ls"},"_tty":7,"_env":{}})",
        R"({"event_name":" stop ","_remote_host_id":"h","session_id":"s3","transcript_path":null,"":"empty key","_source":7})",
        R"({"eventName":"Notification","message":"caf\u00e9","_tmux":"","_tmux_pane":"%1","agent_id":""})",
        R"({"hook_event_name":"Stop","_source":"Codex"})",
        R"({"hook_event_name":"Stop","_source":"nonesuch"})",
    };
    // Some of these keys appear in none of the payloads, so the answer for an absent member is
    // compared too.
    const char* keys[] = {"hook_event_name", "session_id", "cwd", "_source", "_ppid", "prompt", "tool_input", "_tty",
                          "_env", "_remote_host_id", "transcript_path", "", "message", "_tmux", "_tmux_pane",
                          "agent_id", "_tmux_client_tty", "model", "_captured_env", "sessionId", "tool_response"};
    for (const char* payload : payloads) {
        const std::optional<HookEvent> event = HookEvent::make(payload);
        ASSERT_TRUE(event.has_value()) << payload;
        // A copy, an assigned copy and a moved event read their own payload, as the event read its.
        std::vector<HookEvent> copies{*event, *HookEvent::make(payloads[0]), *event};
        // The second element was made from another payload, so the assignment has to replace
        // everything derived from the old one.
        copies[1] = copies[0];
        std::optional<HookEvent> source = event;
        copies.push_back(std::move(*source));
        // Destroys the event that was moved from. A moved event that still pointed into it would
        // now read freed memory.
        source.reset();
        for (const HookEvent& copy : copies) {
            // The normalised name must follow the event's own name, through copies as well.
            EXPECT_EQ(copy.normalizedName(), EventNormalizer::normalize(copy.eventName)) << payload;
            EXPECT_EQ(copy.sentSource(), JSONReading::string(copy.rawJSON, "_source")) << payload;
            EXPECT_EQ(copy.supportedSource(),
                      SessionSnapshot::normalizedSupportedSource(JSONReading::string(copy.rawJSON, "_source")))
                << payload;
            for (const char* key : keys) {
                SCOPED_TRACE(std::string(payload) + " / " + key);
                // Both sides are pointers, so this compares addresses and not just values: a copy
                // that answered with a pointer into the original's rawJSON would fail here.
                EXPECT_EQ(copy.member(key), JSONReading::member(copy.rawJSON, key));
                EXPECT_EQ(copy.string(key), JSONReading::string(copy.rawJSON, key));
                const JSON* value = JSONReading::member(copy.rawJSON, key);
                // text() points at the stored string itself and gives null both for an absent
                // member and for one that is not text.
                EXPECT_EQ(copy.text(key), value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr);
            }
        }
    }
}
