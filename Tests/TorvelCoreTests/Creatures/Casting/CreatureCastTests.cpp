/*
 * Checks how CreatureCast picks a creature for a session and what it leaves in the settings. A
 * request goes first to the rules and then to the assignment mode, which seats it by session,
 * project or agent, or gives everyone a single creature. Seats live in stored books, and a recency
 * list per collection steers the rotation. Most tests therefore cast a few ids in a fixed order
 * and then inspect the stored JSON; the order of the calls is part of what they check. Others
 * write stored values first and reopen the registry so that it reads them.
 */
#include "TorvelCore/Creatures/Casting/CreatureRuleList.h"
#include "TorvelCoreTests/Creatures/Casting/CreatureCastFixture.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::CreatureCastFixture;

namespace {

std::vector<std::string> ids(const std::vector<SpeciesSpec>& species) {
    std::vector<std::string> list;
    for (const SpeciesSpec& each : species) list.push_back(each.id);
    return list;
}

// The order counts: an empty store hands out seats in this sequence, and the tests rely on it for
// their expected ids.
const std::vector<std::string> celestial{"helion-coronatus", "ansa", "accretia-dopplerii", "halleywisp", "lunula-pallida"};

} // namespace

TEST(CreatureCast, aFreshStoreStartsWithTheDefaults) {
    CreatureCastFixture f;
    EXPECT_EQ(f.cast->activeCollectionID(), "celestial");
    // The default mode is in force without being stored, so a mode nobody chose can be told from a
    // chosen one.
    EXPECT_EQ(f.cast->storedAssignmentMode(), std::nullopt);
    EXPECT_EQ(f.cast->assignmentMode(), CreatureAssignmentMode::perProject);
    EXPECT_TRUE(f.cast->rules().empty());
    EXPECT_TRUE(f.cast->recentProjectKeys().empty());
    EXPECT_EQ(ids(f.cast->seatingCast()), celestial);
}

TEST(CreatureCast, theActiveCollectionFallsBackAndTheMenagerieHoldsEveryone) {
    CreatureCastFixture f;
    // This bypasses the registry, which is why reopen follows before anything is checked.
    f.settings.defaults->set("menagerie", "creatureCollection");
    f.reopen();
    EXPECT_EQ(f.cast->seatingCast().size(), 25u);
    EXPECT_EQ(f.cast->seatingCast()[5].id, "frothneck");
    f.settings.defaults->set("nebula", "creatureCollection");
    f.reopen();
    // An unknown id is kept as the stored choice, while the collection actually used falls back to
    // celestial.
    EXPECT_EQ(f.cast->activeCollectionID(), "nebula");
    EXPECT_EQ(f.cast->activeCollection().id, "celestial");
    f.settings.defaults->set("zovuv-starlight", "creatureCollection");
    f.reopen();
    EXPECT_EQ(f.cast->activeCollection().name, "Rivad Starlight");
    // A Rivad collection has no species to rotate through, yet it still casts: sessions get the
    // variant itself.
    EXPECT_TRUE(f.cast->seatingCast().empty());
    EXPECT_EQ(f.cast_id("s1"), "zovuv-starlight");
    EXPECT_EQ(f.cast->rotationZovuvSeat(), std::nullopt);

    // With no collections supplied, the stored Rivad choice still resolves, but a pool that is
    // looked up by name is empty.
    const auto empty = f.make({});
    EXPECT_EQ(empty->activeCollection().id, "zovuv-starlight");
    EXPECT_TRUE(empty->poolSpecies("celestial").empty());
}

TEST(CreatureCast, switchingCollectionsEmptiesTheBooksAndBringsBackTheirRecency) {
    CreatureCastFixture f;
    f.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    EXPECT_EQ(f.cast_id("s1"), "helion-coronatus");
    EXPECT_EQ(f.cast_id("s2"), "ansa");
    // Choosing the collection already in use stores the choice and leaves both seats alone.
    f.cast->setActiveCollection("celestial");
    EXPECT_EQ(f.settings.stored().at("creatureCollection"), UserDefaults::Value("celestial"));
    EXPECT_EQ(f.settings.json("creatureAssignments").size(), 2u);

    f.cast->setActiveCollection("abyss");
    EXPECT_EQ(f.settings.json("creatureAssignments"), JSON::object());
    EXPECT_EQ(f.settings.json("creatureProjectAssignments"), JSON::object());
    // The session and project books are stored as empty objects, but no agent book is created.
    EXPECT_EQ(f.settings.json("creatureAgentAssignments"), nullptr);
    EXPECT_EQ(f.cast_id("s1"), "lure");
    f.cast->setActiveCollection("celestial");
    // Back in the celestial collection its recency stands: the next seat goes to one never seated.
    EXPECT_EQ(f.cast_id("s3"), "accretia-dopplerii");
}

TEST(CreatureCast, settersStoreWhatTheyAcceptAndIgnoreTheRest) {
    CreatureCastFixture f;
    f.cast->setSingleSpecies("nobody");
    EXPECT_FALSE(f.settings.stored().contains("creatureSingleSpecies"));
    // A Rivad id is accepted as the single creature as well as a species id.
    f.cast->setSingleSpecies("zovuv-starlight");
    EXPECT_EQ(f.cast->singleSpeciesID(), "zovuv-starlight");
    f.cast->setSingleSpecies("pinch");
    EXPECT_EQ(f.cast->singleSpeciesSelectionID(), "pinch");
    // A collection id that is no Rivad look is ignored, and nothing gets stored.
    f.cast->setRotationZovuv("abyss");
    EXPECT_FALSE(f.settings.stored().contains("creatureRotationZovuv"));
    // Unlike the single species, an idle species that nobody knows is taken as it is. The idle
    // test further down shows that casting then goes by the mode.
    f.cast->setIdleSpecies("nobody");
    EXPECT_EQ(f.cast->idleSpeciesID(), "nobody");
    const int before = f.castChanges;
    f.cast->setAssignmentMode(CreatureAssignmentMode::perProject);
    f.cast->setAssignmentMode(CreatureAssignmentMode::perProject);
    // Of the two calls one publishes. The first counts although perProject was already in force by
    // default, because nothing was stored yet; the second changes nothing.
    EXPECT_EQ(f.castChanges, before + 1);

    f.settings.defaults->set("celestial", "creatureActivePoolCompat");
    f.reopen();
    // This value reads as no pool, but reading does not clean it up. The key stays until it is
    // consumed.
    EXPECT_EQ(f.cast->activePoolCompatID(), std::nullopt);
    EXPECT_TRUE(f.settings.stored().contains("creatureActivePoolCompat"));
    f.cast->consumeActivePoolCompat();
    EXPECT_FALSE(f.settings.stored().contains("creatureActivePoolCompat"));
}

TEST(CreatureCast, recentProjectsKeepTwelveNewestFirst) {
    CreatureCastFixture f;
    JSON twenty = JSON::array();
    for (int i = 0; i < 20; ++i) twenty.push_back("/p" + std::to_string(i));
    f.settings.setJSON(twenty.dump(), "creatureRecentProjects");
    f.reopen();
    // Loading cuts the twenty stored keys to the first twelve, /p0 to /p11.
    ASSERT_EQ(f.cast->recentProjectKeys().size(), 12u);
    // A key already listed moves to the front, so the length stays at twelve. A new key then
    // pushes out the last one, /p11, which leaves /p10 at the back.
    f.cast->noteProject("/p5");
    EXPECT_EQ(f.cast->recentProjectKeys().front(), "/p5");
    EXPECT_EQ(f.cast->recentProjectKeys().size(), 12u);
    f.cast->noteProject("/new");
    EXPECT_EQ(f.cast->recentProjectKeys().front(), "/new");
    EXPECT_EQ(f.cast->recentProjectKeys().back(), "/p10");
}

TEST(CreatureCast, storedValuesOfTheWrongShapeReadAsDefaults) {
    CreatureCastFixture f;
    // Three kinds of damage: a list where a map belongs, a map with a number as value, and text
    // where a list belongs. Each is read as empty, so the first session gets the first creature
    // and its book is written afresh.
    f.settings.setJSON(R"(["a"])", "creatureAssignments");
    f.settings.setJSON(R"({"x":1})", "creatureProjectAssignments");
    f.settings.defaults->set("text", "creatureRecentProjects");
    f.reopen();
    f.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    EXPECT_EQ(f.cast_id("s1"), "helion-coronatus");
    EXPECT_EQ(f.settings.json("creatureAssignments"), (JSON{{"s1", "helion-coronatus"}}));
}

TEST(CreatureCast, sessionSeatsRotateThroughTheCastAndShareOnlyWhenEveryoneIsHeld) {
    CreatureCastFixture f;
    f.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.cast_id("s" + std::to_string(i)), celestial[static_cast<std::size_t>(i)]);
    // All five are held by now, so the one seated longest ago is shared. It then counts as the
    // latest and goes to the back of the recency list.
    EXPECT_EQ(f.cast_id("s5"), "helion-coronatus");
    EXPECT_EQ(f.settings.json("creatureRecency.celestial").back(), "helion-coronatus");
    // The set names the live sessions; s1 is left out and loses its seat.
    f.cast->prune({"s0", "s2", "s3", "s4", "s5"});
    // s1's ansa is free again and the only creature nobody holds.
    EXPECT_EQ(f.cast_id("s6"), "ansa");
    // A seated session is answered from its book and writes nothing.
    const auto written = f.settings.stored();
    EXPECT_EQ(f.cast_id("s6"), "ansa");
    EXPECT_EQ(f.settings.stored(), written);
    f.reopen();
    // The seat comes from the stored book, since the new registry has cast nothing yet.
    EXPECT_EQ(f.cast_id("s3"), "halleywisp");
}

TEST(CreatureCast, freeCreaturesNeverSeatedComeBeforeTheOneSeatedLongestAgo) {
    CreatureCastFixture f;
    f.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    // Recency runs from the oldest seat to the newest. The three creatures not on the list are
    // seated first, in cast order, then lunula-pallida, then ansa.
    f.settings.setJSON(R"(["lunula-pallida","ansa"])", "creatureRecency.celestial");
    f.reopen();
    EXPECT_EQ(f.cast_id("a"), "helion-coronatus");
    EXPECT_EQ(f.cast_id("b"), "accretia-dopplerii");
    EXPECT_EQ(f.cast_id("c"), "halleywisp");
    EXPECT_EQ(f.cast_id("d"), "lunula-pallida");
    EXPECT_EQ(f.cast_id("e"), "ansa");
}

TEST(CreatureCast, rivadTakesTheNextNewSeatOnceAndKeepsItsLook) {
    CreatureCastFixture f;
    f.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    f.cast->setRotationZovuv("zovuv-starlight");
    EXPECT_EQ(f.cast_id("s1"), "zovuv-starlight");
    // The book stores one id for Rivad whatever the look, and the look comes from the current
    // setting. That is why the later change to zovuv-classic shows on s1 without a new seat.
    EXPECT_EQ(f.settings.json("creatureAssignments")["s1"], "zovuv-classic");
    // Sessions s2 to s6 use up the five species, so everyone is held when the seventh arrives.
    for (int i = 2; i <= 6; ++i) EXPECT_NE(f.cast_id("s" + std::to_string(i)), "zovuv-starlight");
    // Everyone held: a seventh shares a species, never Rivad.
    EXPECT_NE(f.cast_id("s7").rfind("zovuv", 0), 0u);
    f.cast->setRotationZovuv("zovuv-classic");
    EXPECT_EQ(f.cast_id("s1"), "zovuv-classic");
    f.cast->setRotationZovuv("");
    EXPECT_EQ(f.cast->casting(std::string("s1"), std::nullopt, std::nullopt, std::string("claude")).zovuvVariant(), nullptr);
}

TEST(CreatureCast, rulesOutrankTheModeInScopeOrder) {
    CreatureCastFixture f;
    using enum CreatureRuleScope;
    f.cast->setRule(f.rule(project, "/work/app", "lure"));
    f.cast->setRule(f.rule(session, "s1", "pinch"));
    EXPECT_EQ(f.cast_id("s1", "/work/app"), "pinch");
    EXPECT_EQ(f.cast_id("s2", "/work/app"), "lure");
    // An unusable session rule decides nonetheless: the seat falls back to the mode.
    f.cast->setRule(f.rule(session, "s1", "nobody"));
    // The project rule for lure is not tried as a second choice: the mode seats /work/app and
    // gives it the first creature of the collection.
    EXPECT_EQ(f.cast_id("s1", "/work/app"), "helion-coronatus");

    // The source " Cowork " is trimmed, lowercased and counted as claude-app before the rule is
    // looked up. By contrast, "Codex" with a capital does not reach the codex rule below.
    f.cast->setRule(f.rule(cli, "claude-app", "bell"));
    EXPECT_EQ(f.cast_id("c1", std::nullopt, std::nullopt, std::string(" Cowork ")), "bell");
    f.cast->setRule(f.rule(cli, "codex", "coil"));
    EXPECT_EQ(f.cast_id("x1", std::nullopt, std::nullopt, std::string("codex")), "coil");
    EXPECT_NE(f.cast_id("x2", std::nullopt, std::nullopt, std::string("Codex")), "coil");

    CreatureRule hashed = f.rule(pane, "w7", std::nullopt, "abyss");
    // The helper made a rotating rule because no species was given. Hashing depends on the pane
    // and not on the session, so h1 and h2 agree, and as no seat is taken nothing is written.
    hashed.assignment = CreatureRuleAssignment::hash;
    f.cast->setRule(hashed);
    const auto written = f.settings.stored();
    const std::string first = f.cast_id("h1", std::nullopt, std::string("w7"));
    EXPECT_EQ(f.cast_id("h2", std::nullopt, std::string("w7")), first);
    EXPECT_EQ(f.settings.stored(), written);
}

TEST(CreatureCast, rotatingRulesSeatRivadOnlyWhenTheyFollowTheCollection) {
    CreatureCastFixture f;
    using enum CreatureRuleScope;
    f.cast->setRotationZovuv("zovuv-classic");
    f.cast->setRule(f.rule(project, "/a", std::nullopt, "menagerie"));
    f.cast->setRule(f.rule(project, "/b", std::nullopt, "abyss"));
    // The rule over the menagerie takes the waiting Rivad seat. It is noted in a book of that
    // pool, under the project and with the one id that stands for Rivad, while the abyss rule gets
    // a species.
    EXPECT_EQ(f.cast_id("s1", "/a"), "zovuv-classic");
    EXPECT_EQ(f.settings.json("creatureRuleAssignments.menagerie")["/a"], "zovuv-classic");
    EXPECT_EQ(f.cast_id("s2", "/b"), "lure");
    // A Rivad id as the pool gives that look directly, even though the rotation is set to the
    // classic one.
    f.cast->setRule(f.rule(project, "/c", std::nullopt, "zovuv-starlight"));
    EXPECT_EQ(f.cast_id("s3", "/c"), "zovuv-starlight");
}

TEST(CreatureCast, aProjectInheritsTheCreatureOfItsFirstSession) {
    CreatureCastFixture f;
    f.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    // A seat taken in session mode does not hold helion-coronatus back from s1 once projects are
    // seated.
    f.cast_id("warm-up");
    f.cast->setAssignmentMode(CreatureAssignmentMode::perProject);
    EXPECT_EQ(f.cast_id("s1"), "helion-coronatus");
    // Without a project the session id serves as the key. When s2 turns up in /work/b on the next
    // line, its entry moves to that path, so the creature on screen does not change.
    EXPECT_EQ(f.cast_id("s2"), "ansa");
    EXPECT_EQ(f.cast_id("s2", "/work/b"), "ansa");
    EXPECT_EQ(f.settings.json("creatureProjectAssignments"), (JSON{{"s1", "helion-coronatus"}, {"/work/b", "ansa"}}));
    EXPECT_EQ(f.cast_id("s3", "/work/b"), "ansa");
    // A project that already has a creature gives it to the session that learns it.
    EXPECT_EQ(f.cast_id("s1", "/work/b"), "ansa");
    // s1 gives up helion-coronatus for the project's ansa, and its own entry has to go, or the
    // creature would stay held by nobody.
    EXPECT_FALSE(f.settings.json("creatureProjectAssignments").contains("s1"));
}

TEST(CreatureCast, claudeAppSessionsShareOneSeatInProjectAndAgentModes) {
    CreatureCastFixture f;
    // The two differ in session, project and source, yet share one entry under claude-app in place
    // of /x and /y.
    EXPECT_EQ(f.cast_id("chat", std::string("/x"), std::nullopt, std::string("claudechat")),
              f.cast_id("task", std::string("/y"), std::nullopt, std::string("cowork")));
    EXPECT_TRUE(f.settings.json("creatureProjectAssignments").contains("claude-app"));
    f.cast->setAssignmentMode(CreatureAssignmentMode::perAgent);
    EXPECT_EQ(f.cast_id("chat", std::nullopt, std::nullopt, std::string("claudechat")),
              f.cast_id("task", std::nullopt, std::nullopt, std::string("COWORK")));
    // With no source there is no agent to seat, so the session gets an entry of its own. The
    // prefix keeps it apart from agent names.
    f.cast_id("lonely", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(f.settings.json("creatureAgentAssignments").contains("session:lonely"));
    EXPECT_EQ(f.cast->agentUnit(std::string(" Claude ")), "claude");
    // An unknown name gives no unit, while " Claude " is trimmed and lowercased to a known one.
    EXPECT_EQ(f.cast->agentUnit(std::string("no-such-agent")), std::nullopt);
}

TEST(CreatureCast, theIdleCreatureFollowsTheIslandChoiceThenTheMode) {
    CreatureCastFixture f;
    // No session id stands for the idle creature, which follows the mode until an idle species is
    // chosen.
    EXPECT_EQ(f.cast_id(std::nullopt), "helion-coronatus");
    f.cast->setIdleSpecies("zovuv-starlight");
    EXPECT_EQ(f.cast_id(std::nullopt), "zovuv-starlight");
    f.cast->setIdleSpecies("tuxling");
    EXPECT_EQ(f.cast_id(std::nullopt), "tuxling");
    // An id that matches no creature leaves the choice to the mode, here the single creature coil.
    f.cast->setIdleSpecies("nobody");
    f.cast->setAssignmentMode(CreatureAssignmentMode::single);
    f.cast->setSingleSpecies("coil");
    EXPECT_EQ(f.cast_id(std::nullopt), "coil");
    EXPECT_EQ(f.cast_id("s1", "/p"), "coil");
}

TEST(CreatureCast, showingRivadAtOnceSeatsItOnADrawnSession) {
    CreatureCastFixture f;
    f.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    f.cast_id("s1");
    f.cast_id("s2");
    const std::vector<SessionSeatRequest> drawn{{"s2", std::nullopt, std::nullopt, "claude"}, {"s1", std::nullopt, std::nullopt, "claude"}};
    const int before = f.castChanges;
    // With drawn sessions passed in, Rivad does not wait for the next new seat: s2, first in the
    // list, gives up ansa for it. s1 keeps its creature, and Rivad becomes the newest entry in the
    // recency list.
    f.cast->setRotationZovuv("zovuv-starlight", drawn);
    EXPECT_GT(f.castChanges, before);
    EXPECT_EQ(f.cast_id("s2"), "zovuv-starlight");
    EXPECT_EQ(f.cast_id("s1"), "helion-coronatus");
    EXPECT_EQ(f.settings.json("creatureRecency.celestial").back(), "zovuv-classic");
    // Changing the look re-seats nothing.
    f.cast->setRotationZovuv("zovuv-classic", {{"s1", std::nullopt, std::nullopt, "claude"}});
    EXPECT_EQ(f.cast_id("s2"), "zovuv-classic");

    CreatureCastFixture g;
    g.cast->setAssignmentMode(CreatureAssignmentMode::perSession);
    // Here Rivad is held by a session that is not on screen. Turning the rotation on with nothing
    // drawn removes that seat and Rivad's place in the recency list, which leaves it free for the
    // next new session.
    g.settings.setJSON(R"({"gone":"zovuv-classic"})", "creatureAssignments");
    g.settings.setJSON(R"(["zovuv-classic","ansa"])", "creatureRecency.celestial");
    g.reopen();
    g.cast->setRotationZovuv("zovuv-classic", {});
    EXPECT_EQ(g.settings.json("creatureAssignments"), JSON::object());
    EXPECT_EQ(g.settings.json("creatureRecency.celestial"), (JSON{"ansa"}));
}

TEST(CreatureCast, castingPublishesNothingAndNotesANewProjectLater) {
    CreatureCastFixture f;
    const int changes = f.castChanges;
    // Casting only queues the note about the project. The list, its callback and the stored value
    // change when the queue is drained.
    EXPECT_EQ(f.cast_id("s1", "/tmp/app"), "helion-coronatus");
    EXPECT_EQ(f.castChanges, changes);
    EXPECT_TRUE(f.cast->recentProjectKeys().empty());
    f.executor.drain();
    EXPECT_EQ(f.cast->recentProjectKeys(), (std::vector<std::string>{"/tmp/app"}));
    EXPECT_EQ(f.recentChanges, 1);
    EXPECT_EQ(f.settings.json("creatureRecentProjects"), (JSON{"/tmp/app"}));
    f.cast_id("s2", "/tmp/app");
    // A project already on the list queues no second note.
    EXPECT_EQ(f.executor.pendingCount(), 0u);

    // A note still queued when the registry goes does nothing.
    f.cast_id("s3", "/tmp/other");
    f.cast.reset();
    f.executor.drain();
}

// There is one project more than the list holds. If the one pushed out were noted again at its
// next cast, it would push out another, and every round would write and publish. The count of 13
// shows that each project is noted once over all the rounds.
TEST(CreatureCast, thirteenProjectsOnScreenSettleInsteadOfEvictingEachOtherForEver) {
    CreatureCastFixture f;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 13; ++i) f.cast_id("s" + std::to_string(i), "/p" + std::to_string(i));
        f.executor.drain();
    }
    EXPECT_EQ(f.cast->recentProjectKeys().size(), 12u);
    const auto settled = f.settings.stored();
    for (int i = 0; i < 13; ++i) f.cast_id("s" + std::to_string(i), "/p" + std::to_string(i));
    f.executor.drain();
    EXPECT_EQ(f.settings.stored(), settled);
    EXPECT_EQ(f.recentChanges, 13);
}

TEST(CreatureCast, settingAndRemovingRulesKeepsOnePerScopeAndTarget) {
    CreatureCastFixture f;
    using enum CreatureRuleScope;
    f.cast->setRule(f.rule(project, "/a", "lure"));
    f.cast->setRule(f.rule(cli, "codex", "bell"));
    // Same scope and target as the first rule, so it replaces that one and goes to the end of the
    // list, behind the codex rule.
    f.cast->setRule(f.rule(project, "/a", std::nullopt, "abyss"));
    ASSERT_EQ(f.cast->rules().size(), 2u);
    EXPECT_EQ(f.cast->rules().back().pool, "abyss");
    EXPECT_EQ(f.cast->rules().back().speciesID, std::nullopt);
    const auto written = f.settings.stored();
    f.cast->removeRule(session, "nobody");
    // Removing a rule that does not exist writes nothing.
    EXPECT_EQ(f.settings.stored(), written);
    f.cast->removeRule(project, "/a");
    EXPECT_EQ(f.cast->rules().size(), 1u);
    f.reopen();
    EXPECT_EQ(f.cast->rules().size(), 1u);
}

TEST(CreatureCast, aCardsPinClearsTheRulesThatWouldHideIt) {
    CreatureCastFixture f;
    using enum CreatureRuleScope;
    f.cast->setRule(f.rule(session, "s1", "lure"));
    f.cast->setRule(f.rule(pane, "w1", "bell"));
    f.cast->setRule(f.rule(cli, "claude", "coil"));
    f.cast->setRule(f.rule(session, "s2", "pinch"));
    // The new project rule would be hidden by a rule on this session or this pane, so both go. The
    // cli rule stays because it ranks below a project, and the rule on s2 stays because it
    // concerns another session.
    f.cast->setRuleClearingOutranked(f.rule(project, "/a", "whorl"), "s1", std::string("w1"), std::string("/a"));
    std::vector<std::string> left;
    for (const CreatureRule& each : f.cast->rules()) left.push_back(each.bookUnit());
    // Units of panes and agents carry a prefix, those of sessions and projects do not.
    EXPECT_EQ(left, (std::vector<std::string>{"cli:claude", "s2", "/a"}));
    f.cast->setRule(f.rule(pane, "w2", "bell"));
    // No pane is named here, so no pane rule can be in the way and w2 keeps its own.
    f.cast->setRuleClearingOutranked(f.rule(project, "/b", "whorl"), "s9", std::nullopt, std::string("/b"));
    EXPECT_NE(f.cast->rule(pane, "w2"), nullptr);
    // A session rule comes first in scope order, so nothing needs clearing; it just replaces the
    // earlier pinch of s2.
    f.cast->setRuleClearingOutranked(f.rule(session, "s2", "lure"), "s2", std::string("w2"), std::string("/b"));
    EXPECT_NE(f.cast->rule(project, "/b"), nullptr);
    EXPECT_EQ(*f.cast->rule(session, "s2")->speciesID, "lure");
}

TEST(CreatureCast, pruningKeepsProjectsAgentsAndLiveSessions) {
    CreatureCastFixture f;
    f.settings.setJSON(R"({"s1":"ansa","gone":"lure"})", "creatureAssignments");
    f.settings.setJSON(R"({"/work":"ansa","claude-app":"bell","s1":"coil","gone":"lure"})", "creatureProjectAssignments");
    f.settings.setJSON(R"({"codex":"ansa","session:s1":"coil","session:gone":"lure"})", "creatureAgentAssignments");
    f.reopen();
    // Each book drops the entries of sessions that are not live. Paths, claude-app and codex
    // belong to no session and stay, and in the agent book the id behind session: is what counts.
    f.cast->prune({"s1"});
    EXPECT_EQ(f.settings.json("creatureAssignments"), (JSON{{"s1", "ansa"}}));
    EXPECT_EQ(f.settings.json("creatureProjectAssignments"), (JSON{{"/work", "ansa"}, {"claude-app", "bell"}, {"s1", "coil"}}));
    EXPECT_EQ(f.settings.json("creatureAgentAssignments"), (JSON{{"codex", "ansa"}, {"session:s1", "coil"}}));
    const auto written = f.settings.stored();
    f.cast->prune({"s1"});
    // A second pass finds nothing to drop and writes nothing.
    EXPECT_EQ(f.settings.stored(), written);
    // An empty set means that no session is live, so s1 now goes too, but projects and agents keep
    // their creatures.
    f.cast->prune({});
    EXPECT_EQ(f.settings.json("creatureAssignments"), JSON::object());
    EXPECT_EQ(f.settings.json("creatureProjectAssignments"), (JSON{{"/work", "ansa"}, {"claude-app", "bell"}}));
}

TEST(CreatureCast, pruningRulesDropsGoneSessionsAndStalePanes) {
    CreatureCastFixture f;
    using enum CreatureRuleScope;
    // Day 100 after the reference date, in seconds, so that daysAgo stays positive for every age
    // used here.
    const double now = 100 * 86'400;
    const auto daysAgo = [&](double days) { return now - days * 86'400; };
    f.cast->setRule(f.rule(session, "alive", "lure", std::nullopt, daysAgo(1)));
    f.cast->setRule(f.rule(session, "gone", "lure", std::nullopt, daysAgo(1)));
    f.cast->setRule(f.rule(pane, "live-old", "bell", std::nullopt, daysAgo(31)));
    f.cast->setRule(f.rule(pane, "dead-old", "bell", std::nullopt, daysAgo(31)));
    f.cast->setRule(f.rule(pane, "dead-young", "bell", std::nullopt, daysAgo(10)));
    f.cast->setRule(f.rule(pane, "live-fresh", "bell", std::nullopt, daysAgo(0.5)));
    f.cast->setRule(f.rule(project, "/p", std::nullopt, "abyss"));
    f.cast_id("alive", std::string("/p"));
    f.cast_id("gone", std::string("/p"));
    // Written by hand to put every kind of unit into one pool's book, with one session that is
    // gone.
    f.settings.setJSON(R"({"/p":"lure","pane:x":"bell","cli:codex":"coil","alive":"pinch","gone":"whorl"})",
                       "creatureRuleAssignments.abyss");
    f.reopen();
    // A session without a rule of its own loads the pool's book: only loaded books are pruned.
    f.cast_id("other", std::string("/p"));
    f.cast->pruneRules({"alive"}, {"live-old", "live-fresh"}, timePointFromSecondsSinceReferenceDate(now));
    std::vector<std::string> left;
    for (const CreatureRule& each : f.cast->rules()) left.push_back(each.bookUnit());
    // The rule of the gone session is dropped at any age. A pane that is not live loses its rule
    // at 31 days but still has it at 10, and a live pane keeps its rule however old it is.
    EXPECT_EQ(left, (std::vector<std::string>{"alive", "pane:live-old", "pane:dead-young", "pane:live-fresh", "/p"}));
    // A live pane has its old rule dated anew, so that its age counts from when the pane was last
    // seen. A date half a day old is left as it is, which saves a write on each pass.
    EXPECT_EQ(f.cast->rule(pane, "live-old")->updatedAt, timePointFromSecondsSinceReferenceDate(now));
    EXPECT_EQ(f.cast->rule(pane, "live-fresh")->updatedAt, timePointFromSecondsSinceReferenceDate(daysAgo(0.5)));
    EXPECT_EQ(f.settings.json("creatureRuleAssignments.abyss"),
              (JSON{{"/p", "lure"}, {"pane:x", "bell"}, {"cli:codex", "coil"}, {"alive", "pinch"}}));

    const auto written = f.settings.stored();
    // An hour later live-old is no longer live, but its new date protects it, and nothing else has
    // crossed a limit.
    f.cast->pruneRules({"alive"}, {"live-fresh"}, timePointFromSecondsSinceReferenceDate(now + 3600));
    EXPECT_EQ(f.settings.stored(), written);
}

TEST(CreatureCast, rulesALaterBuildWroteSurviveAnEdit) {
    CreatureCastFixture f;
    // The scope galaxy is unknown here. That rule is left out of rules(), but its JSON is carried
    // along and written back with the next edit.
    f.settings.setJSON(R"([{"scope":"galaxy","target":"g","assignment":"fixed","updatedAt":1},
                           {"scope":"cli","target":"codex","assignment":"fixed","speciesID":"lure","updatedAt":2}])",
                       "creatureRules");
    f.reopen();
    ASSERT_EQ(f.cast->rules().size(), 1u);
    f.cast->setRule(f.rule(CreatureRuleScope::project, "/a", "bell"));
    const CreatureRuleList stored = CreatureRuleList::decode(f.settings.defaults->dataForKey("creatureRules"));
    EXPECT_EQ(stored.rules.size(), 2u);
    ASSERT_EQ(stored.undecodable.size(), 1u);
    EXPECT_EQ(stored.undecodable[0]["scope"], "galaxy");
    // The value as a whole was a list, so one entry that does not decode is no reason to set a
    // copy aside.
    EXPECT_FALSE(f.settings.stored().contains("creatureRules.unreadable"));
}

TEST(CreatureCast, aStoredRuleValueThatIsNoListIsSetAsideBeforeTheFirstWrite) {
    for (const bool asData : {true, false}) {
        SCOPED_TRACE(asData);
        CreatureCastFixture f;
        // Two ways of not being a list: JSON data that holds an object, and a plain number that is
        // no data at all.
        if (asData) {
            f.settings.setJSON(R"({"rules":"later"})", "creatureRules");
        } else {
            f.settings.defaults->set(7, "creatureRules");
        }
        const UserDefaults::Value original = *f.settings.defaults->objectForKey("creatureRules");
        f.reopen();
        EXPECT_TRUE(f.cast->rules().empty());
        // Reading alone copies nothing; the copy is made when a write is about to replace the
        // value.
        EXPECT_FALSE(f.settings.stored().contains("creatureRules.unreadable"));
        f.cast->setRule(f.rule(CreatureRuleScope::cli, "codex", "lure"));
        EXPECT_EQ(f.settings.stored().at("creatureRules.unreadable"), original);
        f.cast->setRule(f.rule(CreatureRuleScope::cli, "gemini", "lure"));
        // The second write must leave the copy alone. Setting the value aside again would replace
        // the original with the list from the first write.
        EXPECT_EQ(f.settings.stored().at("creatureRules.unreadable"), original);
        EXPECT_EQ(CreatureRuleList::decode(f.settings.defaults->dataForKey("creatureRules")).rules.size(), 2u);
    }
}

} // namespace torvel
