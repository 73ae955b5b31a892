/*
 * Runs a table of hook payloads through isLocalCodexHookTraffic and compares each answer with the
 * expected one. The source must be exactly the text codex, while a remote host id rules a payload
 * out only if it is text with more than whitespace: 7 or a blank string still counts as local.
 */
#include "Torvel/Codex/CodexHookTraffic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using torvel::JSON;

TEST(CodexHookTraffic, countsOnlyCodexPayloadsThatWereNotRelayedFromARemoteHost) {
    struct Case {
        std::string name;
        JSON payload;
        bool local;
    };
    const std::vector<Case> cases = {
        {"local codex", {{"_source", "codex"}}, true},
        {"blank remote host", {{"_source", "codex"}, {"_remote_host_id", " \n\t"}}, true},
        {"remote host not text", {{"_source", "codex"}, {"_remote_host_id", 7}}, true},
        {"remote host", {{"_source", "codex"}, {"_remote_host_id", "box"}}, false},
        {"source in another spelling", {{"_source", "Codex"}}, false},
        {"source padded", {{"_source", " codex"}}, false},
        {"another agent", {{"_source", "claude"}}, false},
        {"source not text", {{"_source", true}}, false},
        {"no source", JSON::object(), false},
        {"not an object", JSON::array({"codex"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(torvel::isLocalCodexHookTraffic(c.payload), c.local);
    }
}
