/*
 * Checks what the driver does when a card is archived, brought back, removed, ticked or has its
 * pending asks dismissed. Most tests point driver.log at a WrittenDoneRecordLog, set up cards and
 * then call one gesture. An ask lives in two places, the open prompts of its card and the driver's
 * permissions or questions queue, and a test that needs a held ask fills both. Results are read
 * from the card in driver.cards, from the gesture rows and from the recorded calls and replies;
 * clearCalls keeps those of the setup apart.
 */
#include "Support/WrittenDoneRecordLog.h"
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

using Arguments = std::vector<std::vector<std::string>>;


// Opens a prompt on the card and nothing more: the held request has to be put in
// driver.permissions or driver.questions separately. The card is added once, so several asks can
// pile up on it.
void openAsk(RecordingStatusDriver& driver, const std::string& card, const std::string& promptId, PromptKind kind) {
    if (!driver.cards.count(card)) driver.addCard(card);
    driver.promptInput(StatusInput::promptOpened({promptId, kind, PromptOrigin::socket, driver.now}), card);
}

// The source decides the answer on dismissal: an ask from "pi" is denied, one from "claude" gets
// no decision.
HookEvent permissionOf(const std::string& session, const std::string& source) {
    return driverEvent("PermissionRequest", {{"session_id", session}, {"_source", source}, {"tool_name", "Bash"}});
}

QuestionPayload payload(const std::string& text) {
    return QuestionPayload(text, std::nullopt, std::nullopt, std::nullopt, false);
}

// A card whose last turn ended cleanly on a clean tree: its evidence seals it as done.
void sealable(SessionSnapshot& card) {
    // The ended turn is not enough by itself: the "dirty" card of the unticking test has
    // turnEndSeen too, but its git facts start with false, and unticking it sets no veto.
    card.turnEndSeen = true;
    card.gitFacts = SessionGitFacts{true, false, 0};
}

} // namespace

// Takes a card through archive, refused archive, unarchive and refused unarchive for both values
// of the automatic flag, which changes the gesture name, the log suffix and archivedByTidy.
TEST(StatusDriverCardActions, archivingRecordsItsGestureAndTellsTheEngine) {
    struct Case {
        std::string name;
        bool automatic;
        std::string gesture;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"by hand", false, "archive_user@s1", "🗄️ archive session=s1"},
        {"automatic", true, "archive_tidy@s1", "🗄️ archive session=s1 auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        WrittenDoneRecordLog log;
        driver.log = &log.log;
        driver.addCard("s1");

        EXPECT_TRUE(driver.archiveCard("s1", c.automatic));
        EXPECT_TRUE(driver.cards.at("s1").archived);
        EXPECT_EQ(driver.cards.at("s1").archivedByTidy, c.automatic);
        // Entries read kind@card. No card here is called "dirty", so asking for it adds nothing.
        EXPECT_EQ(log.kindsOf({"s1", "dirty"}), std::vector<std::string>{c.gesture});
        EXPECT_EQ(driver.callsNamed("driverLog"), (Arguments{{c.line, "cardActions"}}));

        // Archived once, it cannot be archived again; it can be brought back once.
        EXPECT_FALSE(driver.archiveCard("s1", c.automatic));
        EXPECT_TRUE(driver.unarchiveCard("s1"));
        EXPECT_FALSE(driver.cards.at("s1").archived);
        EXPECT_FALSE(driver.unarchiveCard("s1"));
        // Four calls leave two rows, since the refused ones record no gesture.
        EXPECT_EQ(log.kindsOf({"s1", "dirty"}), (std::vector<std::string>{c.gesture, "unarchive@s1"}));
    }
}

TEST(StatusDriverCardActions, refusesToArchiveCardsThatNeedTheUserOrAreUnknown) {
    RecordingStatusDriver driver;
    WrittenDoneRecordLog log;
    driver.log = &log.log;
    openAsk(driver, "waiting", "conn:1", PromptKind::permission);
    // The open permission puts the card in needsInput, the state that blocks archiving, so the
    // test stops here if that did not happen.
    ASSERT_EQ(driver.cards.at("waiting").status, AgentActivity::needsInput);
    // Drops whatever the setup recorded, so that the empty list at the end speaks for the
    // refusals.
    driver.clearCalls();

    EXPECT_FALSE(driver.archiveCard("waiting", false));
    EXPECT_FALSE(driver.archiveCard("missing", true));
    EXPECT_FALSE(driver.unarchiveCard("missing"));
    // No result is checked here, so a callback that fails the test when it runs is how the refusal
    // shows.
    driver.removeArchivedCard("waiting", [](const std::string&) { ADD_FAILURE() << "not archived"; });

    EXPECT_FALSE(driver.cards.at("waiting").archived);
    EXPECT_TRUE(log.rows().empty());
    EXPECT_TRUE(driver.calls.empty());
}

TEST(StatusDriverCardActions, removingAnArchivedCardRunsTheActionFirstAndLeavesNoTombstone) {
    RecordingStatusDriver driver;
    WrittenDoneRecordLog log;
    driver.log = &log.log;
    driver.addCard("s1");
    ASSERT_TRUE(driver.archiveCard("s1", false));
    std::vector<std::string> before;

    driver.removeArchivedCard("s1", [&](const std::string& id) {
        before.push_back(id);
        // The action runs while the card can still be looked up; the card is gone once the call
        // has returned.
        EXPECT_EQ(driver.cards.count(id), 1u);
    });

    EXPECT_EQ(before, std::vector<std::string>{"s1"});
    EXPECT_EQ(driver.cards.count("s1"), 0u);
    EXPECT_EQ(log.kindsOf({"s1", "dirty"}), (std::vector<std::string>{"archive_user@s1", "remove_archived@s1"}));
    EXPECT_EQ(driver.callsNamed("driverSessionRemoved"), (Arguments{{"s1"}}));
}

TEST(StatusDriverCardActions, untickingACardItsEvidenceWouldStillSealVetoesTheSeal) {
    RecordingStatusDriver driver;
    WrittenDoneRecordLog log;
    driver.log = &log.log;
    driver.addCard("s1", [](SessionSnapshot& card) {
        sealable(card);
        // Both flags start set so that their clearing can be seen: the tick drops the veto, the
        // untick drops the exit seal.
        card.sealVetoed = true;
        card.exitSealed = true;
    });
    driver.addCard("dirty", [](SessionSnapshot& card) {
        card.turnEndSeen = true;
        card.gitFacts = SessionGitFacts{false, false, 0};
        card.exitSealed = true;
    });

    // Moves the clock on from the time the card was added, so lastStirAt matches now because the
    // toggle stamped it.
    driver.advance(5);
    ASSERT_TRUE(driver.toggleCardDone("s1"));
    EXPECT_TRUE(driver.cards.at("s1").manuallyDone);
    EXPECT_FALSE(driver.cards.at("s1").sealVetoed);  // ticking clears a veto
    EXPECT_EQ(driver.cards.at("s1").lastStirAt, driver.now);

    ASSERT_TRUE(driver.toggleCardDone("s1"));
    const SessionSnapshot& unticked = driver.cards.at("s1");
    EXPECT_FALSE(unticked.manuallyDone);
    // Without the veto the clean evidence would still seal the card as done, against the user's
    // untick.
    EXPECT_TRUE(unticked.sealVetoed);
    EXPECT_FALSE(unticked.exitSealed);

    // A dirty tree would not seal it anyway: no veto, but the exit seal still goes.
    ASSERT_TRUE(driver.toggleCardDone("dirty"));
    ASSERT_TRUE(driver.toggleCardDone("dirty"));
    EXPECT_FALSE(driver.cards.at("dirty").sealVetoed);
    EXPECT_FALSE(driver.cards.at("dirty").exitSealed);

    EXPECT_FALSE(driver.toggleCardDone("missing"));
    EXPECT_EQ(log.kindsOf({"s1", "dirty"}), (std::vector<std::string>{"tick@s1", "untick@s1", "tick@dirty", "untick@dirty"}));
}

TEST(StatusDriverCardActions, dismissingNeedsYouSendsEachHeldAskItsOwnBody) {
    RecordingStatusDriver driver;
    WrittenDoneRecordLog log;
    driver.log = &log.log;
    // Five prompts on s1 and one on another card. The ids return below, where they pair each
    // queued request with its prompt.
    openAsk(driver, "s1", "conn:pi", PromptKind::permission);
    openAsk(driver, "s1", "conn:claude", PromptKind::permission);
    openAsk(driver, "s1", "conn:q", PromptKind::question);
    openAsk(driver, "s1", "app:1", PromptKind::question);
    openAsk(driver, "s1", "cli:1", PromptKind::question);
    openAsk(driver, "other", "conn:other", PromptKind::permission);
    // The other card's permission sits between the two of s1, so the dismissal has to select by
    // card and cannot just empty the front of the queue.
    driver.permissions = {
        driver.permissionRequest(permissionOf("s1", "pi"), "conn:pi"),
        driver.permissionRequest(permissionOf("other", "claude"), "conn:other"),
        driver.permissionRequest(permissionOf("s1", "claude"), "conn:claude"),
    };
    const HookEvent notification = driverEvent("Notification", {{"question", "Go?"}});
    // Each channel ends in its own way: the hook question gets a no-decision reply, the app server
    // one gets no answer, and the CLI one is abandoned through a separate call.
    driver.questions = {
        driver.hookQuestion(notification, "conn:q", payload("Go?")),
        driver.codexAppServerQuestion(notification, "app:1", payload("Go?")),
        driver.codexCLIQuestion(notification, "cli:1", payload("Go?")),
    };
    driver.clearCalls();

    driver.dismissNeedsYou("s1");

    // The pi agent runs its own gate on no decision, so it is denied; the others may decide alone.
    EXPECT_EQ(driver.replies().at("conn:pi"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(driver.replies().at("conn:claude"), std::vector<std::string>{StatusReplies::noDecision()});
    EXPECT_EQ(driver.replies().at("conn:q"), std::vector<std::string>{StatusReplies::noDecision()});
    EXPECT_EQ(driver.appServerAnswers().count("app:1"), 0u);
    EXPECT_EQ(driver.callsNamed("codexCLIAbandon"), (Arguments{{"cli:1"}}));
    EXPECT_EQ(driver.replies().count("conn:other"), 0u);
    ASSERT_EQ(driver.permissions.size(), 1u);
    EXPECT_EQ(driver.permissions[0].promptId, "conn:other");
    EXPECT_TRUE(driver.questions.empty());

    EXPECT_NE(driver.cards.at("s1").status, AgentActivity::needsInput);
    EXPECT_EQ(driver.cards.at("other").status, AgentActivity::needsInput);
    EXPECT_EQ(log.kindsOf({"s1", "dirty"}), std::vector<std::string>{"dismiss_needs_you@s1"});
    // queued=5 counts the two permissions and three questions held for s1, and open=5 its prompts.
    // The other card's ask is in neither number.
    EXPECT_EQ(driver.callsNamed("driverLog").back(),
              (std::vector<std::string>{"↩︎ needs-you dismissed reason=userDismiss session=s1 queued=5 open=5",
                                        "appState"}));
    // The index is part of the expectation: two log lines come before the denial, and another one
    // ahead of it would shift this check.
    EXPECT_EQ(driver.callsNamed("driverLog").at(2),
              (std::vector<std::string>{"⚠️ permission deny reason=dismissNeedsYou(gateRunsOnNoDecision) session=s1 "
                                        "toolUseId=nil tool=Bash",
                                        "appState"}));
    EXPECT_EQ(driver.callsNamed("driverShowNextPending").size(), 1u);
    EXPECT_EQ(driver.callNames().back(), "driverRefresh");
}

TEST(StatusDriverCardActions, dismissingNeedsYouWithoutHeldAsksStillDropsTheState) {
    RecordingStatusDriver driver;
    // An open prompt with no request queued behind it, which is why the log line below says
    // queued=0 open=1.
    openAsk(driver, "s1", "witness:s1", PromptKind::question);
    openAsk(driver, "idle", "conn:1", PromptKind::permission);
    // Forces the status while the prompt stays open and a permission is queued, so the test shows
    // that the status decides, not the held ask.
    driver.cards.at("idle").setStatus(AgentActivity::idle, driver.now);
    driver.permissions = {driver.permissionRequest(permissionOf("idle", "claude"), "conn:1")};
    driver.clearCalls();

    driver.dismissNeedsYou("idle");  // does not need the user: nothing happens
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(driver.permissions.size(), 1u);

    driver.dismissNeedsYou("s1");
    EXPECT_NE(driver.cards.at("s1").status, AgentActivity::needsInput);
    EXPECT_EQ(driver.callsNamed("driverLog").back().at(0),
              "↩︎ needs-you dismissed reason=userDismiss session=s1 queued=0 open=1");
    // No held ask was withdrawn, so no next one is brought up, but the refresh still ends the
    // sequence.
    EXPECT_EQ(driver.callsNamed("driverShowNextPending").size(), 0u);
    EXPECT_EQ(driver.callNames().back(), "driverRefresh");
}
