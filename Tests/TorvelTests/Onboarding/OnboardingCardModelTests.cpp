/*
 * Steps the onboarding card's model through connecting Codex, its trust prompt and the usage row,
 * with the test in control of the slow work. An action records its call and keeps the completion;
 * the test later invokes that completion with a result of its choosing. A successful connect thus
 * has three stages: the switch is set, finishCodex reports what is stored, and settleTrust ends
 * the busy state. Trust is read from the harness, so a test changes it and then calls
 * trustChanged(). Spoken texts go to a recording announcer.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/Onboarding/OnboardingCardModel.h"

#include "Support/RecordingAccessibilityAnnouncer.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::RecordingAccessibilityAnnouncer;

OnboardingAgent codexAgent(bool enabled, bool connected) { return {"codex", "Codex", true, enabled, connected}; }

// The model over actions that wait until the test finishes them.
struct Harness {
    // By default Codex is off and a usage row exists. Passing nullopt for either leaves that row
    // out.
    explicit Harness(std::optional<OnboardingAgent> codex = codexAgent(false, false),
                     std::optional<OnboardingUsageBridge> usage = OnboardingUsageBridge{}) {
        OnboardingInventory inventory{{{"claude", "Claude Code", true, true, true}}};
        if (codex) inventory.agents.push_back(*codex);
        OnboardingCardModel::Actions actions;
        actions.updateCodex = [this](bool on, OnboardingCardModel::Completion<OnboardingCodexUpdate> done) {
            codexCalls.push_back(on);
            // Nothing completes by itself: the model stays in its changing state until the test
            // calls this.
            finishCodex = std::move(done);
        };
        actions.settleTrust = [this](std::function<void()> settled) {
            ++trustReads;
            settleTrust = std::move(settled);
        };
        actions.applyUsageBridge = [this](bool on, OnboardingCardModel::Completion<OnboardingUsageBridge> done) {
            usageCalls.push_back(on);
            finishUsage = std::move(done);
        };
        actions.showAgents = [this] { steps.push_back("agents"); };
        actions.close = [this] { steps.push_back("close"); };
        actions.showsTrustCaption = [] { return true; };
        // Read anew on each call, so the test can change trust between steps.
        actions.trustPresentation = [this] { return trust; };
        actions.trustFailureNoteKey = [this] { return failureNoteKey; };
        actions.allowTrust = [this] { steps.push_back("allow"); };
        actions.declineTrust = [this] { steps.push_back("notNow"); };
        actions.reopenTrust = [this] { steps.push_back("reopen"); };
        // The actions capture this, so a Harness must stay where it was made.
        model = std::make_unique<OnboardingCardModel>(inventory, usage, actions, announcer);
    }

    std::vector<QString> spokenTexts() const {
        std::vector<QString> texts;
        for (const auto& [text, priority] : announcer.spoken) {
            // Checked on each read, so a text spoken at another priority fails the test that reads
            // it.
            EXPECT_EQ(priority, AccessibilityAnnouncer::Priority::assertive);
            texts.push_back(text);
        }
        return texts;
    }

    // The model speaks through this object, so it is declared before model and destroyed after it.
    RecordingAccessibilityAnnouncer announcer;
    std::unique_ptr<OnboardingCardModel> model;
    std::vector<bool> codexCalls;
    std::vector<bool> usageCalls;
    std::vector<std::string> steps;
    int trustReads = 0;
    OnboardingCardModel::Completion<OnboardingCodexUpdate> finishCodex;
    OnboardingCardModel::Completion<OnboardingUsageBridge> finishUsage;
    std::function<void()> settleTrust;
    // What the trust model presents.
    std::optional<CodexTrustPresentation> trust;
    std::optional<std::string> failureNoteKey;
};

// Looks the text up in the shared table, so the checks compare by key and do not depend on the
// language.
QString word(std::string_view key) { return QString::fromStdString(L10n::shared()[key]); }

TEST(OnboardingCardModel, decidesTheCodexErrorFromWhatWasReadBack) {
    struct Case {
        const char* name;
        bool on;
        OnboardingCodexUpdate update;
        std::optional<OnboardingCodexError> error;
        // Only a connect that reads back enabled and connected goes on to read trust.
        bool readsTrust;
    };
    const std::vector<Case> cases{
        {"connected", true, {codexAgent(true, true), true}, std::nullopt, true},
        {"the installer failed", true, {codexAgent(true, true), false}, OnboardingCodexError::connect, false},
        {"the switch reads off afterwards", true, {codexAgent(false, false), true}, OnboardingCodexError::connect, false},
        {"the hooks are not in place", true, {codexAgent(true, false), true}, OnboardingCodexError::connect, false},
        {"disconnected", false, {codexAgent(false, false), true}, std::nullopt, false},
        {"disconnecting failed", false, {codexAgent(false, false), false}, OnboardingCodexError::disconnect, false},
        {"the switch still reads on", false, {codexAgent(true, true), true}, OnboardingCodexError::disconnect, false},
    };
    for (const Case& test : cases) {
        // Starts from the opposite state, so setting the switch is a real change: to test
        // connecting, Codex begins off and unconnected.
        Harness harness(codexAgent(!test.on, !test.on));
        harness.model->setCodexEnabled(test.on);
        ASSERT_TRUE(harness.finishCodex) << test.name;
        harness.finishCodex(test.update);
        EXPECT_EQ(harness.model->codexError(), test.error) << test.name;
        // The stored agent wins over the requested value: a connect that reads back off leaves the
        // switch off, with the error beside it.
        EXPECT_EQ(harness.model->codex(), test.update.agent) << test.name << ": the switch shows what is stored";
        EXPECT_EQ(harness.trustReads, test.readsTrust ? 1 : 0) << test.name;
        // A good connect is still busy at this point; the failures and the disconnect are finished
        // without a trust read.
        if (test.readsTrust) harness.settleTrust();
        EXPECT_FALSE(harness.model->isChangingCodex()) << test.name;
        if (test.error) {
            EXPECT_EQ(harness.model->codexErrorText(),
                      word(*test.error == OnboardingCodexError::connect ? "onboarding_codex_error"
                                                                        : "onboarding_codex_disconnect_error"))
                << test.name;
            EXPECT_EQ(harness.spokenTexts().back(), harness.model->codexErrorText()) << test.name;
        }
    }
}

TEST(OnboardingCardModel, holdsTheSwitchBusyUntilTheTrustReadSettlesAndThenSaysConnected) {
    Harness harness;
    harness.model->setCodexEnabled(true);
    EXPECT_TRUE(harness.model->isChangingCodex());
    EXPECT_TRUE(harness.model->isBusy());
    EXPECT_EQ(harness.model->codexCaption(), word("onboarding_connecting"));
    harness.finishCodex({codexAgent(true, true), true});
    EXPECT_TRUE(harness.model->isChangingCodex()) << "busy until the trust read has settled";
    // The stored agent already reads as connected, yet the model holds that back until trust has
    // settled.
    EXPECT_FALSE(harness.model->codexIsConnected());
    EXPECT_TRUE(harness.model->codexTrustCaption().isEmpty());
    harness.settleTrust();
    EXPECT_FALSE(harness.model->isChangingCodex());
    EXPECT_TRUE(harness.model->codexIsConnected());
    EXPECT_EQ(harness.model->codexCaption(), word("onboarding_activate"));
    EXPECT_EQ(harness.model->codexTrustCaption(), word("codex_hooks_trust_caption"))
        << "until Codex's trust can be read, Connected never stands alone";
    // Exactly two announcements: the start of the change and its end.
    EXPECT_EQ(harness.spokenTexts(), (std::vector<QString>{word("onboarding_connecting"), word("onboarding_connected")}));
}

TEST(OnboardingCardModel, showsTheTrustPromptOnlyUnderAConnectedCodexAndSpeaksWhenItComesUp) {
    using Kind = CodexTrustPresentation::Kind;
    Harness harness;
    harness.trust = CodexTrustPresentation{Kind::prompt, false};
    EXPECT_TRUE(harness.model->codexTrustState().isEmpty()) << "Codex is off: no prompt";
    // Pressed too early on purpose; the final list of steps holds a single allow, so this press
    // leaves no trace.
    harness.model->allowCodexTrust();
    EXPECT_TRUE(harness.steps.empty()) << "a prompt that is not shown takes no press";

    harness.model->setCodexEnabled(true);
    harness.finishCodex({codexAgent(true, true), true});
    EXPECT_TRUE(harness.model->codexTrustState().isEmpty()) << "not while the trust read runs";
    // Settling makes the model look at the trust presentation; a prompt there replaces both the
    // caption and the Connected announcement.
    harness.settleTrust();
    EXPECT_EQ(harness.model->codexTrustState(), QStringLiteral("prompt"));
    EXPECT_TRUE(harness.model->codexTrustCaption().isEmpty()) << "the prompt takes the caption's place";
    EXPECT_EQ(harness.spokenTexts(), (std::vector<QString>{word("onboarding_connecting"), word("codex_trust_title")}))
        << "the prompt is announced, not Connected";

    harness.model->allowCodexTrust();
    // The presentation is set before trustChanged(), because the model reads it during that call.
    harness.trust = CodexTrustPresentation{Kind::asking, false};
    harness.model->trustChanged();
    EXPECT_EQ(harness.model->codexTrustState(), QStringLiteral("asking"));
    // The second value marks a failed attempt, which is what codexTrustFailed() reports.
    harness.trust = CodexTrustPresentation{Kind::prompt, true};
    harness.failureNoteKey = "codex_trust_refused_note";
    harness.model->trustChanged();
    EXPECT_TRUE(harness.model->codexTrustFailed());
    EXPECT_EQ(harness.model->codexTrustFailureNote(), word("codex_trust_refused_note"));
    EXPECT_EQ(harness.spokenTexts().back(), word("codex_trust_title")) << "the prompt came back";
    harness.model->declineCodexTrust();
    harness.trust = CodexTrustPresentation{Kind::declined, false};
    harness.model->trustChanged();
    EXPECT_FALSE(harness.model->codexTrustFailed());
    // The harness still holds the note's key, so the key alone does not make the note appear.
    EXPECT_TRUE(harness.model->codexTrustFailureNote().isEmpty());
    harness.model->reopenCodexTrust();
    EXPECT_EQ(harness.steps, (std::vector<std::string>{"allow", "notNow", "reopen"}));

    // Trust granted elsewhere: the prompt goes and Connected is said once.
    const std::size_t spoken = harness.announcer.spoken.size();
    // No presentation means there is nothing to ask; with Codex connected, the card can now say
    // so.
    harness.trust.reset();
    harness.model->trustChanged();
    // The repeated call changes nothing and must add no second announcement; the count below
    // allows for one.
    harness.model->trustChanged();
    EXPECT_TRUE(harness.model->codexTrustState().isEmpty());
    ASSERT_EQ(harness.announcer.spoken.size(), spoken + 1);
    EXPECT_EQ(harness.spokenTexts().back(), word("onboarding_connected"));
}

TEST(OnboardingCardModel, ignoresOverlappingTapsAndTheKeysWhileAChangeRuns) {
    Harness harness;
    harness.model->setCodexEnabled(true);
    // Dropped, not queued: the call list still holds only the first request after both taps.
    harness.model->setCodexEnabled(false);
    harness.model->setUsageBridgeEnabled(true);
    harness.model->setUsageBridgeEnabled(true);
    EXPECT_EQ(harness.codexCalls, std::vector<bool>{true});
    EXPECT_EQ(harness.usageCalls, std::vector<bool>{true}) << "a usage change runs beside a Codex change";

    testing::TemporarySettings settings;
    // The decline must be refused whole: neither the row nor the stored answer may change.
    harness.model->declineUsageBridge(settings.defaults);
    harness.model->done();
    harness.model->openAgents();
    EXPECT_TRUE(harness.model->hasUsageRow());
    EXPECT_FALSE(settings.defaults->objectForKey(UsageBridgeConsent::offerAnsweredKey));
    EXPECT_TRUE(harness.steps.empty());

    harness.finishUsage({true, false, std::nullopt});
    // Busy covers both changes, so finishing one is not enough while the other runs.
    EXPECT_TRUE(harness.model->isBusy()) << "Codex is still changing";
    harness.finishCodex({codexAgent(true, true), true});
    harness.settleTrust();
    EXPECT_FALSE(harness.model->isBusy());
    EXPECT_TRUE(harness.model->usageEnabled());
    harness.model->openAgents();
    // openAgents() shows the agents first and then closes the card.
    EXPECT_EQ(harness.steps, (std::vector<std::string>{"agents", "close"}));
}

TEST(OnboardingCardModel, keepsTheUsageRowAfterAnApplyAndDropsItForGoodOnADecline) {
    Harness harness;
    harness.model->setUsageBridgeEnabled(true);
    EXPECT_TRUE(harness.model->isChangingUsageBridge());
    // A failed apply still delivers the state read back: switched off, adding a status line, with
    // the reason for the failure.
    harness.finishUsage({false, true, UsageBridgeConsent::Failure::unwritable});
    EXPECT_TRUE(harness.model->hasUsageRow());
    EXPECT_FALSE(harness.model->usageEnabled());
    EXPECT_TRUE(harness.model->usageAddsStatusLine());
    EXPECT_EQ(harness.model->usageFailureText(), word("usage_bridge_unwritable"));

    testing::TemporarySettings settings;
    // Declining removes the row and stores the answer, and from then on the model ignores the
    // usage switch even when called.
    harness.model->declineUsageBridge(settings.defaults);
    EXPECT_FALSE(harness.model->hasUsageRow());
    EXPECT_TRUE(settings.defaults->boolForKey(UsageBridgeConsent::offerAnsweredKey));
    harness.model->setUsageBridgeEnabled(true);
    EXPECT_EQ(harness.usageCalls.size(), 1u) << "a declined row is gone for the window's life";
}

TEST(OnboardingCardModel, doesNothingWithoutACodexRowAndSurvivesALateCompletion) {
    Harness withoutCodex(std::nullopt, std::nullopt);
    withoutCodex.model->setCodexEnabled(true);
    withoutCodex.model->setUsageBridgeEnabled(true);
    EXPECT_TRUE(withoutCodex.codexCalls.empty());
    EXPECT_TRUE(withoutCodex.usageCalls.empty());
    EXPECT_EQ(withoutCodex.model->agentNames(), QStringList{QStringLiteral("Claude Code")});

    Harness harness;
    harness.model->setCodexEnabled(true);
    // The completion lives in the harness and so outlasts the model; calling it must neither reach
    // the destroyed model nor start a trust read.
    harness.model.reset();
    harness.finishCodex({codexAgent(true, true), true});  // the window and its model are gone
    EXPECT_EQ(harness.trustReads, 0);
}

} // namespace
} // namespace torvel
