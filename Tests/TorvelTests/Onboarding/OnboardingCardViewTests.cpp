/*
 * Renders the onboarding card's QML around a real OnboardingCardModel and checks what a user would
 * see in each state. The fixture's show() builds the model from an inventory and a set of fake
 * actions, then loads the card in a ViewHost with that model as its property. Tests drive the card
 * by calling the model, by clicking items, or by changing the fixture's trust value and announcing
 * it. They call settle() on the host before reading items back by object name. The fake actions
 * record presses or hold a completion, so a test decides when a Codex update ends.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/Onboarding/OnboardingCardModel.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Support/RecordingAccessibilityAnnouncer.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::ViewHost;

QString word(std::string_view key) { return QString::fromStdString(L10n::shared()[key]); }

// Ids count from 0 and display names from 1, so agents(7, ...) yields "agent0" named "Agent 1" up
// to "agent6" named "Agent 7". A given codex agent goes last, after the numbered ones.
OnboardingInventory agents(int count, std::optional<OnboardingAgent> codex) {
    OnboardingInventory inventory;
    for (int i = 0; i < count; ++i) {
        inventory.agents.push_back({"agent" + std::to_string(i), "Agent " + std::to_string(i + 1), true, true, true});
    }
    if (codex) inventory.agents.push_back(*codex);
    return inventory;
}

class OnboardingCardView : public ::testing::Test {
protected:
    // The model has to exist before the host, because the QML receives a raw pointer to it. The
    // first picture is grabbed here, so anything the initial state depends on, such as trust, must
    // be set before the call.
    void show(OnboardingInventory inventory, std::optional<OnboardingUsageBridge> usage, const QString& picture) {
        OnboardingCardModel::Actions actions;
        // Keeps the completion instead of calling it, which leaves the model in its connecting
        // state until the test calls finishCodex.
        actions.updateCodex = [this](bool, OnboardingCardModel::Completion<OnboardingCodexUpdate> done) {
            finishCodex = std::move(done);
        };
        // Reports settled at once, so no test has to wait for the trust step after an update
        // completes.
        actions.settleTrust = [](std::function<void()> settled) { settled(); };
        actions.applyUsageBridge = [](bool, OnboardingCardModel::Completion<OnboardingUsageBridge>) {};
        actions.close = [this] { ++closes; };
        actions.showsTrustCaption = [] { return true; };
        // Returns the fixture's current value at the time of the call, so a test can change trust
        // later and then call trustChanged() on the model.
        actions.trustPresentation = [this] { return trust; };
        actions.trustFailureNoteKey = [] { return std::optional<std::string>("codex_trust_failed_note"); };
        actions.allowTrust = [this] { trustPresses.push_back("allow"); };
        actions.declineTrust = [this] { trustPresses.push_back("notNow"); };
        actions.reopenTrust = [this] { trustPresses.push_back("reopen"); };
        model = std::make_unique<OnboardingCardModel>(std::move(inventory), usage, actions, announcer);
        host = std::make_unique<ViewHost>(QStringLiteral("Onboarding/OnboardingCard.qml"), QVariantMap{{"model", QVariant::fromValue(static_cast<QObject*>(model.get()))}}, QSize(580, 640));
        host->grab(picture);
    }

    // False both for an item that is not in the tree and for one that is hidden, so rows that a
    // Loader may not have created can be checked the same way.
    bool shown(const char* name) const {
        QQuickItem* item = host->item(name);
        return item && item->isVisible();
    }
    // Needs an item that exists: there is no null check, unlike in shown().
    QString textOf(const char* name) const { return host->item(name)->property("text").toString(); }

    testing::RecordingAccessibilityAnnouncer announcer;
    std::unique_ptr<OnboardingCardModel> model;
    // Declared after the model so that it is destroyed first; the QML scene holds a raw pointer to
    // the model.
    std::unique_ptr<ViewHost> host;
    OnboardingCardModel::Completion<OnboardingCodexUpdate> finishCodex;
    int closes = 0;
    std::optional<CodexTrustPresentation> trust;
    std::vector<std::string> trustPresses;
};

TEST_F(OnboardingCardView, saysWhenNoAgentIsConnectedAndOffersNoCodexOrUsageRowWithoutThem) {
    show(agents(0, std::nullopt), std::nullopt, QStringLiteral("OnboardingCard-empty"));
    EXPECT_TRUE(shown("onboardingEmpty"));
    EXPECT_EQ(textOf("onboardingEmpty"), QStringLiteral("No agents are connected yet."));
    EXPECT_FALSE(shown("onboardingAgentList"));
    EXPECT_FALSE(shown("onboardingCodexRow"));
    EXPECT_FALSE(shown("onboardingUsageRow"));
    EXPECT_FALSE(shown("onboardingAutomationNote")) << "Linux asks for no Automation access";
    EXPECT_EQ(textOf("onboardingTitle"), QStringLiteral("Connected agents"));
}

TEST_F(OnboardingCardView, listsSixRowsAtOnceAndScrollsTheSeventh) {
    show(agents(7, std::nullopt), std::nullopt, QStringLiteral("OnboardingCard-seven"));
    EXPECT_FALSE(shown("onboardingEmpty"));
    const std::vector<QQuickItem*> rows = host->items("onboardingAgentRow");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->property("name").toString(), QStringLiteral("Agent 1"));
    EXPECT_DOUBLE_EQ(rows.front()->height(), 32);
    QQuickItem* list = host->item("onboardingAgentList");
    // Six rows of 32 make 192, the height at which the list stops growing. Seven rows need 224, so
    // one row's height is left to scroll.
    EXPECT_DOUBLE_EQ(list->height(), 192);
    EXPECT_TRUE(list->property("interactive").toBool());
    EXPECT_DOUBLE_EQ(list->property("contentHeight").toDouble(), 7 * 32);
}

TEST_F(OnboardingCardView, showsTheCodexSwitchItsProgressAndItsOutcome) {
    show(agents(1, OnboardingAgent{"codex", "Codex", true, false, false}), std::nullopt, QStringLiteral("OnboardingCard-codex-off"));
    EXPECT_TRUE(shown("onboardingCodexRow"));
    EXPECT_EQ(textOf("onboardingCodexCaption"), QStringLiteral("Enable"));
    EXPECT_FALSE(host->item("onboardingCodexSwitch")->property("checked").toBool());
    EXPECT_FALSE(shown("onboardingCodexError"));
    EXPECT_FALSE(shown("onboardingCodexConnected"));

    // Runs the fake updateCodex, which stores its completion. The caption, the switch and both
    // footer buttons are then checked while the update is still open.
    model->setCodexEnabled(true);
    host->settle();
    EXPECT_EQ(textOf("onboardingCodexCaption"), word("onboarding_connecting"));
    EXPECT_FALSE(host->item("onboardingCodexSwitch")->isEnabled());
    EXPECT_FALSE(host->item("onboardingDone")->isEnabled());
    EXPECT_FALSE(host->item("onboardingOpenAgents")->isEnabled());
    host->grab(QStringLiteral("OnboardingCard-codex-connecting"));

    // The update returns an agent whose last flag is still false, which the card shows as an
    // error; the later success differs from it in that flag alone.
    finishCodex({{"codex", "Codex", true, true, false}, true});
    host->settle();
    EXPECT_TRUE(shown("onboardingCodexError"));
    EXPECT_EQ(textOf("onboardingCodexError"), word("onboarding_codex_error"));
    EXPECT_TRUE(host->item("onboardingDone")->isEnabled());
    host->grab(QStringLiteral("OnboardingCard-codex-failed"));

    // The retry goes through updateCodex again and so fills finishCodex with a new completion; the
    // earlier one has been used.
    model->setCodexEnabled(true);
    finishCodex({{"codex", "Codex", true, true, true}, true});
    host->settle();
    EXPECT_FALSE(shown("onboardingCodexError"));
    EXPECT_TRUE(shown("onboardingCodexConnected"));
    EXPECT_TRUE(shown("onboardingCodexTrustCaption"));
    EXPECT_TRUE(host->item("onboardingCodexSwitch")->property("checked").toBool());
    host->grab(QStringLiteral("OnboardingCard-codex-connected"));
}

TEST_F(OnboardingCardView, putsTheTrustPromptInPlaceOfConnectedAndPassesItsButtonsOn) {
    using Kind = CodexTrustPresentation::Kind;
    // Set before show(), so the prompt is there in the first render and no trustChanged() is
    // needed.
    trust = CodexTrustPresentation{Kind::prompt, true};
    show(agents(1, OnboardingAgent{"codex", "Codex", true, true, true}), std::nullopt,
         QStringLiteral("OnboardingCard-codex-trust-prompt"));
    EXPECT_TRUE(shown("codexTrustPrompt"));
    EXPECT_FALSE(shown("onboardingCodexConnected"));
    EXPECT_FALSE(shown("onboardingCodexTrustCaption"));
    EXPECT_EQ(textOf("codexTrustTitle"), word("codex_trust_title"));
    EXPECT_EQ(textOf("codexTrustFailureNote"), word("codex_trust_failed_note"));
    EXPECT_TRUE(shown("codexTrustSteps"));
    EXPECT_FALSE(shown("codexTrustAllowAgain"));
    host->click(host->item("codexTrustNotNow"));
    host->click(host->item("codexTrustAllow"));
    // The clicks were made in the order Not now, Allow, so the vector proves both that each button
    // reaches its own action and that neither fired twice.
    EXPECT_EQ(trustPresses, (std::vector<std::string>{"notNow", "allow"}));

    // Changing the fixture's value does not notify anyone. trustChanged() tells the model, and
    // settle() lets the QML catch up before items are read.
    trust = CodexTrustPresentation{Kind::declined, false};
    model->trustChanged();
    host->settle();
    EXPECT_FALSE(shown("codexTrustTitle"));
    EXPECT_FALSE(shown("codexTrustSteps"));
    EXPECT_EQ(textOf("codexTrustLine"), word("codex_trust_declined_note"));
    ASSERT_TRUE(shown("codexTrustAllowAgain"));
    host->click(host->item("codexTrustAllowAgain"));
    EXPECT_EQ(trustPresses.back(), "reopen");
    host->grab(QStringLiteral("OnboardingCard-codex-trust-declined"));

    // With no presentation the prompt goes away and the plain connected line takes its place
    // again.
    trust.reset();
    model->trustChanged();
    host->settle();
    EXPECT_FALSE(shown("codexTrustPrompt"));
    EXPECT_TRUE(shown("onboardingCodexConnected"));
}

TEST_F(OnboardingCardView, offersTheUsageBridgeAndCapsNothingButTheScroller) {
    show(agents(2, std::nullopt), OnboardingUsageBridge{false, true, UsageBridgeConsent::Failure::unparseable},
         QStringLiteral("OnboardingCard-usage"));
    EXPECT_TRUE(shown("onboardingUsageRow"));
    EXPECT_TRUE(shown("usage-offer-turn-on"));
    EXPECT_EQ(host->item("usageBridgeOfferFailure")->property("text").toString(), word("usage_bridge_failed"));
    model->declineUsageBridge();
    host->settle();
    EXPECT_FALSE(shown("onboardingUsageRow"));

    // A window shorter than the card scrolls the card and keeps the keys on screen.
    ViewHost small(QStringLiteral("Onboarding/OnboardingCard.qml"), QVariantMap{{"model", QVariant::fromValue(static_cast<QObject*>(model.get()))}}, QSize(580, 200));
    // The second host shares the model with the first. The button's lower edge is mapped to scene
    // coordinates, so the limit of 200 is the window's height, whatever the item's parents are.
    QQuickItem* done = small.item("onboardingDone");
    const QPointF bottom = done->mapToScene(QPointF(0, done->height()));
    EXPECT_LE(bottom.y(), 200);
    EXPECT_GT(small.item("onboardingScroller")->property("contentHeight").toDouble(),
              small.item("onboardingScroller")->height());
    small.grab(QStringLiteral("OnboardingCard-capped"));
}

} // namespace
} // namespace torvel
