/*
 * Checks the card menu in two stages: a model of what the card allows is built into a tree of
 * items, and such a tree is rendered into a QMenu. Items are compared as strings for their content
 * and run directly for their effect. The mascot test shares one cast across several builds:
 * running an item changes the cast's rules, and the next build shows the new state, so a menu has
 * to be rebuilt to see a change. The renderer tests also check who owns the callbacks and which
 * colours a menu and its submenu use.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/Menus/MenuAction.h"
#include "Torvel/Menus/MenuRenderer.h"
#include "Torvel/Menus/SessionCardMenuBuilder.h"
#include "Support/TemporarySettings.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace torvel;

const TextLookup english = [](std::string_view key) { return L10n::text(key, "en"); };

// A registry of its own over temporary settings, for the menu's mascot submenu.
struct MenuCast {
    // The order matters: cast takes settings.defaults and mascots takes the address of cast, so
    // each must come after the one it uses. A copied MenuCast would still point at the first one's
    // cast.
    torvel::testing::TemporarySettings settings;
    CreatureCast cast{settings.defaults, CreatureCast::builtInCollections(), CreatureCast::Host{}};
    // The two image sources return different sizes, 2 and 3 pixels, so that a row's image tells
    // which source drew it.
    SessionCardMenuBuilder::Mascots mascots{&cast, [](const SpeciesSpec*) { return QImage(2, 2, QImage::Format_ARGB32); },
                                            [] { return QImage(3, 3, QImage::Format_ARGB32); }};
};

// The items before the mascot submenu and its separator.
std::vector<MenuItem> withoutMascots(std::vector<MenuItem> items) {
    EXPECT_FALSE(items.empty());
    EXPECT_EQ(items.back().title, "Mascot");
    items.pop_back();
    if (!items.empty()) {
        EXPECT_EQ(items.back().kind, MenuItem::Kind::separator);
        items.pop_back();
    }
    return items;
}

std::vector<std::string> titles(const std::vector<MenuItem>& items) {
    std::vector<std::string> out;
    for (const MenuItem& item : items) out.push_back(item.kind == MenuItem::Kind::separator ? "---" : item.title);
    return out;
}

const MenuItem& child(const MenuItem& menu, const std::string& title) {
    for (const MenuItem& item : menu.children)
        if (item.title == title) return item;
    // Static, so the returned reference stays valid after a miss; the failure is recorded and the
    // caller gets an empty item.
    static const MenuItem none;
    ADD_FAILURE() << "no item " << title;
    return none;
}

// Submenus read as "title > a | b", so a table can hold the whole tree.
std::vector<std::string> read(const std::vector<MenuItem>& items) {
    std::vector<std::string> out;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::separator) {
            out.push_back("---");
        } else if (item.kind == MenuItem::Kind::submenu) {
            // Each child ends in a bar, the last one too: two destinations read as "Move to
            // another group… > Docs | Panel work |".
            std::string line = item.title + " >";
            for (const std::string& child : read(item.children)) line += " " + child + " |";
            out.push_back(line);
        } else {
            out.push_back(item.enabled ? item.title : "(" + item.title + ")");
        }
    }
    return out;
}

SessionCardMenuModel needsInputCard() {
    SessionCardMenuModel model;
    model.sessionId = "s-1";
    model.source = "claude";
    model.sourceLabel = "Claude Code";
    model.canRename = true;
    model.needsYou = true;
    model.canPark = true;
    model.canArchive = true;
    model.movedHome = true;
    // Both ways of moving the card are filled in, yet the expected menu lists neither; the table
    // thereby checks that they are left out.
    model.backToGroupTitle = "skerrow";
    model.moveDestinations = {{"g1", "Docs"}};
    return model;
}

SessionCardMenuModel idleCodexCard() {
    SessionCardMenuModel model;
    model.sessionId = "s-2";
    model.source = "codex";
    model.sourceLabel = "Codex";
    model.canRename = true;
    model.parked = true;
    model.canPark = true;
    model.canPin = true;
    model.pinned = true;
    model.reminder = ReminderMenuModel::make(std::nullopt, true, std::nullopt);
    model.canArchive = true;
    // Set together with canArchive: the expected menu then offers Dismiss from Just done and no
    // Archive session.
    model.dismissesFromJustDone = true;
    model.movedHome = true;
    model.backToGroupTitle = "R&D";
    model.moveDestinations = {{"g1", "Docs"}, {"g2", "Panel work"}};
    return model;
}

SessionCardMenuModel coworkCard() {
    SessionCardMenuModel model;
    model.sessionId = "cowork:cse_1";
    model.source = "cowork";
    model.sourceLabel = "Cowork";
    model.canPark = true;
    model.canPin = true;
    model.canArchive = true;
    // The title below is set, but a card that has not moved gets no row for going back.
    model.movedHome = false;
    model.backToGroupTitle = "Claude";
    return model;
}

TEST(SessionCardMenu, offersWhatTheCardAllows) {
    const struct {
        const char* label;
        SessionCardMenuModel model;
        std::vector<std::string> expected;
    } cases[] = {
        {"needs input", needsInputCard(),
         {"Rename session…", "Dismiss from Needs you", "Mark as priority", "Archive session"}},
        {"idle Codex", idleCodexCard(),
         {"Rename session…", "Remove priority", "Unpin",
          "Remind me > In 5 min | In 30 min | In 1 hour | In 2 hours | --- | At a time… |",
          "Dismiss from Just done", "Back to R&D", "Move to another group… > Docs | Panel work |"}},
        {"Cowork", coworkCard(), {"Mark as priority", "Pin", "Archive session"}},
        {"nothing offered", SessionCardMenuModel{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MenuCast cast;
        // No actions are passed, so the rows depend on the model alone. A fresh cast per case
        // keeps one build from affecting the next.
        EXPECT_EQ(read(withoutMascots(SessionCardMenuBuilder::build(c.model, english, {}, cast.mascots))), c.expected);
    }
}

TEST(SessionCardMenu, itemsCallTheirCardsActions) {
    std::vector<std::string> calls;
    SessionCardMenuActions actions;
    actions.onUnpark = [&] { calls.push_back("unpark"); };
    actions.onTogglePin = [&] { calls.push_back("pin"); };
    actions.onBackToFolder = [&] { calls.push_back("back"); };
    actions.onMoveToGroup = [&](const std::string& id) { calls.push_back("move " + id); };
    actions.onReminder = [&](const ReminderMenuModel::Row& row) {
        // std::get throws for any other kind of row, so only preset rows may be run with this
        // handler.
        calls.push_back("remind " + std::to_string(std::get<ReminderMenuModel::Preset>(row).minutes));
    };
    MenuCast cast;
    const auto items = SessionCardMenuBuilder::build(idleCodexCard(), english, actions, cast.mascots);
    // Indexes follow the idle Codex list: 0 rename, 1 priority, 2 pin, 3 reminder, 4 dismiss, 5
    // back, 6 move. The card is already parked, so row 1 calls onUnpark.
    items[1].run();
    items[2].run();
    items[3].children[1].run();
    items[5].run();
    items[6].children[1].run();
    items[4].run();  // an action the card did not hand in does nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"unpark", "pin", "remind 30", "back", "move g2"}));
    EXPECT_EQ(items[6].children[1].spokenLabel, "Move this conversation to Panel work.");
}

TEST(SessionCardMenu, theMascotSubmenuPinsACreatureForTheSessionItsProjectItsToolOrItsPane) {
    MenuCast cast;
    SessionCardMenuModel model = idleCodexCard();
    // A registry of its own: marking the bare card's creature seats it.
    MenuCast bareCast;
    const auto bare = SessionCardMenuBuilder::build(SessionCardMenuModel{}, english, {}, bareCast.mascots);
    ASSERT_EQ(bare.size(), 1u) << "nothing offered: the mascot submenu alone, no separator";
    // With neither a project key nor a pane key, only the session and tool rungs appear.
    EXPECT_EQ(titles(bare.front().children), (std::vector<std::string>{"Pin this session", "All  sessions"}));

    model.projectKey = "/work/app";
    model.paneKey = "w3";
    // A copy, because the built list is gone at the end of the statement; pin below refers into
    // this copy.
    const MenuItem mascot = SessionCardMenuBuilder::build(model, english, {}, cast.mascots).back();
    EXPECT_EQ(titles(mascot.children), (std::vector<std::string>{"Pin this session", "This project", "All Codex sessions", "This pane"}));
    const MenuItem& pin = mascot.children[0];
    EXPECT_EQ(titles(pin.children), (std::vector<std::string>{"Helion", "Ansa", "Accretia", "Halleywisp", "Lunula", "Rivad", "Starlight Rivad"}));
    EXPECT_TRUE(child(pin, "Helion").checked) << "the creature the session shows now";
    // The session's list marks the creature now shown even though no rule was set; the project's
    // list has no rule and so no check.
    EXPECT_FALSE(child(mascot.children[1], "Helion").checked);
    EXPECT_EQ(child(pin, "Helion").image.size(), QSize(2, 2));
    EXPECT_EQ(child(pin, "Starlight Rivad").image.size(), QSize(3, 3));

    // Ansa for the project: the session's and the pane's pins that would hide it go.
    cast.cast.setRule(CreatureRule{CreatureRuleScope::pane, "w3", CreatureRuleAssignment::fixed, "bell", std::nullopt, {}});
    // The temporary menu lives until the end of the full statement, so running an item found
    // inside it is valid.
    child(SessionCardMenuBuilder::build(model, english, {}, cast.mascots).back().children[1], "Ansa").run();
    ASSERT_NE(cast.cast.rule(CreatureRuleScope::project, "/work/app"), nullptr);
    EXPECT_EQ(cast.cast.rule(CreatureRuleScope::pane, "w3"), nullptr);
    // Checks are fixed when the menu is built, so the change is visible only in a new one.
    const MenuItem reopened = SessionCardMenuBuilder::build(model, english, {}, cast.mascots).back();
    EXPECT_TRUE(child(reopened.children[1], "Ansa").checked);
    EXPECT_EQ(titles(reopened.children[1].children).back(), "Remove rule");
    child(reopened.children[1], "Remove rule").run();
    EXPECT_EQ(cast.cast.rule(CreatureRuleScope::project, "/work/app"), nullptr);

    // A Rivad look pins a turn-taking rule; the session's rung then ends in "Unpin".
    child(pin, "Starlight Rivad").run();
    const MenuItem pinned = SessionCardMenuBuilder::build(model, english, {}, cast.mascots).back().children[0];
    EXPECT_TRUE(child(pinned, "Starlight Rivad").checked);
    EXPECT_FALSE(child(pinned, "Helion").checked);
    EXPECT_EQ(titles(pinned.children).back(), "Unpin");

    // sourceLabel still says Codex, so the wording "Claude app" comes from source.
    model.source = "cowork";
    EXPECT_EQ(SessionCardMenuBuilder::build(model, english, {}, cast.mascots).back().children[2].title, "All Claude app sessions");
}

TEST(MenuRenderer, keepsAmpersandsAndFiresEachChoiceThroughItsTarget) {
    int fired = 0;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::vector<MenuItem> items{MenuItem::command("Back to R&D", [&fired, held] { ++fired; }), MenuItem::separator(),
                                MenuItem::line("Sound off"),
                                MenuItem::submenu("More", {MenuItem::command("Inner", [&fired] { fired += 10; })})};
    // After this reset and the clear() below, the rendered menu is the only owner of the captured
    // pointer. The weak pointer then tells whether the menu kept the callback and later released
    // it.
    held.reset();
    auto menu = MenuRenderer::render(items);
    items.clear();
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    // Qt reads a single ampersand as a shortcut marker, so it is doubled to be drawn as one.
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Back to R&&D"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isEnabled());
    ASSERT_TRUE(actions[3]->menu());
    QPointer<MenuAction> target = actions[0]->findChild<MenuAction*>();
    ASSERT_TRUE(target);
    actions[0]->trigger();
    actions[3]->menu()->actions()[0]->trigger();
    // The first item adds 1 and the inner one 10, so 11 means each ran exactly once.
    EXPECT_EQ(fired, 11);
    EXPECT_FALSE(watch.expired());
    menu.reset();
    EXPECT_TRUE(target.isNull());
    EXPECT_TRUE(watch.expired());
}

TEST(MenuRenderer, drawsMenusAndSubmenusInThePanelsDarkLook) {
    const auto menu = MenuRenderer::render({MenuItem::command("Rename", [] {}), MenuItem::line("Sound off"),
                                            MenuItem::submenu("Remind me", {MenuItem::command("In 5 minutes", [] {})})});
    const auto colour = [](const ThemeColor& token) {
        return QColor::fromRgbF(static_cast<float>(token.red), static_cast<float>(token.green),
                                static_cast<float>(token.blue));
    };
    const QMenu* submenu = menu->actions().back()->menu();
    ASSERT_TRUE(submenu);
    for (const QMenu* drawn : std::vector<const QMenu*>{menu.get(), submenu}) {
        EXPECT_EQ(drawn->palette().color(QPalette::Window), colour(TorvelTheme::cardFace));
        EXPECT_EQ(drawn->palette().color(QPalette::WindowText), colour(TorvelTheme::textPrimary));
        EXPECT_EQ(drawn->palette().color(QPalette::Disabled, QPalette::WindowText), colour(TorvelTheme::textTertiary))
            << "a line that cannot be chosen reads dimmer";
        // Lightness must lie above 0 and below 0.2: dark, but not pure black.
        EXPECT_GT(drawn->palette().color(QPalette::Window).lightnessF(), 0.0);
        EXPECT_LT(drawn->palette().color(QPalette::Window).lightnessF(), 0.2) << "dark, not the stock light menu";
    }
}

} // namespace
