/*
 * Checks the mascot rules section from the model's edits down to the stored JSON, and again
 * through its QML view. The fixture wires a real cast, face and model to temporary settings, with
 * a fixed time and a folder chooser that the test answers. Edits go through the model to the cast,
 * which writes them to the settings; the cast's callbacks tell the face, which the model shares.
 * The tests then read back the model's rows, the stored "creatureRules" or the view's items.
 */
#include "Support/QuickViewHost.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Creatures/CreatureCastFace.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/Mascots/CreatureRulesSectionModel.h"
#include "Torvel/SettingsUI/Mascots/FolderChooser.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Support/ReferenceDate.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QQuickItem>
#include <QVariantMap>

namespace torvel {

namespace {

// A folder chooser that answers what the test says, when the test says.
class FakeFolderChooser final : public FolderChooser {
public:
    // Only records the prompt and the callback. Nothing is answered until the test calls answer,
    // and a second request replaces the callback of the first.
    void choose(const std::string& prompt, QWindow*, Answer given) override {
        asked = prompt;
        answer = std::move(given);
    }
    std::string asked;
    Answer answer;
};

// The members are declared in order of dependence, with the model last because its host points at
// the others; it is therefore destroyed first. Several callbacks capture this, so a fixture has to
// stay where it was built and must not be copied or moved.
struct RulesFixture {
    testing::TemporarySettings settings;
    CreatureCastFace face;
    // Both callbacks forward to the face, the same one the model is given, so a change made
    // directly on the cast can reach the model too.
    CreatureCast cast{settings.defaults, CreatureCast::builtInCollections(),
                      CreatureCast::Host{.executor = nullptr,
                                         .customAgentsGeneration = {},
                                         .onCastChanged = [this] { face.castChanged(); },
                                         .onRecentProjectsChanged = [this] { face.recentProjectsChanged(); }}};
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    // The model gets this map by pointer, so sessions added after it was built are still found.
    std::map<std::string, SessionSnapshot> sessions;
    FakeFolderChooser folders;
    // The fixed time of 5000 is what appears as "updatedAt" in the stored rules. The spaces around
    // "cowork" are deliberate: the add menu's test needs a source that has to be trimmed before it
    // is matched.
    CreatureRulesSectionModel model{CreatureRulesSectionModel::Host{
        .cast = &cast,
        .face = &face,
        .l10n = &l10n,
        .sessions = [this] { return &sessions; },
        .paneNames = [] { return std::map<std::string, std::string>(); },
        .followSessions = {},
        .folders = &folders,
        .now = [] { return timePointFromSecondsSinceReferenceDate(5000); },
        .customSources = [] { return std::set<std::string>{" cowork ", "my agent"}; },
    }};

    // Collects one field from every row, in the model's order, reading the rows anew on each call.
    // A field that a row lacks gives an empty string.
    std::vector<QString> column(const char* name) const {
        std::vector<QString> values;
        for (const QVariant& row : model.rows()) values.push_back(row.toMap().value(name).toString());
        return values;
    }
    // The clock is static so that it outlives every snapshot built with it. An id that is already
    // in the map keeps its first snapshot, since emplace does not overwrite.
    void addSession(const std::string& id, const std::string& cwd) {
        static const TorvelClock clock([] { return TimePoint{}; });
        SessionSnapshot snapshot(std::nullopt, clock);
        snapshot.cwd = cwd;
        sessions.emplace(id, snapshot);
    }
};

// The section's piece `part` over the fixture's model, offscreen.
std::unique_ptr<testing::QuickViewHost> section(RulesFixture& f, const char* part) {
    // The same QML file supplies both the "label" and the "content" piece. Two hosts over one
    // fixture share its model, so an action in one shows up in the other.
    return std::make_unique<testing::QuickViewHost>(
        QStringLiteral("Torvel.SettingsUI"), QStringLiteral("Mascots/CreatureRulesSection.qml"),
        QVariantMap{{QStringLiteral("part"), QString::fromLatin1(part)},
                    {QStringLiteral("model"), QVariant::fromValue(static_cast<QObject*>(&f.model))}},
        QColor(Qt::white), QSize(480, 160));
}

// A named item of one of the view's menus, found through the menu as the menu lists it.
QObject* menuItem(const testing::QuickViewHost& view, const char* menuName, const QString& name) {
    // Gives null both when the menu is missing and when no entry has the name. The entries are
    // read through the menu's own count and itemAt, called by name because the menu is known here
    // only as a QObject.
    QObject* menu = view.root()->findChild<QObject*>(QString::fromLatin1(menuName));
    if (!menu) return nullptr;
    for (int index = 0; index < menu->property("count").toInt(); ++index) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        if (item && item->objectName() == name) return item;
    }
    return nullptr;
}

} // namespace

TEST(CreatureRulesSection, addingACLIRuleThenTakingTurnsThenRemovingItWritesTheStoredForm) {
    RulesFixture f;
    EXPECT_TRUE(f.model.empty());
    EXPECT_EQ(f.model.emptyText(), "No rules yet. Right-click a card → Mascot to make one.");

    f.model.addCLI(QStringLiteral("claude-app"));
    ASSERT_EQ(f.model.rows().size(), 1);
    // This is a copy taken before the edits. Its id stays usable throughout because it is made of
    // scope and target, "cli|claude-app", and the edits below change neither.
    const QVariantMap row = f.model.rows().front().toMap();
    EXPECT_EQ(row.value("title").toString(), "Claude app");
    EXPECT_EQ(row.value("scopeName").toString(), "CLI tool");
    EXPECT_EQ(row.value("symbol").toString(), "terminal");
    // Two choices for a new rule: the third, hash, is offered only to a rule that already uses it.
    EXPECT_EQ(row.value("assignmentOptions").toList().size(), 2);
    EXPECT_EQ(row.value("assignmentOptions").toList().front().toMap().value("label").toString(), "Always this mascot");
    EXPECT_EQ(f.settings.json("creatureRules"),
              JSON::parse(R"([{"scope":"cli","target":"claude-app","assignment":"fixed","speciesID":"helion-coronatus","updatedAt":5000}])"));

    // A rule stores either a species or a pool. Taking turns drops "speciesID" and writes "pool",
    // so switching back to "fixed" has no earlier species to restore.
    f.model.chooseAssignment(row.value("id").toString(), QStringLiteral("rotate"));
    EXPECT_EQ(f.settings.json("creatureRules")[0]["pool"], "active");
    EXPECT_FALSE(f.settings.json("creatureRules")[0].contains("speciesID"));
    f.model.chooseAssignment(row.value("id").toString(), QStringLiteral("fixed"));
    EXPECT_EQ(f.settings.json("creatureRules")[0]["speciesID"], "helion-coronatus") << "the default species, not the old one";

    // The value names a collection and not a single species, so the choice also changes the
    // assignment: the fixed rule becomes "rotate" with "zovuv-classic" as its pool.
    f.model.chooseSpecies(row.value("id").toString(), QStringLiteral("zovuv-classic"));
    EXPECT_EQ(f.model.rows().front().toMap().value("assignment").toString(), "rotate");
    EXPECT_EQ(f.model.rows().front().toMap().value("pool").toString(), "zovuv-classic");

    // Removing the last rule leaves an empty array in the settings, not an absent key.
    f.model.remove(row.value("id").toString());
    EXPECT_EQ(f.settings.json("creatureRules"), JSON::array());
    EXPECT_TRUE(f.model.empty());
}

TEST(CreatureRulesSection, rowsAreInScopeOrderAndTitledByWhatTheyPin) {
    RulesFixture f;
    f.addSession("s-known", "/work/named-project");
    // These rules go straight to the cast, bypassing the model's own add methods, so the test can
    // use any scope and the hash assignment.
    const auto rule = [](CreatureRuleScope scope, std::string target, CreatureRuleAssignment assignment = CreatureRuleAssignment::fixed) {
        return CreatureRule{scope, std::move(target), assignment, "lure", std::nullopt, {}};
    };
    // Added out of order on purpose. The rows must come out as session, pane, project, then cli,
    // and within a scope not in the order of adding: "/Users/a/my-app" goes in before "/Users/B"
    // but is listed after it.
    f.cast.setRule(rule(CreatureRuleScope::cli, "codex"));
    f.cast.setRule(rule(CreatureRuleScope::project, "/Users/a/my-app"));
    f.cast.setRule(rule(CreatureRuleScope::project, "/Users/B"));
    f.cast.setRule(rule(CreatureRuleScope::session, "s-gone"));
    f.cast.setRule(rule(CreatureRuleScope::session, "s-known"));
    f.cast.setRule(rule(CreatureRuleScope::pane, "w3", CreatureRuleAssignment::hash));
    EXPECT_EQ(f.column("id"), (std::vector<QString>{"session|s-gone", "session|s-known", "pane|w3", "project|/Users/B",
                                                     "project|/Users/a/my-app", "cli|codex"}));
    // "s-gone" has no snapshot and falls back to the plain "Session", while "s-known" takes the
    // last folder of its working directory. The pane has no name, so its target "w3" is shown.
    // Projects are titled by their last folder, which is why the tooltip carries the full path.
    EXPECT_EQ(f.column("title"), (std::vector<QString>{"Session", "named-project", "w3", "B", "my-app", "Codex"}));
    EXPECT_EQ(f.column("tooltip")[4], "/Users/a/my-app");
    EXPECT_EQ(f.model.rows()[2].toMap().value("assignmentOptions").toList().size(), 3) << "a hash rule keeps its choice";
    // Once the rule leaves hash, that choice disappears from its row, so the menu goes from three
    // entries to two.
    f.model.chooseAssignment(QStringLiteral("pane|w3"), QStringLiteral("rotate"));
    EXPECT_EQ(f.model.rows()[2].toMap().value("assignmentOptions").toList().size(), 2);

    RulesFixture compat;
    // The setting is written before the second cast is built, so that the cast finds it when it
    // reads its settings. The fixture's own cast already exists by then, hence the separate one.
    compat.settings.defaults->set("zovuv-starlight", "creatureActivePoolCompat");
    CreatureCast reread(compat.settings.defaults, CreatureCast::builtInCollections(), CreatureCast::Host{});
    // Face, folders and all the callbacks are left empty here, so building the rows must also work
    // without them.
    CreatureRulesSectionModel withCompat(CreatureRulesSectionModel::Host{.cast = &reread,
                                                                         .face = nullptr,
                                                                         .l10n = &compat.l10n,
                                                                         .sessions = {},
                                                                         .paneNames = {},
                                                                         .followSessions = {},
                                                                         .folders = nullptr,
                                                                         .now = {},
                                                                         .customSources = {}});
    reread.setRule(rule(CreatureRuleScope::cli, "x", CreatureRuleAssignment::rotate));
    const QVariantList pools = withCompat.rows().front().toMap().value("poolOptions").toList();
    // The first entry names the collection that is active now, and the last one offers
    // "zovuv-starlight" itself, so the stored value stays selectable.
    EXPECT_EQ(pools.front().toMap().value("label").toString(), "Active collection · Starlight Rivad");
    EXPECT_EQ(pools.back().toMap().value("value").toString(), "zovuv-starlight");
}

TEST(CreatureRulesSection, theAddMenuOffersAgentsAndProjectsWithoutARule) {
    RulesFixture f;
    std::vector<QString> sources;
    for (const QVariant& tool : f.model.cliTools()) sources.push_back(tool.toMap().value("source").toString());
    // The fixture's " cowork " is trimmed and folded into "claude-app", which must still be listed
    // only once, whereas "my agent" is kept as its own entry.
    EXPECT_EQ(std::count(sources.begin(), sources.end(), QStringLiteral("claude-app")), 1) << "cowork and claudechat are one";
    EXPECT_EQ(std::count(sources.begin(), sources.end(), QStringLiteral("my agent")), 1);
    EXPECT_EQ(std::count(sources.begin(), sources.end(), QStringLiteral("cowork")), 0);

    f.addSession("a", "/b/App");
    // A worktree's path is cut back to its repository, so this session offers "/a/app".
    f.addSession("b", "/a/app/.claude/worktrees/fix-1");
    f.addSession("c", "/z/zeta");
    f.cast.noteProject("/z/zeta");
    const auto offered = [&] {
        std::vector<QString> keys;
        for (const QVariant& project : f.model.offeredProjects()) keys.push_back(project.toMap().value("key").toString());
        return keys;
    };
    // "/z/zeta" comes first because it was noted as a recent project; the two known only from
    // sessions follow it.
    EXPECT_EQ(offered(), (std::vector<QString>{"/z/zeta", "/a/app", "/b/App"}));
    // A project that gets a rule is no longer offered, and adding it also puts it at the front of
    // the recent ones.
    f.model.addProject(QStringLiteral("/b/App"));
    EXPECT_EQ(offered(), (std::vector<QString>{"/z/zeta", "/a/app"}));
    EXPECT_EQ(f.cast.recentProjectKeys().front(), "/b/App");

    // Another folder: the chosen one's project, a worktree cut back to its repository.
    f.model.addOtherFolder();
    EXPECT_EQ(f.folders.asked, "Add rule");
    f.folders.answer("/srv/repo/.claude/worktrees/fix-1");
    EXPECT_NE(f.cast.rule(CreatureRuleScope::project, "/srv/repo"), nullptr);
    f.model.addOtherFolder();
    // Neither a cancelled choice nor a relative path may add a rule, so the final count is two:
    // "/b/App" and "/srv/repo".
    f.folders.answer(std::nullopt);
    f.model.addOtherFolder();
    f.folders.answer(std::string("relative"));
    EXPECT_EQ(f.cast.rules().size(), 2u);
}

TEST(CreatureRulesSection, theViewAddsARuleFromItsMenuAndEditsAndRemovesItsRow) {
    RulesFixture f;
    // Title and add button live in one host and the rows in the other, so a click in the first has
    // to travel through the shared model to reach the second.
    const auto label = section(f, "label");
    const auto content = section(f, "content");
    ASSERT_NE(label->item("creatureRulesTitle"), nullptr);
    EXPECT_EQ(label->item("creatureRulesTitle")->property("text").toString(), "Mascot Rules");
    // The pointer is kept to the end of the test: the empty text is hidden while there are rules
    // and shown again afterwards, not rebuilt.
    QQuickItem* empty = content->item("creatureRulesEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("text").toString(), "No rules yet. Right-click a card → Mascot to make one.");

    // "+" → "CLI tool" → "Claude app".
    QMetaObject::invokeMethod(label->item("creatureRuleAddButton"), "clicked");
    label->settle();
    // The entry's name ends in the source it adds, "claude-app", as the row's name further down
    // ends in the rule's id.
    QObject* claudeApp = menuItem(*label, "creatureRuleAddCLI", QStringLiteral("creatureRuleAddCLI_claude-app"));
    ASSERT_NE(claudeApp, nullptr);
    EXPECT_EQ(claudeApp->property("text").toString(), "Claude app");
    QMetaObject::invokeMethod(claudeApp, "triggered");
    // The rule was added from the label's menu, but it is the content view that has to catch up
    // before its rows are looked at.
    content->settle();
    EXPECT_EQ(f.settings.json("creatureRules"),
              JSON::parse(R"([{"scope":"cli","target":"claude-app","assignment":"fixed","speciesID":"helion-coronatus","updatedAt":5000}])"));
    EXPECT_FALSE(empty->isVisible());
    QQuickItem* row = content->item("creatureRuleRow_cli|claude-app");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(content->item("creatureRuleTitle")->property("text").toString(), "Claude app");
    EXPECT_EQ(content->item("creatureRuleScope")->property("text").toString(), "CLI tool");
    QQuickItem* assignment = content->item("creatureRuleAssignment");
    EXPECT_EQ(assignment->property("currentText").toString(), "Always this mascot");
    EXPECT_TRUE(content->item("creatureRuleSpecies")->isVisible());
    content->grab(QStringLiteral("creature-rules-section"));

    // "Take turns": the rule draws from the active collection.
    assignment->setProperty("currentIndex", 1);
    // Setting the index from code does not emit activated, which Qt keeps for the user's own
    // choice, so the test emits it. The index is set first so that a handler reading the box finds
    // the new entry.
    QMetaObject::invokeMethod(assignment, "activated", Q_ARG(int, 1));
    content->settle();
    EXPECT_EQ(f.settings.json("creatureRules")[0]["pool"], "active");
    // The pool picker appears with "Take turns", as the species picker did for the fixed rule.
    EXPECT_TRUE(content->item("creatureRulePool")->isVisible());

    QMetaObject::invokeMethod(content->item("creatureRuleRemove"), "clicked");
    content->settle();
    EXPECT_EQ(f.settings.json("creatureRules"), JSON::array());
    EXPECT_TRUE(empty->isVisible());
}

} // namespace torvel
