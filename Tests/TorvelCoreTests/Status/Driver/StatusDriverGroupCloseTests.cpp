/*
 * Checks how the status driver behaves when sessions go away together: the app quits, a terminal
 * host leaves, or a herdr daemon dies. A test fills a RecordingStatusDriver with cards and held
 * asks, moves its clock with advance, and reads back the cards, the replies and the recorded
 * calls. The guard works on time and order: mints, stream closures and endings are noted first,
 * and what happens a few seconds or a minute later depends on how old they are.
 */
#include "Support/WrittenDoneRecordLog.h"
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

using Arguments = std::vector<std::vector<std::string>>;


// Since `extra` is merged last, a key in it replaces a default. A null `session` gives an ask
// without a session id.
HookEvent permissionOf(JSON session, const std::string& source, JSON extra = JSON::object()) {
    JSON fields = {{"session_id", session}, {"_source", source}, {"tool_name", "Bash"}};
    fields.update(extra);
    return driverEvent("PermissionRequest", fields);
}

} // namespace

TEST(StatusDriverGroupClose, quitDenialAnswersOnlyTheHeldGateCommands) {
    RecordingStatusDriver driver;
    driver.addCard("s1");
    driver.addCard("s2");
    // The asks separate the conditions: pi and openclaw count as gate agents here and claude does
    // not, while conn:4 comes from pi but names no session and so stays held.
    driver.permissions = {
        driver.permissionRequest(permissionOf("s1", "pi"), "conn:1"),
        driver.permissionRequest(permissionOf("s1", "claude"), "conn:2"),
        // Protected asks of a gate agent are denied too: the app is going away.
        driver.permissionRequest(permissionOf("s2", "openclaw", {{"_codex_terminal_ask", true}}), "conn:3"),
        driver.permissionRequest(permissionOf(nullptr, "pi"), "conn:4"),
    };
    driver.questions = {driver.hookQuestion(driverEvent("Notification", {{"question", "Go?"}}), "conn:5",
                                            QuestionPayload("Go?", std::nullopt, std::nullopt, std::nullopt, false))};

    const std::vector<std::string> denied = driver.denyHeldGateCommands("appQuit");

    EXPECT_EQ(denied, (std::vector<std::string>{"conn:1", "conn:3"}));
    EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(driver.replies().at("conn:3"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(driver.replies().count("conn:2"), 0u);
    EXPECT_EQ(driver.replies().count("conn:4"), 0u);
    ASSERT_EQ(driver.permissions.size(), 2u);
    EXPECT_EQ(driver.permissions[0].promptId, "conn:2");
    EXPECT_EQ(driver.permissions[1].promptId, "conn:4");
    EXPECT_EQ(driver.questions.size(), 1u);
    // The first log line belongs to conn:1. It has no tool use id, which is logged as nil.
    EXPECT_EQ(driver.callsNamed("driverLog").at(0).at(0),
              "⚠️ permission deny reason=drainPermissions(appQuit) session=s1 toolUseId=nil tool=Bash");
    const std::vector<std::string> names = driver.callNames();
    ASSERT_GE(names.size(), 2u);
    // The denial ends by showing the next pending ask and refreshing. The size check above keeps
    // `end() - 2` inside the vector.
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"driverShowNextPending", "driverRefresh"}));

    // With no gate agent waiting, nothing is denied and the island is left alone.
    driver.permissions.pop_back();
    // pop_back took away conn:4, so conn:2 from claude is what remains. Clearing the record first
    // lets the empty-calls check cover the second denial alone.
    driver.clearCalls();
    EXPECT_TRUE(driver.denyHeldGateCommands("appQuit").empty());
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_EQ(driver.permissions.size(), 1u);
}

TEST(StatusDriverGroupClose, aHostLeavingSoonAfterAMintWithdrawsOnlyPristineDoneTombstones) {
    RecordingStatusDriver driver;
    WrittenDoneRecordLog log;
    driver.log = &log.log;
    auto doneTombstone = [](SessionSnapshot& card) {
        card.exitSealed = true;
        card.termBundleId = "com.example.term";
    };
    driver.addCard("done", doneTombstone);
    driver.addCard("revived", [&](SessionSnapshot& card) {
        doneTombstone(card);
        card.cliPid = 4242;
    });
    driver.addCard("failed", [&](SessionSnapshot& card) {
        doneTombstone(card);
        card.isTombstone = true;
    });
    // All three cards are minted, so what sets them apart when the host goes is their state:
    // `revived` has a process id again and `failed` is a failure tombstone.
    for (const char* id : {"done", "revived", "failed"}) driver.noteGroupCloseMint(driver.cards.at(id), id);
    driver.advance(3);

    driver.noteGroupCloseHostGone(GroupCloseGuard::Host::app("com.example.term"));

    EXPECT_EQ(driver.cards.count("done"), 0u);
    EXPECT_EQ(driver.cards.count("revived"), 1u);
    EXPECT_EQ(driver.cards.count("failed"), 1u);
    // The gesture is recorded while the card is still there.
    EXPECT_EQ(log.kindsOf({"done", "revived", "failed"}), std::vector<std::string>{"group_close_withdrawn@done"});
    EXPECT_EQ(driver.callsNamed("driverLog").at(0),
              (std::vector<std::string>{"group close: a done card the guard let through is withdrawn session=done",
                                        "appState"}));
    EXPECT_EQ(driver.callsNamed("driverSessionRemoved"), (Arguments{{"done"}}));
    // The mints of the two surviving cards are gone as well, so a later departure finds no mint to
    // withdraw them by.
    EXPECT_TRUE(driver.groupCloseGuard().mints.empty());

    // Within the minute the departed host refuses a new done card; after it, not.
    SessionSnapshot next = driver.cards.at("revived");
    // `next` is a copy of the revived card and so carries the departed host's bundle id. The
    // refusal holds at once and has lapsed 61 s later.
    EXPECT_TRUE(driver.groupCloseRefuses(next, "next"));
    driver.advance(61);
    EXPECT_FALSE(driver.groupCloseRefuses(next, "next"));
}

TEST(StatusDriverGroupClose, aClosedHerdrStreamOfADeadDaemonCountsHerdrAsGone) {
    struct Case {
        std::string name;
        bool daemonAlive;
        double askedAfter;
        bool refused;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"daemon died since", false, 30, true, true},
        {"daemon still alive", true, 30, false, true},
        {"closure 61 s old is ignored", false, 61, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        SessionSnapshot& card = driver.addCard("pane", [](SessionSnapshot& session) {
            session.capturedEnvironment = {{"HERDR_PANE_ID", "p1"}};
        });
        driver.alivePids.insert(77);
        driver.noteHerdrStreamClosed(77);
        // A closed stream is not enough to refuse: at 30 s the driver asks whether pid 77 still
        // lives, and refuses if it is dead. At 61 s the closure is too old, so the process is not
        // even asked about.
        driver.advance(c.askedAfter);
        if (!c.daemonAlive) driver.alivePids.erase(77);
        driver.clearCalls();

        EXPECT_EQ(driver.groupCloseRefuses(card, "pane"), c.refused);
        EXPECT_EQ(driver.callsNamed("driverProcessIsAlive"), c.asked ? Arguments{{"77"}} : Arguments{});
    }
}

TEST(StatusDriverGroupClose, endingsOfKnownCardsAloneFeedTheGuard) {
    RecordingStatusDriver driver;
    driver.addCard("a");
    driver.noteSessionEnding("a");
    driver.noteSessionEnding("unknown");
    EXPECT_EQ(driver.groupCloseGuard().endings.size(), 1u);
    EXPECT_EQ(driver.groupCloseGuard().endings.count("a"), 1u);

    driver.advance(11);
    // After the revival `endings` is empty, but the record is still found under `formerEndings`.
    driver.noteSessionRevived("a");
    EXPECT_TRUE(driver.groupCloseGuard().endings.empty());
    EXPECT_EQ(driver.groupCloseGuard().formerEndings.count("a"), 1u);
}
