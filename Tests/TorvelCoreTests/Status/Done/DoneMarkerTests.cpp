/*
 * Checks which replies declare a session done, what lifting a manual done does to a card and its
 * frontier, and which cards can hold a reminder. The tests run over tables or over the full list
 * of lift reasons, and the card tests start each case from a new card on a fixed clock, so no case
 * sees the changes of another.
 */
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Status/Done/DoneMarker.h"
#include "TorvelCore/Status/Done/ManualDoneLift.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// The clock callback returns t0 on each reading, so nothing the card takes from it depends on when
// the test runs.
SessionSnapshot makeCard() {
    return SessionSnapshot(t0, TorvelClock([] { return t0; }));
}

} // namespace

TEST(DoneMarker, declaresOnlyWhenTheLastNonBlankLineIsTheMarker) {
    struct Case {
        const char* name;
        std::string reply;
        bool declares;
    };
    const std::vector<Case> cases{
        {"marker alone", "\u2713 Done", true},
        {"after a summary", "Fixed the parser.\n\u2713 Done", true},
        {"blank lines after it", "Summary\n\u2713 Done\n\n   \n\t\n", true},
        {"tab before, spaces after", "Summary\n\t\u2713 Done   ", true},
        {"no-break space around it", "\u00a0\u2713 Done\u00a0", true},
        {"crlf line ends", "Summary\r\n\u2713 Done\r\n", true},
        {"unicode line separator", "Summary\u2028\u2713 Done", true},
        {"empty", "", false},
        {"line breaks only", "\n\r\n\n", false},
        {"text after the marker", "\u2713 Done\nOne more thing", false},
        {"marker inside a line", "Summary \u2713 Done", false},
        {"no space after the mark", "\u2713Done", false},
        {"word first", "Done \u2713", false},
        {"lower case", "\u2713 done", false},
        {"full stop", "\u2713 Done.", false},
        {"exclamation", "\u2713 Done!", false},
        {"other check mark", "\u2714 Done", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DoneMarker::declares(c.reply), c.declares);
    }
    EXPECT_EQ(DoneMarker::line, "\xE2\x9C\x93 Done");
}

TEST(DoneRules, liftingForAHumanPromptStartsAHumanEpisode) {
    DoneActivityFrontier frontier(7, {{"transcript:abc", 40}});
    frontier.decisionAt = t0;
    frontier.requiresAttributedCompletion = true;
    frontier.lastNewWork = {{"transcript:abc", DoneWorkBoundary{"turn-2", 40, "abc", t0}}};
    // Present but empty, so that the reset to no value under humanPrompt can be told apart from
    // leaving the field alone.
    frontier.verifiedCompletion = std::map<std::string, DoneWorkBoundary>{};
    frontier.causalHeads = std::map<std::string, std::string>{{"transcript:abc", "c1"}};

    // Running over the whole list puts a newly listed reason under the rule too: it must lift the
    // flag and, unless it is humanPrompt, leave the frontier as it was.
    for (ManualDoneLift reason : allManualDoneLifts) {
        SCOPED_TRACE(std::string(rawValue(reason)));
        SessionSnapshot card = makeCard();
        card.manuallyDone = true;
        card.doneActivityFrontier = frontier;
        card.liftManualDone(reason);
        EXPECT_FALSE(card.manuallyDone);
        if (reason != ManualDoneLift::humanPrompt) {
            EXPECT_EQ(card.doneActivityFrontier, frontier);
            continue;
        }
        // The expected episode is spelled out field by field instead of calling beginHumanEpisode,
        // so decision, decisionAt and seen are checked as unchanged as well.
        DoneActivityFrontier episode = frontier;
        episode.lastNewWork.clear();
        episode.verifiedCompletion.reset();
        episode.requiresAttributedCompletion = false;
        episode.causalHeads.reset();
        EXPECT_EQ(card.doneActivityFrontier, episode);
        EXPECT_TRUE(card.doneActivityFrontier->permitsAutomaticEnd());
    }

    // Without a frontier the lift still clears the flag, and it must not create a frontier.
    SessionSnapshot withoutFrontier = makeCard();
    withoutFrontier.manuallyDone = true;
    withoutFrontier.liftManualDone(ManualDoneLift::humanPrompt);
    EXPECT_FALSE(withoutFrontier.manuallyDone);
    EXPECT_EQ(withoutFrontier.doneActivityFrontier, std::nullopt);
}

// Matching is exact in case and spelling, and an unknown name gives no value instead of a default
// reason.
TEST(DoneRules, reasonsReadOnlyTheirExactNames) {
    EXPECT_EQ(fromRaw<ManualDoneLift>("resumedTurn"), ManualDoneLift::resumedTurn);
    EXPECT_EQ(fromRaw<ManualDoneLift>("newAsk"), ManualDoneLift::newAsk);
    EXPECT_EQ(fromRaw<ManualDoneLift>("ResumedTurn"), std::nullopt);
    EXPECT_EQ(fromRaw<ManualDoneLift>("new_ask"), std::nullopt);
}

TEST(DoneRules, onlyLocalLiveCardsHoldReminders) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*prepare)(SessionSnapshot&);
        bool holds;
    };
    // A remote host id made of whitespace counts as no host, so that card still holds reminders.
    const std::vector<Case> cases{
        {"plain local card", [](SessionSnapshot&) {}, true},
        {"remote card", [](SessionSnapshot& c) { c.remoteHostId = "host-1"; }, false},
        {"blank remote host id", [](SessionSnapshot& c) { c.remoteHostId = " \n "; }, true},
        {"agent-list card whose entry is gone",
         [](SessionSnapshot& c) {
             // It takes both flags to refuse; the two cases after this one set one flag each and
             // still hold.
             c.claudeAgentListOnly = true;
             c.claudeAgentListGone = true;
         },
         false},
        {"agent-list card still listed", [](SessionSnapshot& c) { c.claudeAgentListOnly = true; }, true},
        {"gone entry of a live card", [](SessionSnapshot& c) { c.claudeAgentListGone = true; }, true},
        {"tombstone", [](SessionSnapshot& c) { c.isTombstone = true; }, false},
        {"exit sealed", [](SessionSnapshot& c) { c.exitSealed = true; }, false},
        {"cowork without audit", [](SessionSnapshot& c) { c.source = "cowork"; }, false},
        {"cowork driven by its audit",
         [](SessionSnapshot& c) {
             // A cowork card is refused by its source alone, and being driven by its audit lifts
             // that refusal.
             c.source = "cowork";
             c.coworkAuditDriven = true;
         },
         true},
        {"cowork audit but sealed",
         [](SessionSnapshot& c) {
             c.source = "cowork";
             c.coworkAuditDriven = true;
             // The seal outranks the audit: the same card without this line holds reminders.
             c.exitSealed = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot card = makeCard();
        c.prepare(card);
        EXPECT_EQ(card.canHoldReminder(), c.holds);
    }
}
