#include "TorvelCore/Support/JSONMemberIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// Keys a hook payload is asked for, most of them absent from any one payload.
const std::vector<std::string> askedKeys{
    "hook_event_name", "session_id", "sessionId", "cwd", "_source", "_ppid", "prompt", "tool_name", "tool_input",
    "tool_response", "transcript_path", "_tty", "_tmux", "_tmux_pane", "_tmux_client_tty", "_term_app",
    "_term_bundle", "_iterm_session", "_kitty_window", "_env", "_captured_env", "_remote_host_id", "model", "",
    "a", "b", "ab", "ba", "caf\u00E9", "key\nwith break", "_cmux_surface_id", "_zellij_pane_id", "agent_id",
};

} // namespace

TEST(JSONMemberIndex, findsWhatTheObjectHoldsAndNothingElse) {
    JSON many = JSON::object();
    for (int index = 0; index < 200; ++index) many["member-" + std::to_string(index)] = index;
    many["cwd"] = "/w";
    const std::vector<JSON> objects{
        JSON::object(),
        JSON::parse(R"({"hook_event_name":"Stop","session_id":"s1","cwd":"/w","_source":"claude","_ppid":40})"),
        JSON::parse(R"({"":1,"a":null,"ab":[1],"caf\u00e9":{"x":1},"key\nwith break":"v","tool_input":{}})"),
        JSON::parse(R"({"b":false,"ba":"x","_tmux":"1","_tmux_pane":"%1","_env":{"TERM":"xterm"}})"),
        many,
        JSON::array({1, 2}),
        JSON("text"),
        JSON(),
    };
    for (const JSON& object : objects) {
        const JSONMemberIndex index(object);
        std::vector<std::string> keys = askedKeys;
        if (object.is_object()) {
            for (const auto& [key, value] : object.items()) keys.push_back(key);
        }
        for (const std::string& key : keys) {
            EXPECT_EQ(index.member(object, key), JSONReading::member(object, key)) << object.dump() << " " << key;
        }
    }
}

TEST(JSONMemberIndex, readsAnotherObjectOfTheSameKeysAsThatObject) {
    const JSON object = JSON::parse(R"({"cwd":"/w","_source":"claude","_ppid":40,"prompt":"hi"})");
    const JSONMemberIndex index(object);
    JSON other = object;
    other["cwd"] = "/elsewhere";
    for (const char* key : {"cwd", "_source", "_ppid", "prompt", "model"}) {
        EXPECT_EQ(index.member(other, key), JSONReading::member(other, key)) << key;
    }
    ASSERT_NE(index.member(other, "cwd"), nullptr);
    EXPECT_EQ(*index.member(other, "cwd"), "/elsewhere");
}

TEST(JSONMemberIndex, searchesAnObjectThatGrewOrShrankSinceInFull) {
    JSON object = JSON::parse(R"({"cwd":"/w","_source":"claude"})");
    const JSONMemberIndex index(object);
    object["_tty"] = "/dev/pts/1";
    ASSERT_NE(index.member(object, "_tty"), nullptr);
    EXPECT_EQ(*index.member(object, "_tty"), "/dev/pts/1");
    object.erase("_tty");
    object.erase("cwd");
    EXPECT_EQ(index.member(object, "cwd"), nullptr);
    EXPECT_EQ(index.member(object, "_source"), JSONReading::member(object, "_source"));
    // An index of nothing searches whatever it is handed.
    EXPECT_EQ(JSONMemberIndex().member(object, "_source"), JSONReading::member(object, "_source"));
}
