/*
 * Feeds hand-made sessions to derivePanelGroups and deriveLegacyPanelGroups and compares the
 * plate, the group headers and the card ids that come back. Small builders make cards on a frozen
 * clock, fill in the arguments a placement test leaves neutral, and reduce a result to its labels
 * in seat order. Together the tests follow a card's path: whether it leaves for the plate, which
 * group takes it otherwise, and where that group and the card then sit. Many inputs are listed in
 * another order than the expected one, so the result has to come from the sorting rules.
 */
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// Entry times are offsets from this instant and the session clock returns it, so no result depends
// on when the tests run.
const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);

// enteredAt counts seconds after base. The cast drops any fraction, so two cards meant to differ
// in age need at least a whole second between them.
SessionSnapshot card(AgentActivity status, double enteredAt, std::string source = "claude") {
    SessionSnapshot session(std::nullopt, TorvelClock([] { return base; }));
    session.status = status;
    session.enteredBucketAt = base + std::chrono::seconds(static_cast<long long>(enteredAt));
    session.source = std::move(source);
    return session;
}

// Keeps the groups in the order they were seated, so comparing the result checks order as well as
// content. Cards on the plate are not included.
std::vector<std::string> headers(const PanelGroups& groups) {
    std::vector<std::string> result;
    for (const PanelGroup& group : groups.groups) result.push_back(group.header);
    return result;
}

// Leaves pins, cooling cards and both user orders empty, so only placement decides the result. The
// same conversationKeys map is passed for two separate id-to-key parameters, so a test that needs
// them to differ must call derivePanelGroups directly.
PanelGroups organised(const PanelSessions& sessions, const PanelIdTexts& pane, const PanelCardHomes& homes,
                      const PanelIdTexts& conversationKeys, const std::set<std::string>& available = {},
                      const std::set<std::string>& keeping = {}, const PanelIdTexts& automatic = {}) {
    return derivePanelGroups(sessions, pane, PanelPins::none(), {}, {}, PanelGroupOrder::none(),
                             PanelCardOrder::none(), homes, conversationKeys, conversationKeys, automatic, available,
                             keeping);
}

const std::string claudeFamily = PanelFamily::header("claude");

} // namespace

TEST(PanelGroupDerivation, liftsNeedsYouCardsOntoThePlateInArrivalOrder) {
    // This card has the latest entry time, 50, but its failure is dated base. It comes first on
    // the plate because the failure time, 0, is what counts.
    SessionSnapshot failed = card(AgentActivity::needsInput, 50);
    failed.failure = FailureInfo{"broke", std::nullopt, base};
    // An idle card reaches the plate once its reminder has fired, and it is seated by the firing
    // time, 5, not by its entry at 40.
    SessionSnapshot rung = card(AgentActivity::idle, 40);
    rung.reminderFiredAt = base + std::chrono::seconds(5);
    const PanelSessions sessions{
        {"late", card(AgentActivity::needsInput, 30)}, {"b", card(AgentActivity::needsInput, 10)},
        {"a", card(AgentActivity::needsInput, 10)},    {"failed", failed},
        {"rung", rung},                                {"cooled", card(AgentActivity::idle, 1)},
        {"rest", card(AgentActivity::idle, 1)},
    };
    // A card still cooling stays on the plate although its live status is idle, seated by the
    // entry time of the cooling snapshot, 20 rather than 1. "ghost" has no live session, so it
    // must not appear.
    const PanelSessions cooling{{"cooled", card(AgentActivity::needsInput, 20)}, {"ghost", card(AgentActivity::needsInput, 0)}};
    const PanelGroups groups = derivePanelGroups(sessions, {}, PanelPins::none(), {}, cooling, PanelGroupOrder::none(),
                                                 PanelCardOrder::none(), PanelCardHomes::none(), {}, {}, {}, {}, {});
    ASSERT_TRUE(failed.holdsUnseenFailure());
    // The times compared are failed 0, rung 5, a and b 10, cooled 20 and late 30. The tie at 10 is
    // settled by id, so "a" precedes "b" although it is listed after it.
    EXPECT_EQ(groups.pinned, (std::vector<std::string>{"failed", "rung", "a", "b", "cooled", "late"}));
    ASSERT_EQ(groups.groups.size(), 1u);
    EXPECT_EQ(groups.groups[0].ids, std::vector<std::string>{"rest"});

    // The legacy derivation has no plate: a card that needs input stays in its workspace group.
    const PanelGroups legacy = deriveLegacyPanelGroups({{"x", card(AgentActivity::needsInput, 0)}}, {{"x", "api"}},
                                                       PanelPins::none(), {}, PanelGroupOrder::none(),
                                                       PanelCardOrder::none(), PanelCardHomes::none(), {}, true);
    EXPECT_TRUE(legacy.pinned.empty());
    EXPECT_EQ(headers(legacy), std::vector<std::string>{"api"});
}

TEST(PanelGroupDerivation, placesCardsByWorkspaceAutomaticHomeAndFamily) {
    const PanelSessions sessions{
        {"pane", card(AgentActivity::idle, 0)},       {"tilde", card(AgentActivity::idle, 0)},
        {"blank", card(AgentActivity::idle, 0, "codex")}, {"onlyTilde", card(AgentActivity::idle, 0, "codex")},
        {"cowork", card(AgentActivity::idle, 0, "cowork")}, {"cursor", card(AgentActivity::idle, 0, "cursor-cli")},
        {"auto", card(AgentActivity::idle, 0, "gemini")},
    };
    // Labels are trimmed and lose a leading tilde, so " api\t" and "~api" share one group. When
    // nothing is left, as with "   " or " ~ ", the card falls back to its family.
    const PanelIdTexts pane{{"pane", " api\t"}, {"tilde", "~api"}, {"blank", "   "}, {"onlyTilde", " ~ "}};
    // "auto" has no workspace, so its automatic home "project" takes it before its gemini family
    // can. That is why no gemini header is expected.
    const PanelGroups groups = organised(sessions, pane, {}, {}, {}, {}, {{"auto", "project"}});
    EXPECT_EQ(headers(groups), (std::vector<std::string>{"api", "project", claudeFamily, PanelFamily::header("codex"),
                                                          PanelFamily::header("cursor")}));
    EXPECT_EQ(groups.groups[0].ids, (std::vector<std::string>{"pane", "tilde"}));
    EXPECT_EQ(groups.groups[3].ids, (std::vector<std::string>{"blank", "onlyTilde"}))
        << "a workspace of only a tilde heads no group of its own";
    // Group 2 is the claude family, which here holds the "cowork" card. A family group counts as
    // trailing and yields an empty workspace label, so its header can't be mistaken for a
    // workspace name.
    EXPECT_EQ(groups.groups[2].kind(), PanelGroupKind::trailing);
    EXPECT_EQ(groups.groups[2].workspaceLabel(), "");
}

TEST(PanelGroupDerivation, legacyPlacementUsesFoldersAndBuckets) {
    // The source alone doesn't select the Codex app bucket here; the card also carries that app's
    // bundle id.
    SessionSnapshot app = card(AgentActivity::idle, 0, "codex");
    app.termBundleId = "com.openai.codex";
    SessionSnapshot folder = card(AgentActivity::idle, 0);
    // With no pane label the last folder of the path names the group, and the trailing slash must
    // not turn that name into an empty one.
    folder.cwd = "/w/app/";
    const PanelSessions sessions{
        {"app", app}, {"chat", card(AgentActivity::idle, 0, "claudechat")}, {"bare", card(AgentActivity::idle, 0)},
        {"folder", folder},
    };
    const PanelGroups groups = deriveLegacyPanelGroups(sessions, {}, PanelPins::none(), {}, PanelGroupOrder::none(),
                                                       PanelCardOrder::none(), PanelCardHomes::none(), {}, false);
    // The folder group leads, and the buckets without a workspace follow in a fixed order that
    // isn't alphabetical: Terminal, Claude Chat, Codex app.
    EXPECT_EQ(headers(groups), (std::vector<std::string>{"app", "No workspace \u00B7 Terminal",
                                                          "No workspace \u00B7 Claude Chat",
                                                          "No workspace \u00B7 Codex app"}));
}

TEST(PanelGroupDerivation, homesMoveCardsOnlyIntoKnownGroups) {
    const PanelSessions sessions{
        {"a", card(AgentActivity::idle, 0)}, {"b", card(AgentActivity::idle, 0)}, {"c", card(AgentActivity::idle, 0)},
        {"d", card(AgentActivity::idle, 0)},
    };
    const PanelIdTexts pane{{"a", "api"}, {"b", "web"}, {"c", "web"}, {"d", "api"}};
    // Homes are stored by conversation key, not by card id, so a home takes effect only through
    // this map.
    const PanelIdTexts keys{{"a", "ka"}, {"b", "kb"}, {"c", "kc"}, {"d", "kd"}};
    struct Case {
        std::string name;
        PanelCardHomes homes;
        std::set<std::string> keeping;
        std::vector<std::string> headers;
    };
    // Moving "a" alone would leave "d" in api, so the emptied cases move both. The group then
    // disappears unless keeping names it. A home that names an unknown group leaves the card where
    // its workspace put it, and this holds for a family header too while no card falls into that
    // family.
    const std::vector<Case> cases{
        {"unknown label ignored", PanelCardHomes{{{"ka", "nowhere"}}}, {}, {"api", "web"}},
        {"own group unchanged", PanelCardHomes{{{"ka", "api"}}}, {}, {"api", "web"}},
        {"emptied group deleted", PanelCardHomes{{{"ka", "web"}, {"kd", "web"}}}, {}, {"web"}},
        {"emptied group kept", PanelCardHomes{{{"ka", "web"}, {"kd", "web"}}}, {"api"}, {"api", "web"}},
        {"family home without sessions", PanelCardHomes{{{"kb", claudeFamily}}}, {}, {"api", "web"}},
    };
    for (const Case& c : cases) {
        const PanelGroups groups = organised(sessions, pane, c.homes, keys, {}, c.keeping);
        EXPECT_EQ(headers(groups), c.headers) << c.name;
    }
    // A family header is known once an available group names it.
    const PanelGroups family = organised(sessions, pane, PanelCardHomes{{{"kb", claudeFamily}}}, keys, {claudeFamily});
    EXPECT_EQ(headers(family), (std::vector<std::string>{"api", "web", claudeFamily}));
    // Only "b" has a home there. "c" stays behind, which is why web is still among the headers.
    EXPECT_EQ(family.groups[2].ids, std::vector<std::string>{"b"});
}

TEST(PanelGroupDerivation, keepsOnlyKnownEmptyGroups) {
    // Being in the keeping set is not enough: "beta" is not an available group and no card names
    // it, so only "alpha" is drawn, without cards.
    const PanelGroups groups = organised({}, {}, {}, {}, {"alpha"}, {"alpha", "beta"});
    EXPECT_TRUE(groups.pinned.empty());
    ASSERT_EQ(groups.groups.size(), 1u);
    EXPECT_EQ(groups.groups[0], (PanelGroup{"alpha", {}}));
}

TEST(PanelGroupDerivation, seatsGroupsByPinsThenOrderThenName) {
    const PanelSessions sessions{
        {"1", card(AgentActivity::idle, 0)},          {"2", card(AgentActivity::idle, 0)},
        {"3", card(AgentActivity::idle, 0)},          {"4", card(AgentActivity::idle, 0)},
        {"5", card(AgentActivity::idle, 0, "codex")}, {"6", card(AgentActivity::idle, 0, "gemini")},
        {"7", card(AgentActivity::idle, 0)},
    };
    const PanelIdTexts pane{{"1", "beta"}, {"2", "Zed"}, {"3", "alpha"}, {"4", "gamma"}};
    const PanelGroups plain = derivePanelGroups(sessions, pane);
    // Names compare by character code, so the capital puts "Zed" before "alpha". Family groups
    // come after the workspaces when nothing else ranks them.
    EXPECT_EQ(headers(plain), (std::vector<std::string>{"Zed", "alpha", "beta", "gamma", claudeFamily,
                                                         PanelFamily::header("codex"), PanelFamily::header("gemini")}));
    // The first set pins groups by label, the second pins cards by key.
    const PanelPins pins{{"gamma"}, {}};
    const PanelGroups arranged = derivePanelGroups(sessions, pane, pins, {}, {}, PanelGroupOrder({PanelFamily::header("gemini"), "beta"}),
                                                   PanelCardOrder::none(), PanelCardHomes::none(), {}, {}, {}, {}, {});
    // The pinned group leads, then the labels of the user's order, then the rest in their plain
    // order. A listed family may therefore sit above a workspace, as gemini does above beta.
    EXPECT_EQ(headers(arranged), (std::vector<std::string>{"gamma", PanelFamily::header("gemini"), "beta", "Zed", "alpha",
                                                            claudeFamily, PanelFamily::header("codex")}));
}

TEST(PanelGroupDerivation, ordersCardsByPinThenUserOrderThenStatusAndFreshness) {
    SessionSnapshot flare = card(AgentActivity::finishedFlare, 5);
    SessionSnapshot suppressed = card(AgentActivity::finishedFlare, 9);
    // A suppressed flare sorts as an idle card. Were it still ranked as a flare, its later entry,
    // 9 against 5, would put it ahead of "flare".
    suppressed.flareSuppressed = true;
    const PanelSessions sessions{
        {"pinnedIdle", card(AgentActivity::idle, 0)}, {"placed", card(AgentActivity::idle, 1)},
        {"working", card(AgentActivity::working, 2)}, {"flare", flare},
        {"suppressed", suppressed},                   {"newIdle", card(AgentActivity::idle, 8)},
        {"oldIdle", card(AgentActivity::idle, 3)},    {"tieB", card(AgentActivity::idle, 4)},
        {"tieA", card(AgentActivity::idle, 4)},
    };
    PanelIdTexts pane;
    for (const auto& [id, session] : sessions) pane[id] = "w";
    const PanelIdTexts pinKeys{{"pinnedIdle", "pk"}};
    // "other" matches no card and is simply passed over; "placed" is found through its key, not
    // its id.
    const PanelCardOrder order{{{"w", {"other", "placedKey"}}}};
    const PanelGroups groups = derivePanelGroups(sessions, pane, PanelPins{{}, {"pk"}}, pinKeys, {}, PanelGroupOrder::none(),
                                                 order, PanelCardHomes::none(), {{"placed", "placedKey"}}, {}, {}, {}, {});
    ASSERT_EQ(groups.groups.size(), 1u);
    // After the pinned and the placed card come working, then the flare, then the idle ones with
    // the latest entry first: 9, 8, 4, 4, 3. The two at 4 are ordered by id.
    EXPECT_EQ(groups.groups[0].ids, (std::vector<std::string>{"pinnedIdle", "placed", "working", "flare", "suppressed",
                                                               "newIdle", "tieA", "tieB", "oldIdle"}));
}
