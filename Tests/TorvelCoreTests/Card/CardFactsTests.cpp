/*
 * Checks the display rules of a card: its state flags, frame, colors, lane and conversation well.
 * CardFacts::make combines a session with the caller's flags into one set of facts, from which
 * frame and row spacing follow, while the CardRules functions answer single questions straight
 * from a session. The tables vary status, source and flags together, because many outcomes depend
 * on which condition outranks another. Argument order matters throughout, since most of the flags
 * are neighboring bools that the compiler cannot tell apart.
 */
#include "TorvelCore/Card/CardFacts.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelCoreTests/Card/CardTestSnapshots.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::cardSnapshot;
using torvel::testing::ringReminder;

namespace {

// Short names for the three states the tables use most, to keep each case on one line.
constexpr AgentActivity needsInput = AgentActivity::needsInput;
constexpr AgentActivity working = AgentActivity::working;
constexpr AgentActivity idle = AgentActivity::idle;

} // namespace

// Asking describes the session: it needs input or its reminder rang. The ask state is how the card
// shows that, and a completion card never enters it, so needs input with completion gives asking
// true, askState false and the plain regime.
TEST(CardFacts, keepsTheAskStateApartFromAsking) {
    const struct {
        const char* label;
        AgentActivity status;
        // Inputs first: rung and cowork change the snapshot, while completion and sealed go to
        // CardFacts::make.
        bool rung, completion, cowork, sealed;
        // Expected results. The word does not simply follow the seal: sealing brings it back for a
        // session that needs input, but not for one whose reminder rang.
        bool asking, askState, drawsWord;
        CardRegime regime;
    } cases[] = {
        {"working", working, false, false, false, false, false, false, true, CardRegime::plain},
        {"needs input", needsInput, false, false, false, false, true, true, false, CardRegime::askState},
        {"needs input, completion card", needsInput, false, true, false, false, true, false, false, CardRegime::plain},
        {"needs input, sealed", needsInput, false, false, false, true, true, true, true, CardRegime::askState},
        {"reminder rung", idle, true, false, false, false, true, true, false, CardRegime::askState},
        {"reminder rung, sealed", idle, true, false, false, true, true, true, false, CardRegime::askState},
        {"reminder rung, completion card", idle, true, true, false, false, true, false, false, CardRegime::plain},
        {"idle", idle, false, false, false, false, false, false, true, CardRegime::plain},
        {"cowork working", working, false, false, true, false, false, false, false, CardRegime::plain},
        {"cowork sealed", idle, false, false, true, true, false, false, true, CardRegime::plain},
        {"cowork needs input", needsInput, false, false, true, false, true, true, false, CardRegime::askState},
        {"cowork needs input, completion", needsInput, false, true, true, false, true, false, false, CardRegime::plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SessionSnapshot session = cardSnapshot(c.status, [&](SessionSnapshot& s) {
            if (c.rung) ringReminder(s);
            if (c.cowork) s.source = "cowork";
        });
        // The last two arguments, for the plate and the moment, stay false here so that they
        // cannot affect the regime.
        const CardFacts facts = CardFacts::make(session, c.completion, c.sealed, false, false);
        EXPECT_EQ(facts.asking, c.asking);
        EXPECT_EQ(facts.askState, c.askState);
        EXPECT_EQ(facts.drawsStateWord, c.drawsWord);
        EXPECT_EQ(facts.regime, c.regime);
    }
}

// A seal brings the word out in each of these cases. Without one, terminal and audit-driven
// sessions show it unless they need input, and a cowork session that is not audit-driven shows
// none even while working.
TEST(CardFacts, drawsTheStateWordByCoworkAuditAndSeal) {
    const struct {
        const char* label;
        bool cowork, audit, sealed;
        AgentActivity status;
        bool word;
    } cases[] = {
        {"terminal, needs input", false, false, false, needsInput, false},
        {"terminal, working", false, false, false, working, true},
        {"terminal sealed, needs input", false, false, true, needsInput, true},
        {"audit-driven, needs input", true, true, false, needsInput, false},
        {"audit-driven, working", true, true, false, working, true},
        {"audit-driven sealed, needs input", true, true, true, needsInput, true},
        {"cowork app, working", true, false, false, working, false},
        {"cowork app, needs input", true, false, false, needsInput, false},
        {"cowork app sealed", true, false, true, working, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SessionSnapshot session = cardSnapshot(c.status, [&](SessionSnapshot& s) {
            if (c.cowork) s.source = "cowork";
            // Set for every case, so the source alone does not decide: cowork with the audit flag
            // behaves like a terminal session.
            s.coworkAuditDriven = c.audit;
        });
        EXPECT_EQ(CardRules::drawsStateWord(session, c.sealed), c.word);
    }
    // A working session would normally show its word. Being agent-list-only with a waiting
    // activity hides it, until the card is sealed.
    const SessionSnapshot suppressed = cardSnapshot(working, [](SessionSnapshot& s) {
        s.claudeAgentListOnly = true;
        s.claudeAgentListActivity = ClaudeAgentList::Activity::waiting;
    });
    EXPECT_FALSE(CardRules::drawsStateWord(suppressed, false));
    EXPECT_TRUE(CardRules::drawsStateWord(suppressed, true));
}

// The same two sessions are combined with different flags, so each frame can be traced to the
// regime that chose it.
TEST(CardFacts, givesEachRegimeItsFrameAndLetsTheMomentPlayOnlyAtRest) {
    const SessionSnapshot asking = cardSnapshot(needsInput);
    const SessionSnapshot resting = cardSnapshot(idle);
    const CardFacts askOnPlate = CardFacts::make(asking, false, false, true, true);
    EXPECT_EQ(askOnPlate.regime, CardRegime::askState) << "the ask state wins over the plate";
    // The extra parentheses are required: without them the preprocessor would split the braced
    // values at their commas into separate macro arguments.
    EXPECT_EQ(askOnPlate.frame(), (CardFrameMetrics{14, 4, 0, false}));
    EXPECT_DOUBLE_EQ(askOnPlate.rowSpacing(), 1);
    EXPECT_FALSE(askOnPlate.momentLive);

    // Takes the same four flags as askOnPlate. Only the session differs, so resting is what lets
    // the plate regime and the moment through.
    const CardFacts plate = CardFacts::make(resting, false, false, true, true);
    EXPECT_EQ(plate.regime, CardRegime::justDonePlate);
    EXPECT_EQ(plate.frame(), (CardFrameMetrics{14, 6, 0, false}));
    EXPECT_TRUE(plate.momentLive);

    // Completion keeps this asking session out of the ask state, so it gets the roomier plain
    // frame and a row spacing of 3 instead of 1.
    const CardFacts completion = CardFacts::make(asking, true, false, false, true);
    EXPECT_EQ(completion.frame(), (CardFrameMetrics{13, 8, 6, true}));
    EXPECT_DOUBLE_EQ(completion.rowSpacing(), 3);
    EXPECT_FALSE(completion.momentLive) << "a session that needs input stops the moment on any card";
}

// An unseen failure outranks the working color, and acknowledging it returns an idle card's name
// to white. An interruption likewise overrides the white of a finished session.
TEST(CardFacts, colorsTheNameAndThePinnedBorder) {
    const FailureInfo failure{"Build failed", std::nullopt, torvel::testing::cardNow};
    const struct {
        const char* label;
        SessionSnapshot session;
        ThemeColor name;
    } cases[] = {
        {"working", cardSnapshot(working), TorvelTheme::working},
        {"background", cardSnapshot(AgentActivity::workingBackground), TorvelTheme::working},
        {"needs input", cardSnapshot(needsInput), TorvelTheme::needsYou},
        {"finished", cardSnapshot(AgentActivity::finishedFlare), ThemeColor(1, 1, 1, 1)},
        {"interrupted", cardSnapshot(AgentActivity::finishedFlare, [](SessionSnapshot& s) { s.interrupted = true; }),
         TorvelTheme::alert},
        {"unseen failure while working", cardSnapshot(working, [&](SessionSnapshot& s) { s.failure = failure; }),
         TorvelTheme::alert},
        {"seen failure", cardSnapshot(idle, [&](SessionSnapshot& s) {
             s.failure = failure;
             s.failureAcknowledged = true;
         }),
         ThemeColor(1, 1, 1, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(CardRules::statusNameColor(c.session), c.name) << c.label;

    // These checks pick cases by position: 5 is the unseen failure and 0 is the working session.
    // Inserting or reordering rows above changes what they test.
    EXPECT_EQ(CardRules::borderColor(cases[5].session, false), TorvelTheme::cardEdge);
    // The pinned border does not copy the name color: a working session has a working-colored name
    // but a needsYou border. A failure does carry its alert color over, at the same 0.55 alpha.
    EXPECT_EQ(CardRules::borderColor(cases[0].session, true), TorvelTheme::needsYou.withAlpha(0.55));
    EXPECT_EQ(CardRules::borderColor(cases[5].session, true), TorvelTheme::alert.withAlpha(0.55));
}

// The lane is taken back when an ask has to be answered elsewhere: a codex question without a
// usable controller, or an ask handled in the desktop app. A completion card keeps the lane as it
// is.
TEST(CardFacts, letsOnlyAnAskTheCardCannotAnswerTakeTheLaneBack) {
    const SessionSnapshot codexQuestion = cardSnapshot(idle, [](SessionSnapshot& s) {
        torvel::testing::holdQuestion(s);
        s.codexQuestionHeader = "Which branch?";
    });
    // Used twice with just the desktop hint changed, which shows that the hint decides. The last
    // case shows that the hint does nothing unless the session is asking.
    const SessionSnapshot plainAsk = cardSnapshot(needsInput);
    const struct {
        const char* label;
        SessionSnapshot session;
        bool completion, usable, desktopHint, takes;
    } cases[] = {
        {"codex question, no controller answers it", codexQuestion, false, false, false, true},
        {"codex question on a completion card", codexQuestion, true, false, false, false},
        {"codex question the controller answers", codexQuestion, false, true, false, false},
        {"answered in the desktop app", plainAsk, false, false, true, true},
        {"an ask the card answers", plainAsk, false, false, false, false},
        {"not asking", cardSnapshot(working), false, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardRules::askTakesTheLaneBack(c.session, c.completion, c.usable, c.desktopHint), c.takes) << c.label;
    }
}

// Eligibility needs the well enabled, a card that is neither completion, Cowork nor
// agent-list-only, and at least one message that is not noise.
TEST(CardFacts, offersTheConversationWellOnlyForARealConversation) {
    // Noise comes first and a real prompt second, so one noisy entry must not rule out the whole
    // conversation.
    const auto talked = [](SessionSnapshot& s) {
        s.recentMessages = {ChatMessage(false, "[Request interrupted by user]"), ChatMessage(true, "go on")};
    };
    const struct {
        const char* label;
        SessionSnapshot session;
        bool completion, enabled, eligible;
    } cases[] = {
        {"a real message after noise", cardSnapshot(working, talked), false, true, true},
        {"the well switched off", cardSnapshot(working, talked), false, false, false},
        {"a completion card", cardSnapshot(working, talked), true, true, false},
        {"a Cowork task", cardSnapshot(working, [&](SessionSnapshot& s) {
             // Starts from the eligible conversation and then changes the source, so the refusal
             // cannot be put down to missing messages.
             talked(s);
             s.source = "cowork";
         }),
         false, true, false},
        {"agent-list only", cardSnapshot(working, [&](SessionSnapshot& s) {
             talked(s);
             s.claudeAgentListOnly = true;
         }),
         false, true, false},
        {"only noise", cardSnapshot(working, [](SessionSnapshot& s) {
             // The list is not empty here, so a plain check for any messages would wrongly offer
             // the well.
             s.recentMessages = {ChatMessage(false, "[Request interrupted by user]")};
         }),
         false, true, false},
        {"nothing said", cardSnapshot(working), false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CardRules::conversationPreviewEligible(c.session, c.completion, c.enabled), c.eligible) << c.label;
    }
}
