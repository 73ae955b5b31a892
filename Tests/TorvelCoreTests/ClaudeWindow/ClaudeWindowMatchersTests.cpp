/*
 * Checks the rules that decide which accessibility elements and addresses in a Claude window
 * count. The two matchers recognise a button by its role, DOM id and class list, the permission
 * matcher also by its rank. The accessibility layer turns away requests outside its lists before
 * they become calls, and screened() then judges the errors inside a batch that was let through.
 * The last test covers how the probe reads a page's address.
 */
#include "TorvelCore/ClaudeWindow/ClaudePermissionMatcher.h"
#include "TorvelCore/ClaudeWindow/ClaudeStopMatcher.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAccessibility.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowProbe.h"

#include "Support/FakeClaudeWindowAccessibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace torvel {
namespace {

using testing::FakeClaudeWindowAccessibility;

// The set hands its names over sorted, and at() throws for a signature without a list.
std::vector<std::string> classesOf(int signature) {
    const std::set<std::string>& list = ClaudePermissionMatcher::classLists().at(static_cast<std::size_t>(signature));
    return {list.begin(), list.end()};
}

// Unlike the Stop button's match, this one allows extra classes: a button matches when it carries
// a whole list, in whatever order.
TEST(ClaudePermissionMatcher, theFirstListACarriedSetHoldsNamesTheButtonWithinItsRank) {
    std::vector<std::string> shuffled = classesOf(0);
    // The fixed seed gives the same order on each run, so a failure can be repeated.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    shuffled.push_back("some-other-class");
    std::vector<std::string> secondAndMedium = classesOf(1);
    secondAndMedium.push_back("font-medium");
    std::vector<std::string> firstAndThird = classesOf(0);
    for (const std::string& name : classesOf(2)) firstAndThird.push_back(name);
    struct Case {
        const char* name;
        std::optional<std::string> role;
        std::optional<std::string> domIdentifier;
        std::optional<std::vector<std::string>> classes;
        int rank;
        std::optional<int> signature;
    };
    // Rank 16 still matches and 17 does not. An empty DOM id counts as none, while a real one such
    // as "send" rules the button out. A set that holds both the first and the third list is named
    // 0, since the lists are tried in order.
    const std::vector<Case> cases = {
        {"shuffled with one more class", "AXButton", std::nullopt, shuffled, 0, 0},
        {"the second with font-medium is still the second", "AXButton", std::nullopt, secondAndMedium, 3, 1},
        {"the first match wins", "AXButton", "", firstAndThird, 16, 0},
        {"rank 17 never matches", "AXButton", std::nullopt, classesOf(2), 17, std::nullopt},
        {"a DOM id", "AXButton", "send", classesOf(2), 0, std::nullopt},
        {"another role", "AXLink", std::nullopt, classesOf(2), 0, std::nullopt},
        {"no class list", "AXButton", std::nullopt, std::nullopt, 0, std::nullopt},
        {"a partial list", "AXButton", std::nullopt, std::vector<std::string>{"font-medium", "group"}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClaudePermissionMatcher::signature(c.role, c.domIdentifier, c.classes, c.rank), c.signature) << c.name;
    }
    // The table builds its inputs from these same lists, so it could still pass after a class was
    // dropped from one. The sizes catch that.
    EXPECT_EQ(ClaudePermissionMatcher::classLists()[0].size(), 35u);
    EXPECT_EQ(ClaudePermissionMatcher::classLists()[1].size(), 35u);
    EXPECT_EQ(ClaudePermissionMatcher::classLists()[2].size(), 6u);
}

// Here one class more is enough to fail, and an empty id is again the same as no id.
TEST(ClaudeStopMatcher, onlyTheExactClassListOfAButtonWithoutIdIsTheStop) {
    EXPECT_TRUE(ClaudeStopMatcher::matches("AXButton", std::nullopt, std::vector<std::string>{"sr-only"}));
    EXPECT_TRUE(ClaudeStopMatcher::matches("AXButton", "", std::vector<std::string>{"sr-only"}));
    EXPECT_FALSE(ClaudeStopMatcher::matches("AXButton", std::nullopt, std::vector<std::string>{"sr-only", "x"}));
    EXPECT_FALSE(ClaudeStopMatcher::matches("AXButton", "stop", std::vector<std::string>{"sr-only"}));
    EXPECT_FALSE(ClaudeStopMatcher::matches("AXGroup", std::nullopt, std::vector<std::string>{"sr-only"}));
    EXPECT_FALSE(ClaudeStopMatcher::matches("AXButton", std::nullopt, std::nullopt));
}

// The contract's door: nothing outside the lists reaches the app, and a batch keeps only the
// errors that mean "no value here".
TEST(ClaudeWindowAccessibility, refusesWhatTheContractLacksAndScreensBatchErrors) {
    FakeClaudeWindowAccessibility ax;
    const std::uint64_t button = ax.add({.role = "AXButton", .classes = std::vector<std::string>{"sr-only"}});
    ax.node(button).errors["AXDOMIdentifier"] = ClaudeAXError::attributeUnsupported;
    const ClaudeAXElement element = FakeClaudeWindowAccessibility::element(button);

    EXPECT_FALSE(ax.copyValue("AXTitle", element));
    // AXRole is allowed, as the batch below shows, but one refused name turns away the whole
    // batch.
    EXPECT_FALSE(ax.copyValues({"AXRole", "AXValue"}, element));
    EXPECT_NE(ax.setValue(true, "AXFocused", element, 2.0f), ClaudeAXError::success);
    EXPECT_FALSE(ax.countButtons(element, "Send"));
    EXPECT_EQ(ax.calls, 0) << "a refused request makes no call";

    // The values come back in the order the attributes were asked for, which the indexes below
    // rely on.
    const std::optional<std::vector<ClaudeAXValue>> batch =
        ClaudeWindowProbe::screened(ax.copyValues({"AXRole", "AXDOMIdentifier", "AXDOMClassList"}, element));
    ASSERT_TRUE(batch);
    EXPECT_EQ((*batch)[0], ClaudeAXValue{std::string("AXButton")});
    EXPECT_EQ((*batch)[1], ClaudeAXValue{}) << "unsupported reads as absent";
    // cannotComplete says nothing about whether the element has an id. Reading it as absent could
    // make a button with an id look like one without, so the whole batch is given up.
    ax.node(button).errors["AXDOMIdentifier"] = ClaudeAXError::cannotComplete;
    EXPECT_FALSE(ClaudeWindowProbe::screened(ax.copyValues({"AXRole", "AXDOMIdentifier"}, element)));
    EXPECT_TRUE(ax.countButtons(element, "Stop response"));
}

TEST(ClaudeWindowProbe, readsTheChatIdOnlyFromAClaudeChatAddress) {
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    struct Case {
        std::string url;
        bool claude;
        std::optional<std::string> conversation;
    };
    // Scheme and host are compared without regard to case, and the id comes back in lower case.
    // Doubled or trailing slashes and a query do not matter. A subdomain passes, but a host that
    // merely ends in the same letters does not, nor does plain http. The host can pass while the
    // id is missing, so the two answers are checked apart.
    const std::vector<Case> cases = {
        {"https://claude.ai/chat/" + id, true, id},
        {"HTTPS://Claude.AI/chat/0F8FAD5B-D9CB-469F-A165-70867728950E?x=1", true, id},
        {"https://staging.claude.ai//chat//" + id + "/", true, id},
        {"https://claude.ai/new", true, std::nullopt},
        {"https://claude.ai/chat/not-a-uuid", true, std::nullopt},
        {"http://claude.ai/chat/" + id, false, std::nullopt},
        {"https://notclaude.ai/chat/" + id, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClaudeWindowProbe::isClaudeHost(c.url), c.claude) << c.url;
        EXPECT_EQ(ClaudeWindowProbe::conversationId(c.url), c.conversation) << c.url;
    }
}

} // namespace
} // namespace torvel
