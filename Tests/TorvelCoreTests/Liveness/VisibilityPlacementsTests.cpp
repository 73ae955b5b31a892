#include "TorvelCore/Liveness/VisibilityPlacements.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return TimePoint(std::chrono::seconds(1'738'314'000)); });
    return clock;
}

SessionSnapshot card(std::optional<std::string> cwd = std::nullopt) {
    SessionSnapshot made(TimePoint(std::chrono::seconds(1'738'300'000)), fixedClock());
    made.cwd = std::move(cwd);
    return made;
}

} // namespace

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
    input.sessions = &sessions;
    input.hidden = {"hidden"};
    input.home = "/home/u";
    input.grouping.pinned = {"pinned"};
    input.grouping.groups = {{"api", {"asking", "archived", "pinned"}},
                             {"No workspace \u00B7 Tools", {"tools"}},
                             {"app", {"app"}},
                             {"src/app", {"srcapp"}},
                             {"api", {"elsewhere", "nofolder"}},
                             {"site", {"home"}}};
    input.hiddenReason = [](const std::string& id) { return "reason of " + id; };
    const std::map<std::string, VisibilityPlacement> placed = VisibilityPlacements::place(input);
    ASSERT_EQ(placed.size(), sessions.size()) << "one placement per card";

    const auto group = [](std::string kind, std::optional<std::string> id) {
        VisibilityPlacement placement;
        placement.kind = "group";
        placement.groupKind = std::move(kind);
        placement.groupId = std::move(id);
        return placement;
    };
    const auto only = [](std::string kind, std::optional<std::string> reason = std::nullopt) {
        VisibilityPlacement placement;
        placement.kind = std::move(kind);
        placement.hiddenReason = std::move(reason);
        return placement;
    };
    const std::map<std::string, VisibilityPlacement> expected = {
        {"asking", group("folder", "api")},
        {"archived", only("archived")},
        {"hidden", only("hidden", "reason of hidden")},
        {"pinned", only("plate")},
        {"undrawn", only("hidden", "undrawn")},
        {"tools", group("bucket", "tools")},
        {"app", group("folder", "app")},
        {"srcapp", group("folder", "src/app")},
        {"elsewhere", group("folder", std::nullopt)},
        {"nofolder", group("folder", std::nullopt)},
        {"home", group("folder", "site")},
    };
    for (const auto& [id, placement] : expected) EXPECT_EQ(placed.at(id), placement) << id;
}

TEST(VisibilityPlacements, aHiddenCardIsNamedByTheFirstRuleThatHidesItAlone) {
    const auto headless = [](const SessionSnapshot& session) { return session.providerSessionId == std::optional<std::string>("headless"); };
    VisibilityRuleSettings settings;
    settings.patterns = "/tmp/scratch";
    settings.hideHeadless = true;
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
        const std::set<std::string> orphans = test.orphan ? std::set<std::string>{"s"} : std::set<std::string>{};
        EXPECT_EQ(VisibilityPlacements::hiddenReason("s", &session, test.pinned, settings, orphans, headless), test.reason)
            << test.name;
    }
    EXPECT_EQ(VisibilityPlacements::hiddenReason("s", nullptr, false, settings, {}, headless), "unknown") << "gone";
}
