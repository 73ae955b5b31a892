/*
 * Checks where each session card ends up on the panel and which rule is named when a card is
 * hidden. place takes one Input with the sessions, the drawn groups and optional roster data, and
 * returns a placement for each card id. The first test covers folders, buckets, pins and the
 * archive, and the second adds rows that bring panes, seats and workspace ids. The last test asks
 * hiddenReason directly, without building an Input.
 */
#include "TorvelCore/Liveness/VisibilityPlacements.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// Returned by reference from a static, so the clock outlives the cards made with it.
const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return TimePoint(std::chrono::seconds(1'738'314'000)); });
    return clock;
}

// The time given to the card lies 14000 s before the fixed clock's.
SessionSnapshot card(std::optional<std::string> cwd = std::nullopt) {
    SessionSnapshot made(TimePoint(std::chrono::seconds(1'738'300'000)), fixedClock());
    made.cwd = std::move(cwd);
    return made;
}

} // namespace

// Several cards fit more than one place, which shows the precedence. An archived card that needs
// input stays in its group, while a plain archived one leaves it although the group lists it. A
// pinned card goes to the plate, also in spite of its group. A card that is neither hidden,
// pinned, archived nor in a group is reported as hidden with the reason "undrawn".
TEST(VisibilityPlacements, placesEachCardWhereThePanelPutsIt) {
    std::map<std::string, SessionSnapshot> sessions;
    sessions.emplace("asking", card("/w/api"));
    sessions.at("asking").archived = true;
    sessions.at("asking").status = AgentActivity::needsInput;
    sessions.emplace("archived", card("/w/api"));
    sessions.at("archived").archived = true;
    sessions.emplace("hidden", card("/w/api"));
    sessions.emplace("pinned", card("/w/api"));
    sessions.emplace("undrawn", card("/w/api"));
    sessions.emplace("tools", card("/w/tools"));
    sessions.emplace("app", card("/w/src/app/"));
    sessions.emplace("srcapp", card("/w/src/app"));
    sessions.emplace("elsewhere", card("/w/other"));
    sessions.emplace("nofolder", card());
    sessions.emplace("home", card("~/code/site"));

    VisibilityPlacements::Input input;
    // Input holds just a pointer, so the map must stay alive until place has returned.
    input.sessions = &sessions;
    input.hidden = {"hidden"};
    input.home = "/home/u";
    input.grouping.pinned = {"pinned"};
    // A folder group's id is its label when the label fits the end of the card's folder: app and
    // src/app both fit /w/src/app, and a trailing slash does no harm. The second api group holds a
    // card from /w/other and one without a folder, so neither gets an id. The "No workspace"
    // prefix makes a bucket, whose id is the rest of the label in lower case.
    input.grouping.groups = {{"api", {"asking", "archived", "pinned"}},
                             {"No workspace \u00B7 Tools", {"tools"}},
                             {"app", {"app"}},
                             {"src/app", {"srcapp"}},
                             {"api", {"elsewhere", "nofolder"}},
                             {"site", {"home"}}};
    // The text contains the id, so the check shows that the callback was asked about the right
    // card. The undrawn card gets its fixed reason instead.
    input.hiddenReason = [](const std::string& id) { return "reason of " + id; };
    const std::map<std::string, VisibilityPlacement> placed = VisibilityPlacements::place(input);
    // Stops the test on a missing card, before the at() calls below could throw.
    ASSERT_EQ(placed.size(), sessions.size()) << "one placement per card";

    using Kind = VisibilityPlacement::Kind;
    using GroupKind = VisibilityPlacement::GroupKind;
    const auto group = [](GroupKind kind, std::optional<std::string> id) {
        VisibilityPlacement placement;
        placement.kind = Kind::group;
        placement.groupKind = kind;
        placement.groupId = std::move(id);
        return placement;
    };
    const auto only = [](Kind kind, std::optional<std::string> reason = std::nullopt) {
        VisibilityPlacement placement;
        placement.kind = kind;
        placement.hiddenReason = std::move(reason);
        return placement;
    };
    const std::map<std::string, VisibilityPlacement> expected = {
        {"asking", group(GroupKind::folder, "api")},
        {"archived", only(Kind::archived)},
        {"hidden", only(Kind::hidden, "reason of hidden")},
        {"pinned", only(Kind::plate)},
        {"undrawn", only(Kind::hidden, "undrawn")},
        {"tools", group(GroupKind::bucket, "tools")},
        {"app", group(GroupKind::folder, "app")},
        {"srcapp", group(GroupKind::folder, "src/app")},
        {"elsewhere", group(GroupKind::folder, std::nullopt)},
        {"nofolder", group(GroupKind::folder, std::nullopt)},
        {"home", group(GroupKind::folder, "site")},
    };
    for (const auto& [id, placement] : expected) EXPECT_EQ(placed.at(id), placement) << id;
}

// The group id comes from the row when the card's own label is the group's, as for labelled with
// ws-row. The other grouped cards get ws-known from the label lookup, even rosterOnly, whose row
// also says ws-row. A pane is reported for the archived card too, though it has no group.
TEST(VisibilityPlacements, herdrRowsGiveWorkspaceGroupsPanesAndSeats) {
    using Placement = VisibilityPlacement;
    std::map<std::string, SessionSnapshot> sessions;
    sessions.emplace("labelled", card("/w/api"));
    sessions.emplace("unrowed", card("/w/api"));
    sessions.emplace("rosterOnly", card("/w/x"));
    sessions.emplace("listed", card("/w/x"));
    // The optional needs a value before its sessionID can be set on the next line. That id, not
    // the card's key, is what the row p3 matches.
    sessions.at("listed").claudeAgentListIdentity = ClaudeAgentList::Identity{};
    sessions.at("listed").claudeAgentListIdentity->sessionID = "conv-1";
    sessions.emplace("daemon", card("/w/x"));
    sessions.at("daemon").source = "codex";
    // This outranks a matching session id: the row for daemon names the card itself, yet the seat
    // is codexTitle and not herdrRef.
    sessions.at("daemon").codexDaemonHosted = true;
    sessions.emplace("archived", card("/w/x"));
    sessions.at("archived").archived = true;

    VisibilityPlacements::Input input;
    input.sessions = &sessions;
    input.grouping.groups = {{"Backend", {"labelled", "unrowed", "rosterOnly", "listed", "daemon"}}};
    input.hiddenReason = [](const std::string&) { return std::string("unknown"); };
    input.workspaceLabels = {{"labelled", "Backend"}, {"unrowed", "Backend"}};
    input.workspaceIdForLabel = [](const std::string& label) -> std::optional<std::string> {
        if (label == "Backend") return "ws-known";
        return std::nullopt;
    };
    const auto row = [](std::string pane, std::optional<std::string> session) {
        HerdrWitnessAgent agent;
        agent.paneID = std::move(pane);
        agent.sessionID = std::move(session);
        agent.workspaceID = "ws-row";
        return agent;
    };
    // The session id in the row settles the seat: the card's own id or its listed id gives
    // herdrRef, while a missing or foreign one gives captured.
    input.rows = {{"labelled", row("p1", "labelled")},
                  {"rosterOnly", row("p2", std::nullopt)},
                  {"listed", row("p3", "conv-1")},
                  {"daemon", row("p4", "daemon")},
                  {"archived", row("p5", "someone-else")}};
    PanelCardHomes homes;
    // A card is homed when the home stored under its conversation key is the group it is drawn in.
    // labelled has Backend for both; unrowed is drawn in Backend but has its home elsewhere.
    homes.byKey = {{"key-labelled", "Backend"}, {"key-unrowed", "Elsewhere"}};
    input.homes = &homes;
    input.conversationKeys = {{"labelled", "key-labelled"}, {"unrowed", "key-unrowed"}};
    const std::map<std::string, Placement> placed = VisibilityPlacements::place(input);

    struct Case {
        const char* id;
        Placement::Kind kind;
        std::optional<Placement::GroupKind> groupKind;
        std::optional<std::string> groupId;
        std::optional<std::string> pane;
        std::optional<Placement::Seat> seat;
        bool homed;
    } cases[] = {
        {"labelled", Placement::Kind::group, Placement::GroupKind::workspace, "ws-row", "p1", Placement::Seat::herdrRef, true},
        // Its label heads the group but no row joins it: the roster's label lookup names the workspace.
        {"unrowed", Placement::Kind::group, Placement::GroupKind::workspace, "ws-known", std::nullopt, std::nullopt, false},
        {"rosterOnly", Placement::Kind::group, Placement::GroupKind::workspace, "ws-known", "p2", Placement::Seat::captured, false},
        {"listed", Placement::Kind::group, Placement::GroupKind::workspace, "ws-known", "p3", Placement::Seat::herdrRef, false},
        {"daemon", Placement::Kind::group, Placement::GroupKind::workspace, "ws-known", "p4", Placement::Seat::codexTitle, false},
        {"archived", Placement::Kind::archived, std::nullopt, std::nullopt, "p5", Placement::Seat::captured, false},
    };
    // Fields are compared one by one, so a failure shows which part of the placement differs.
    for (const Case& test : cases) {
        const Placement& got = placed.at(test.id);
        EXPECT_EQ(got.kind, test.kind) << test.id;
        EXPECT_EQ(got.groupKind, test.groupKind) << test.id;
        EXPECT_EQ(got.groupId, test.groupId) << test.id;
        EXPECT_EQ(got.pane, test.pane) << test.id;
        EXPECT_EQ(got.seat, test.seat) << test.id;
        EXPECT_EQ(got.homed, test.homed) << test.id;
    }

    // The homes pointer may be null; the stored conversation keys then have no effect.
    input.homes = nullptr;
    EXPECT_FALSE(VisibilityPlacements::place(input).at("labelled").homed) << "no card homes: nothing is homed";
}

// The order of the rules shows where two apply: an orphan in a hidden folder is orphanChild and
// not pattern, and a headless run that is also returning is automated and not returning. A pin
// switches all of them off, so even a card that meets every rule gives unknown.
TEST(VisibilityPlacements, aHiddenCardIsNamedByTheFirstRuleThatHidesItAlone) {
    // Stands in for the real test of a headless run: the loop below marks a card by giving it this
    // provider id.
    const auto headless = [](const SessionSnapshot& session) { return session.providerSessionId == std::optional<std::string>("headless"); };
    VisibilityRuleSettings settings;
    settings.patterns = "/tmp/scratch";
    settings.hideHeadless = true;
    // The returning cases leave 200 hours between the last real interaction and the reappearance,
    // 32 more than this window.
    settings.returnWindowHours = 168;
    const TimePoint reappeared(std::chrono::seconds(1'738'300'000));

    struct Case {
        const char* name;
        std::optional<std::string> cwd;
        bool orphan;
        bool isHeadless;
        bool returning;
        bool pinned;
        std::string reason;
    } cases[] = {
        {"a folder pattern only", "/tmp/scratch/x", false, false, false, false, "pattern"},
        {"an orphan child task in a hidden folder", "/tmp/scratch/x", true, false, false, false, "orphanChild"},
        {"a headless run outside the return window", "/w/a", false, true, true, false, "automated"},
        {"a returning session", "/w/a", false, false, true, false, "returning"},
        {"nothing hides it on its own", "/w/a", false, false, false, false, "unknown"},
        {"pinned: no rule hides it", "/tmp/scratch/x", true, true, true, true, "unknown"},
    };
    for (const Case& test : cases) {
        SessionSnapshot session = card(test.cwd);
        session.source = "claude";
        if (test.isHeadless) session.providerSessionId = "headless";
        if (test.returning) {
            session.reappearedAt = reappeared;
            session.lastRealInteractionAt = reappeared - std::chrono::hours(200);
        }
        // Holds the same id that is passed to hiddenReason, since orphans are looked up by id and
        // not by a field of the card.
        const std::set<std::string> orphans = test.orphan ? std::set<std::string>{"s"} : std::set<std::string>{};
        EXPECT_EQ(VisibilityPlacements::hiddenReason("s", &session, test.pinned, settings, orphans, headless), test.reason)
            << test.name;
    }
    // A null session is allowed and names no rule.
    EXPECT_EQ(VisibilityPlacements::hiddenReason("s", nullptr, false, settings, {}, headless), "unknown") << "gone";
}
