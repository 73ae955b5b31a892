/*
 * Follows Always on a Codex request from the command to the rules file. The command decides
 * whether a rule can be offered; the request carries that rule, the card names it, and activating
 * Always writes it and answers the held request. The tests cover a command that yields a rule, one
 * that yields none, and a rule that cannot be written. Throughout, the card may name a rule only
 * where Always is offered.
 */
#include "Torvel/Approvals/ApprovalCardModel.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "TorvelCore/Codex/CodexPermissionRules.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelTests/Approvals/CardViewDriver.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::ViewHost;

class CodexAlwaysAllowCard : public testing::ChromeViewTest {
protected:
    // The event itself names no session; the request is tied to "s1" by the slot passed with it.
    // The "_source" field marks it as coming from Codex.
    void askCodex(const std::string& command) {
        fixture.addCard("s1").cwd = "/work/project";
        store.handlePermissionRequest(
            AppStateTestStore::event("PermissionRequest", {{"_source", "codex"},
                                                           {"tool_name", "Bash"},
                                                           {"tool_input", {{"command", command}}}}),
            "p1", fixture.slot("s1"));
        if (store.surface().kind() != IslandSurface::Kind::approvalCard) store.pendingAsks().showNextPending();
    }

    // Lies inside the fixture's environment, so a test can read the file or block its path.
    std::string rulesFile() const { return fixture.environment.file("codex/rules/torvel.rules"); }

    // Opened in binary so that the bytes are compared as written, without line-end translation. A
    // file that cannot be opened gives an empty string, which then fails the comparison instead of
    // stopping the test.
    static std::string read(const std::string& path) {
        std::ifstream stream(path, std::ios::binary);
        std::stringstream buffer;
        buffer << stream.rdbuf();
        return buffer.str();
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
};

TEST_F(CodexAlwaysAllowCard, namesTheRuleAlwaysStoresAndWritesExactlyThatRule) {
    askCodex("git push origin main");
    ASSERT_EQ(store.permissionQueue().size(), 1u);
    EXPECT_TRUE(store.permissionQueue()[0].allowsPersistentApproval);
    // Only the first three words are kept: "git push origin main" becomes "git push origin". The
    // rule is therefore wider than the command, and the card has to show the stored form and not
    // what was typed.
    EXPECT_EQ(store.permissionQueue()[0].alwaysAllowRule, "git push origin") << "the three-word cut, shown as stored";

    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 240));
    testing::settleCard(view);
    view.grab(QStringLiteral("approval-card-codex-always-rule"));
    const QString sentence = QStringLiteral("Always Allow lets Codex run commands starting with: git push origin");
    QQuickItem* line = view.item("approvalAlwaysRule");
    ASSERT_TRUE(line->isVisible());
    EXPECT_EQ(testing::textOf(line), sentence);
    // Scene y grows downwards, so the larger value is the lower item.
    EXPECT_GT(line->mapToScene(QPointF()).y(), view.item("approvalKeysRow")->mapToScene(QPointF()).y()) << "under the keys";
    QQuickItem* always = view.item("approvalKey_always");
    // The accessible name of Always carries the whole sentence, so the rule's reach is spoken with
    // the key. Allow once stores nothing and keeps its plain name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(always)->text(QAccessible::Name), QStringLiteral("Always, ") + sentence);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view.item("approvalKey_allowOnce"))->text(QAccessible::Name),
              QStringLiteral("Allow once"));

    model.activate(QStringLiteral("always"));
    // Compares the whole file, so anything written besides this one block would fail too.
    EXPECT_EQ(read(rulesFile()), CodexPermissionRules::ruleBlock({"git", "push", "origin"}));
    ASSERT_EQ(fixture.replies().at("s1").size(), 1u);
    EXPECT_EQ(fixture.replies().at("s1")[0], StatusReplies::allow()) << "the bridge gets the allow reply";
}

TEST_F(CodexAlwaysAllowCard, aCommandWithNoRuleOffersNoAlwaysAndSaysNothing) {
    // The command starts with a variable assignment and gets no rule, so the request neither
    // allows a lasting approval nor carries a rule text.
    askCodex("FOO=1 npm test");
    ASSERT_EQ(store.permissionQueue().size(), 1u);
    EXPECT_FALSE(store.permissionQueue()[0].allowsPersistentApproval);
    EXPECT_EQ(store.permissionQueue()[0].alwaysAllowRule, std::nullopt);

    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 240));
    testing::settleCard(view);
    // The two are absent in different ways: the key has no item at all, while the rule line exists
    // and is hidden.
    EXPECT_TRUE(view.items("approvalKey_always").empty());
    EXPECT_FALSE(view.item("approvalAlwaysRule")->isVisible());
}

TEST_F(CodexAlwaysAllowCard, aRuleThatCannotBeStoredKeepsTheAskAndHidesTheRule) {
    // Has to come before the path is blocked, so the request is taken in while the rules file
    // could still be written. A directory is then created at the file's own path, which makes the
    // write fail.
    askCodex("git status --short");
    // The rules file turns into something the app may not edit after the card came up.
    std::filesystem::create_directories(rulesFile());
    ApprovalCardModel model(appState);
    model.activate(QStringLiteral("always"));
    ASSERT_EQ(store.permissionQueue().size(), 1u) << "the ask stays held";
    // The failed write sets one flag and withdraws the other: the note has its reason, and Always
    // cannot be tried again on this request.
    EXPECT_TRUE(store.permissionQueue()[0].persistenceFailed);
    EXPECT_FALSE(store.permissionQueue()[0].allowsPersistentApproval);
    // Makes the model read the changed request before its rule text is checked.
    model.refresh();
    EXPECT_TRUE(model.alwaysRuleText().isEmpty()) << "no rule is named where Always is no longer offered";
    // No reply has gone out for the session, so Codex is still waiting and the user can yet choose
    // another key.
    EXPECT_FALSE(fixture.replies().contains("s1"));
}

} // namespace
} // namespace torvel
