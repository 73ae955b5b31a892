/*
 * Checks two helpers that look at raw text: a probe that sorts a transcript line by its bytes, and
 * a reader of record timestamps. The probe finds the first type value it recognises and otherwise
 * looks for a role at the very start of the line. It does not follow the nesting of the JSON, so
 * its answer is a quick sorting and no proof of what the record is. Both tests are tables, with a
 * name or the input text in each failure message.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;
using Kind = JSONLTailer::QuickTypeKind;

namespace {

// A line is probed twice, without and with activity wanted. The two answers differ only for plain
// tool calls, which matter to activity alone.
struct ProbeCase {
    const char* name;
    std::string line;
    Kind withoutActivity;
    Kind withActivity;
};

} // namespace

TEST(JSONLTailerLineProbe, classifiesLinesFromTheirBytes) {
    // A plain call without any question or permission marker, so only a caller that wants activity
    // gets to see it.
    const std::string shellCall =
        R"({"type":"response_item","payload":{"type":"function_call","name":"shell","arguments":"{\"cmd\":\"ls\"}"}})";
    // Unknown type values are passed over until a known one turns up: "message", "text" and
    // "tool_use" lead on to "assistant", and a "system" record with a nested "user" counts as
    // user. The match is exact to the byte, so a blank after the colon or the opening brace makes
    // a line skip. The case with a parenthesis needs the j delimiter, because its text contains
    // the two characters that would end a plain raw string.
    const ProbeCase cases[] = {
        {"nine bytes never pass", R"({"a":"b"})", Kind::skip, Kind::skip},
        {"ten bytes are examined", R"("type":"u")", Kind::skip, Kind::skip},
        {"user first key", R"({"type":"user","message":{"content":"hi"}})", Kind::user, Kind::user},
        {"blank after the colon", R"({"type": "user","message":{"content":"hi"}})", Kind::skip, Kind::skip},
        {"nested types before the record's own",
         R"({"message":{"type":"message","content":[{"type":"text","text":"x"},{"type":"tool_use"}]},"type":"assistant"})",
         Kind::assistant, Kind::assistant},
        {"unknown own type", R"({"type":"summary","summary":"x"})", Kind::skip, Kind::skip},
        {"unknown own type with a nested known one", R"({"type":"system","inner":{"type":"user"}})", Kind::user,
         Kind::user},
        {"user_message is not user", R"({"type":"event_msg_x","payload":{"type":"user_message"}})", Kind::skip,
         Kind::skip},
        {"second dialect user", R"({"type":"USER_INPUT","text":"hi"})", Kind::user, Kind::user},
        {"second dialect assistant", R"({"type":"PLANNER_RESPONSE","text":"ok"})", Kind::assistant, Kind::assistant},
        {"attachment", R"({"type":"attachment","attachment":{}})", Kind::attachment, Kind::attachment},
        {"queue operation", R"({"type":"queue-operation","operation":"enqueue"})", Kind::queueOperation,
         Kind::queueOperation},
        {"turn context", R"({"type":"turn_context","payload":{}})", Kind::codexEvent, Kind::codexEvent},
        {"first recognised value decides", R"({"type":"event_msg","payload":{"type":"user"}})", Kind::codexEvent,
         Kind::codexEvent},
        {"shell call only with activity", shellCall, Kind::skip, Kind::codexResponseItem},
        {"custom tool call only with activity", R"({"type":"response_item","payload":{"type":"custom_tool_call"}})",
         Kind::skip, Kind::codexResponseItem},
        {"request_user_input in the arguments",
         R"({"type":"response_item","payload":{"type":"function_call","arguments":"request_user_input"}})",
         Kind::codexResponseItem, Kind::codexResponseItem},
        {"answers key inside an encoded string",
         R"({"type":"response_item","payload":{"output":"{\"answers\":{}}"}})", Kind::codexResponseItem,
         Kind::codexResponseItem},
        {"permission tool as a name value",
         R"({"type":"response_item","payload":{"name":"request_permissions","arguments":"{}"}})",
         Kind::codexResponseItem, Kind::codexResponseItem},
        {"permission call with a parenthesis", R"j({"type":"response_item","payload":{"input":"request_permissions({})"}})j",
         Kind::codexResponseItem, Kind::codexResponseItem},
        {"permission word without the name key before it",
         R"({"type":"response_item","payload":{"tool":"request_permissions"}})", Kind::skip, Kind::skip},
        {"permission word followed by another byte",
         R"({"type":"response_item","payload":{"name":"request_permissions_x"}})", Kind::skip, Kind::skip},
        {"cursor role first", R"({"role":"assistant","message":{"content":[]}})", Kind::cursorRole,
         Kind::cursorRole},
        {"cursor user role", R"({"role":"user","message":{"content":[]}})", Kind::cursorRole, Kind::cursorRole},
        {"blank after the brace", R"({ "role":"assistant","message":{}})", Kind::skip, Kind::skip},
        {"role not the first key", R"({"id":1,"role":"assistant","message":{}})", Kind::skip, Kind::skip},
        {"role of another value", R"({"role":"system","message":{}})", Kind::skip, Kind::skip},
        {"response item without a signal falls to the role check",
         R"({"role":"user","type":"response_item","payload":{}})", Kind::cursorRole, Kind::cursorRole},
        {"value at the end of the line", R"(xx"type":")", Kind::skip, Kind::skip},
        {"truncated candidate", R"({"x":1,"type":"assist)", Kind::skip, Kind::skip},
    };
    for (const ProbeCase& c : cases) {
        // The same bytes go in both times; only the flag changes.
        EXPECT_EQ(JSONLTailer::quickTypeProbe(c.line, false), c.withoutActivity) << c.name;
        EXPECT_EQ(JSONLTailer::quickTypeProbe(c.line, true), c.withActivity) << c.name;
    }
}

TEST(JSONLTailerLineProbe, readsRecordTimestampsWithAndWithoutFractions) {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    const TimePoint base = TimePoint(seconds(1'735'722'300));  // 2025-01-01T09:05:00Z
    struct Case {
        std::optional<std::string_view> text;
        std::optional<TimePoint> expected;
    };
    // Offsets are taken off to reach UTC: 10:05 at +01:00 and 04:35 at -04:30 are both 09:05.
    // Digits after the dot are a fraction, so .5 means 500 ms and not 5. A missing zone, a blank
    // in place of the T, a dot without digits, month 13 and an offset without its colon all give
    // no time rather than a guess.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"2025-01-01T09:05:00Z", base},
        {"2025-01-01T09:05:00.250Z", base + milliseconds(250)},
        {"2025-01-01T10:05:00+01:00", base},
        {"2025-01-01T04:35:00.5-04:30", base + milliseconds(500)},
        {"2025-01-01T09:05:00", std::nullopt},
        {"2025-01-01 09:05:00Z", std::nullopt},
        {"2025-01-01T09:05:00.Z", std::nullopt},
        {"2025-13-01T09:05:00Z", std::nullopt},
        {"2025-01-01T09:05:00+0100", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const Case& c : cases) {
        // Missing text has nothing to print, so the message says "none" for it.
        EXPECT_EQ(JSONLTailer::recordTimestamp(c.text), c.expected) << (c.text ? std::string(*c.text) : "none");
    }
}
