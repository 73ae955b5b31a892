/*
 * Checks how a folded child event is recognised and who is named as its asker, using events built
 * by the hook reducer fixture.
 */
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include "TorvelCoreTests/Session/HookReducerFixture.h"

using namespace torvel;
using namespace torvel::testing;

// The asker is the child session if that is a string, else the agent id: a session of 5 is passed
// over for "a1". A folded event that names nobody gives an empty string, while an unfolded one
// gives no value, so callers can tell the two apart.
TEST(StatusDriverRouting, namesTheAskerOfFoldedChildEventsOnly) {
    struct Case {
        std::string name;
        JSON fields;
        bool folded;
        std::optional<std::string> asker;
    };
    const std::vector<Case> cases = {
        {"child session named", {{"_folded_child", true}, {"_folded_child_session", "child-1"}, {"agent_id", "a1"}},
         true, "child-1"},
        {"agent id stands in", {{"_folded_child", true}, {"_folded_child_session", 5}, {"agent_id", "a1"}}, true, "a1"},
        {"nobody named", {{"_folded_child", true}}, true, ""},
        {"flag must be the JSON true", {{"_folded_child", "true"}, {"_folded_child_session", "child-1"}}, false,
         std::nullopt},
        {"number is no flag", {{"_folded_child", 1}}, false, std::nullopt},
        {"false flag", {{"_folded_child", false}, {"agent_id", "a1"}}, false, std::nullopt},
        {"plain event", {{"agent_id", "a1"}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HookEvent event = hookEvent("PreToolUse", c.fields);
        EXPECT_EQ(StatusDriverRouting::isFoldedChild(event), c.folded);
        EXPECT_EQ(StatusDriverRouting::foldedAsker(event), c.asker);
    }
}
