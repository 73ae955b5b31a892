/*
 * Checks what CardMetaRun makes of a session snapshot: which chips a card gets and in what order,
 * how the model, ask and clock chips are coloured, and what the clock reads. Snapshots come from
 * cardSnapshot, stamped at cardNow and then changed by a lambda, and the same cardNow is passed in
 * as the present, so an age is exactly what the case sets. The order test turns a whole run into
 * words through drawn and compares it at once; the later tests look into single chips.
 */
#include "TorvelCore/Card/CardMetaRun.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelCoreTests/Card/CardTestSnapshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::cardNow;
using torvel::testing::cardSnapshot;
using torvel::testing::ringReminder;
using Kind = CardChip::Kind;

namespace {

const EnglishPanelStrings english;

// Four kinds become fixed words, so the order test does not depend on their text, such as the
// clock's reading. The rest are named by what they show, so "SONNET" or "INT" checks the text but
// not the kind.
std::vector<std::string> drawn(const std::vector<CardChip>& chips) {
    std::vector<std::string> out;
    for (const CardChip& chip : chips) {
        switch (chip.kind) {
        case Kind::priorityMark: out.push_back("mark"); break;
        case Kind::coworkModelPlaceholder: out.push_back("placeholder"); break;
        case Kind::clock: out.push_back("clock"); break;
        case Kind::terminalBadge: out.push_back("badge"); break;
        default: out.push_back(chip.text);
        }
    }
    return out;
}

// The product is cut to whole seconds, so 0.5 gives 30 s. A negative count gives a later time:
// minutesAgo(-30) lies 1800 s after cardNow.
TimePoint minutesAgo(double minutes) { return cardNow - std::chrono::seconds(static_cast<long long>(minutes * 60)); }

} // namespace

TEST(CardMetaRun, runsItsChipsInOrderUnderTheirConditions) {
    const struct {
        const char* label;
        SessionSnapshot session;
        CardMetaRun::Inputs inputs;
        // Compared as a whole vector, so a chip that is missing, extra or out of place fails its
        // case.
        std::vector<std::string> chips;
    } cases[] = {
        {"claude session on a remote host, interrupted, in YOLO mode",
         cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
             // The chip draws the tier from the model's name in capitals: "claude-sonnet-4-5"
             // becomes "SONNET", ahead of the host.
             s.model = "claude-sonnet-4-5";
             s.remoteHostName = "build-box";
             s.interrupted = true;
             s.isYoloMode = true;
         }),
         {}, {"SONNET", "@build-box", "INT", "YOLO", "clock", "badge"}},
        {"model hidden while it needs input", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // The model is known here, yet a Claude card that needs input leaves it out.
             s.model = "claude-opus-4";
         }),
         {}, {"clock", "badge"}},
        {"model hidden once the reminder rang", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) {
             s.model = "claude-opus-4";
             // The status stays idle, so a card need not be in needsInput to lose its model chip.
             ringReminder(s);
         }),
         {}, {"clock", "badge"}},
        {"unknown YOLO shows nothing", cardSnapshot(AgentActivity::idle), {}, {"clock", "badge"}},
        {"parked without its state word", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // With the state word not drawn, the parked mark moves into the meta run, ahead of
             // the clock.
             s.parked = true;
         }),
         CardMetaRun::Inputs{.drawsStateWord = false}, {"mark", "clock", "badge"}},
        {"parked with its state word", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) { s.parked = true; }),
         {}, {"clock", "badge"}},
        {"a preview mark seated in the meta run", cardSnapshot(AgentActivity::working),
         CardMetaRun::Inputs{.previewMarkInMeta = true, .hasPreviewMark = true}, {"mark", "clock", "badge"}},
        {"a preview mark seated by the word", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             // Same session and same missing word as the earlier parked case. hasPreviewMark is
             // the one difference, and with it the meta run draws no mark of its own.
             s.parked = true;
         }),
         CardMetaRun::Inputs{.drawsStateWord = false, .hasPreviewMark = true}, {"clock", "badge"}},
        {"cowork app task", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) { s.source = "cowork"; }), {},
         {"active", "clock", "badge"}},
        {"audit-driven cowork before its model", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
             s.source = "cowork";
             // Plain cowork shows "active"; once audit-driven, a placeholder holds the model's
             // place until a model is known.
             s.coworkAuditDriven = true;
         }),
         {}, {"placeholder", "clock", "badge"}},
        {"audit-driven cowork asking on a completion card", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             s.source = "cowork";
             s.coworkAuditDriven = true;
             // Unlike the Claude card above, this one keeps its model chip while it needs input.
             s.model = "claude-haiku-4";
             s.coworkQuestionHeader = "Which folder?";
         }),
         CardMetaRun::Inputs{.isCompletion = true}, {"HAIKU", "Which folder?", "clock", "badge"}},
        {"audit-driven cowork asking on an ordinary card", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
             s.source = "cowork";
             s.coworkAuditDriven = true;
             // The header is set but not drawn, because isCompletion is off. No model is set
             // either, hence the placeholder.
             s.coworkQuestionHeader = "Which folder?";
         }),
         {}, {"placeholder", "clock", "badge"}},
        {"agent-list-only card has no clock", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
             // The clock goes, the terminal badge stays.
             s.claudeAgentListOnly = true;
         }),
         {}, {"badge"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(drawn(CardMetaRun::chips(c.session, c.inputs, cardNow, english)), c.chips);
    }
}

TEST(CardMetaRun, tintsModelChipsBySource) {
    const auto claude = CardMetaRun::terminalModelChip(
        cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) { s.model = "claude-sonnet-4-5"; }), english);
    ASSERT_TRUE(claude);
    // modelTier may have no colour for a name. The expectation then falls back to the source's
    // brand colour, so it does not demand that the theme knows "sonnet".
    EXPECT_EQ(claude->color, TorvelTheme::modelTier("sonnet").value_or(TorvelTheme::sourceBrand));
    EXPECT_EQ(claude->glyph, CardChip::Glyph::sunburst);
    // The spoken form keeps the tier in lower case, while the drawn text has it in capitals.
    EXPECT_EQ(claude->spokenLabel, "model sonnet");
    EXPECT_DOUBLE_EQ(claude->fillOpacity, 0);

    const auto codex = CardMetaRun::terminalModelChip(cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
                                                          s.source = "codex";
                                                          s.model = "gpt-5-codex";
                                                      }),
                                                      english);
    ASSERT_TRUE(codex);
    EXPECT_EQ(codex->text, "CODEX");
    EXPECT_EQ(codex->color, ThemeColor(1, 1, 1, 0.7));
    EXPECT_EQ(codex->glyph, CardChip::Glyph::sourceBrand);

    // A snapshot without a model gives no chip at all, not an empty one.
    EXPECT_FALSE(CardMetaRun::terminalModelChip(cardSnapshot(AgentActivity::working), english));

    const auto tool = CardMetaRun::chips(cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) {
                                             s.source = "cowork";
                                             s.coworkAuditDriven = true;
                                             // Long on purpose: the chip may be shortened in the
                                             // middle, which leaves both ends readable, while the
                                             // spoken label below still carries the whole name.
                                             s.coworkPendingToolName = "mcp__files__write_everything";
                                             s.failure = FailureInfo{"failed", std::nullopt, cardNow};
                                         }),
                                         {.isCompletion = true}, cardNow, english);
    // No model is set, so the placeholder is at index 0 and the ask follows at 1. The ASSERT stops
    // the test before it would index past the end.
    ASSERT_GE(tool.size(), 2u);
    EXPECT_EQ(tool[1].kind, Kind::coworkAsk);
    EXPECT_TRUE(tool[1].truncatesInMiddle);
    EXPECT_EQ(tool[1].color, TorvelTheme::alert);
    EXPECT_EQ(tool[1].spokenLabel, "waiting on mcp__files__write_everything");
}

TEST(CardMetaRun, clocksTheTimeInStateAndColoursItByTheAsk) {
    const FailureInfo failure{"failed", std::nullopt, cardNow};
    const struct {
        const char* label;
        SessionSnapshot session;
        bool completion;
        std::string text;
        ThemeColor color;
    } cases[] = {
        {"under a minute", cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
             s.enteredBucketAt = cardNow - std::chrono::seconds(20);
         }),
         false, "<1m", TorvelTheme::textSecondary},
        {"ninety minutes", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) { s.enteredBucketAt = minutesAgo(90); }),
         false, "1.5h", TorvelTheme::textSecondary},
        {"past 99 hours", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) {
             // 99 * 60 + 5 is 5945 minutes, or 99 h 5 min, just past the point where the reading
             // is capped at "99h+".
             s.enteredBucketAt = minutesAgo(99 * 60 + 5);
         }),
         false, "99h+", TorvelTheme::textSecondary},
        {"in the future", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) { s.enteredBucketAt = minutesAgo(-30); }),
         false, "<1m", TorvelTheme::textSecondary},
        {"asking", cardSnapshot(AgentActivity::needsInput, [](SessionSnapshot& s) { s.enteredBucketAt = minutesAgo(7); }),
         false, "7m", TorvelTheme::needsYou},
        {"asking with an unseen failure", cardSnapshot(AgentActivity::needsInput, [&](SessionSnapshot& s) {
             // enteredBucketAt is left at cardNow, so the clock reads "<1m" and the case turns on
             // the colour alone.
             s.failure = failure;
         }),
         false, "<1m", TorvelTheme::alertOnPlate},
        {"asking with an unseen failure on a completion card", cardSnapshot(AgentActivity::needsInput, [&](SessionSnapshot& s) {
             // The same session as in the case before; only the completion flag differs, and it
             // switches the colour from alertOnPlate to alert.
             s.failure = failure;
         }),
         true, "<1m", TorvelTheme::alert},
        {"reminder rang: counts from its ring", cardSnapshot(AgentActivity::idle, [](SessionSnapshot& s) {
             s.enteredBucketAt = minutesAgo(300);
             // The card entered its state five hours ago, but the ring was 12 minutes ago, and the
             // clock counts from the ring.
             s.reminderDueAt = s.reminderFiredAt = minutesAgo(12);
         }),
         false, "12m", TorvelTheme::needsYou},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CardChip clock = CardMetaRun::clockChip(c.session, c.completion, cardNow, english);
        EXPECT_EQ(clock.text, c.text);
        EXPECT_EQ(clock.color, c.color);
        // Holds in every case, whatever the text or colour.
        EXPECT_TRUE(clock.tabular);
    }

    // Index 4 is the "asking" case, so a case added or moved above it would change what is checked
    // here.
    const CardChip waiting = CardMetaRun::clockChip(cases[4].session, false, cardNow, english);
    EXPECT_EQ(waiting.spokenLabel, "waiting 7m");
    // The two ages are independent: only enteredBucketAt was moved back by 7 minutes, while the
    // session's start is still at cardNow.
    EXPECT_EQ(waiting.tooltip, "in this state 7m · started <1m ago");

    const CardChip uptime = CardMetaRun::clockChip(cardSnapshot(AgentActivity::working, [](SessionSnapshot& s) {
                                                       s.source = "cowork";
                                                       // enteredBucketAt stays at cardNow and would read
                                                       // "<1m". The expected "45m" shows that a cowork card
                                                       // counts from startTime instead.
                                                       s.startTime = minutesAgo(45);
                                                   }),
                                                   false, cardNow, english);
    EXPECT_EQ(uptime.text, "45m");
    EXPECT_EQ(uptime.tooltip, "Cowork open for 45m");
}
