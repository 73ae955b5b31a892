// One poll of the Claude windows over an in-memory accessibility tree: reading a window, carrying
// its state across polls, the fail-safe and the tree switch with its owner memo.
#include "TorvelCore/ClaudeWindow/ClaudePermissionMatcher.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowProbe.h"

#include "Support/FakeClaudeWindowAccessibility.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

using testing::FakeClaudeWindowAccessibility;
using Node = FakeClaudeWindowAccessibility::Node;

const std::string chatA = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string chatB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
const TimePoint started = timePointFromSecondsSince1970(1'700'000'000);
// A process is its pid together with its start time, which is what lets the tests below tell a
// reused pid from the same process.
const ProcessIdentity claude{4242, started};

std::string chatURL(const std::string& id) { return "https://claude.ai/chat/" + id; }

std::vector<std::string> classesOf(int signature) {
    const std::set<std::string>& list = ClaudePermissionMatcher::classLists().at(static_cast<std::size_t>(signature));
    return {list.begin(), list.end()};
}

// Carries both marks of the Stop button: the exact class list, and the name that can still be
// counted once the classes no longer match.
Node stopButton() { return FakeClaudeWindowAccessibility::button({"sr-only"}, "Stop response"); }
Node plainButton() { return FakeClaudeWindowAccessibility::button({"plain"}); }
Node permissionButton(int signature) { return FakeClaudeWindowAccessibility::button(classesOf(signature)); }

// Gives each test a fake accessibility tree, an ownership memo, a clock and a log, with one probe
// built over them. Time passes only through tick(), so the spans in the tests are exact. Dropping
// the probe while keeping the memo plays a second run that finds what the first one left.
class Probe : public ::testing::Test {
protected:
    // Built on first use, so a test can still change the limits or the fake before its first tick.
    // The probe is given the fake that ax points to at that moment; a test that puts another one
    // in ax must also reset made.
    ClaudeWindowProbe& probe() {
        if (!made) {
            made = std::make_unique<ClaudeWindowProbe>(
                limits, ax, memo, [this](const std::string& line) { log.push_back(line); },
                [this] { return ax->uptime(); });
        }
        return *made;
    }
    // Takes VoiceOver's state from the fake at each call, so a test that flips it there changes
    // the next gate too.
    ClaudeWindowGate gate(bool trusted = true) const {
        return ClaudeWindowGate{claude, true, true, trusted, ax->voiceOver};
    }
    // Moves the clock first and polls afterwards, so the argument is the time since the previous
    // poll. With 0 the poll happens at the same instant.
    ClaudeWindowReport tick(double seconds = 0) {
        now = addingSeconds(now, seconds);
        return probe().tick(gate(), now);
    }
    // A reading of the one window, when the tick observed one.
    std::optional<ClaudeWindowReading> only(const ClaudeWindowReport& report) const {
        // Empty has two meanings here: the report held no readings at all, or it held none or
        // several. A test that must tell them apart checks readings() itself.
        const std::vector<ClaudeWindowReading>* readings = report.readings();
        if (!readings || readings->size() != 1) return std::nullopt;
        return readings->front();
    }
    int logged(const std::string& line) const { return static_cast<int>(std::ranges::count(log, line)); }
    // Needs an earlier tick that saw a window, as front() on an empty container is undefined.
    ClaudeWindowProbe::WindowState& windowState() { return probe().windowStates.front(); }

    std::shared_ptr<FakeClaudeWindowAccessibility> ax = [] {
        auto fake = std::make_shared<FakeClaudeWindowAccessibility>();
        fake->claude = claude;
        // Someone else's tree, already on: the probe reads it at once and never writes.
        fake->manualAccessibility = true;
        return fake;
    }();
    ClaudeWindowProbe::Limits limits;
    // Outlives the probe, so what one probe wrote is there for the next one.
    std::shared_ptr<InMemoryClaudeWindowOwnershipMemo> memo = std::make_shared<InMemoryClaudeWindowOwnershipMemo>();
    std::vector<std::string> log;
    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    std::unique_ptr<ClaudeWindowProbe> made;
};

TEST_F(Probe, readsWhatAWindowShowsOrRecordsWhyItCannot) {
    struct Case {
        const char* name;
        std::string url;
        std::vector<Node> buttons;
        std::optional<ClaudeWindowReading> reading;
        std::optional<ClaudeWindowReadFailure> failure;
    };
    // In a reading the first flag is the running answer and the second the waiting permission
    // card. The card case has buttons of both signatures. The last case has a Stop button, but on
    // another host it gives no reading, only a recorded failure.
    const std::vector<Case> cases = {
        {"the Stop button", chatURL(chatA), {plainButton(), stopButton()}, ClaudeWindowReading{chatA, true, false}, {}},
        {"a permission card while it streams", chatURL(chatA),
         {permissionButton(1), permissionButton(0), stopButton()}, ClaudeWindowReading{chatA, true, true}, {}},
        {"a resting chat", chatURL(chatA), {plainButton()}, ClaudeWindowReading{chatA, false, false}, {}},
        {"a page without a chat", "https://claude.ai/new", {plainButton()}, ClaudeWindowReading{}, {}},
        {"another host", "https://example.com/chat/" + chatA, {stopButton()}, {}, ClaudeWindowReadFailure::noArea},
    };
    // Each case gets its own fake and its own probe. With the old probe a streaming state from one
    // case would carry over into the next, and it would go on reading the old fake.
    for (const Case& c : cases) {
        ax = std::make_shared<FakeClaudeWindowAccessibility>();
        ax->claude = claude;
        ax->manualAccessibility = true;
        made.reset();
        ax->addPage(c.url, c.buttons);
        const ClaudeWindowReport report = tick();
        ASSERT_TRUE(report.readings()) << c.name;
        EXPECT_EQ(only(report), c.reading) << c.name;
        EXPECT_EQ(windowState().failure, c.failure) << c.name;
    }
}

// One signature button alone is no card. Once its neighbour cannot be read, that neighbour might
// be the second one, so neither yes nor no is certain. The last answer, no card, is then reused,
// but only for the chat it was read in.
TEST_F(Probe, aPermissionAnswerNobodyCanTellReusesTheSameChatsLastOneOrFails) {
    const auto page = ax->addPage(chatURL(chatA), {permissionButton(0), plainButton(), stopButton()});
    ASSERT_EQ(only(tick()), (ClaudeWindowReading{chatA, true, false}));
    EXPECT_FALSE(windowState().waitKept);
    // One signature and one button that cannot be read: the card might be there.
    ax->node(ax->node(page.area).children[1]).errors["AXRole"] = ClaudeAXError::cannotComplete;
    ASSERT_EQ(only(tick(2)), (ClaudeWindowReading{chatA, true, false}));
    EXPECT_TRUE(windowState().waitKept) << "the same chat's answer stands in";

    // The buttons stay as they were and only the address changes, so the lost answer comes from
    // the change of chat alone.
    ax->node(page.area).url = chatURL(chatB);
    tick(2);
    EXPECT_EQ(windowState().failure, ClaudeWindowReadFailure::waitUnknown) << "another chat has no answer to reuse";
}

TEST_F(Probe, theStopsNameIsCountedForAFewReadsAfterItVanishedAndAFailedCountIsLoggedOnceInThree) {
    // Held long enough for the failed counts to follow one another in one window.
    limits.heldTicks = 5;
    const auto page = ax->addPage(chatURL(chatA), {plainButton(), stopButton()});
    ASSERT_TRUE(only(tick())->streaming);
    EXPECT_EQ(windowState().readsSinceStopButton, 0);
    // The button went; its label is still counted by name.
    ax->node(ax->node(page.area).children[1]).classes = std::vector<std::string>{"sr-only", "shown"};
    ASSERT_TRUE(only(tick(2))->streaming) << "the label keeps the answer running";

    ax->countFails = true;
    const std::string line =
        "claude window: the stop's name could not be counted 3 polls in a row; answer ends rest calmly until a count runs";
    // Each of the four polls raises the counter, but the line is written once, so a lasting fault
    // does not fill the log.
    for (int poll = 0; poll < 4; ++poll) tick(2);
    EXPECT_EQ(probe().nameCountFailures, 4);
    EXPECT_EQ(logged(line), 1);
}

TEST_F(Probe, aFailedReadHoldsTheLastReadingOncePollThenWithdrawsItNamingWhatFailed) {
    const auto page = ax->addPage(chatURL(chatA), {stopButton()});
    ASSERT_TRUE(only(tick())->streaming);
    // Without children the area has no document tail, and the read fails. The first failed poll
    // still shows the old reading; the second gives it up, and the log line counts both failures,
    // hence "tail 2".
    ax->node(page.area).children.clear();
    EXPECT_EQ(only(tick(2)), (ClaudeWindowReading{chatA, true, false})) << "held for one poll";
    const ClaudeWindowReport withdrawn = tick(2);
    // The window is still observed, so the report carries an empty list and is not a disabled or
    // closed one.
    ASSERT_TRUE(withdrawn.readings());
    EXPECT_TRUE(withdrawn.readings()->empty());
    EXPECT_EQ(logged("claude window: an answer's reading was lost after failed reads (no document tail 2); its card "
                     "rests calmly"),
              1);
    // With mixed causes, each is named with its own count.
    EXPECT_EQ(ClaudeWindowProbe::lostAnswerLine({{ClaudeWindowReadFailure::overBudget, 1}, {ClaudeWindowReadFailure::noTail, 2}}),
              "claude window: an answer's reading was lost after failed reads (no document tail 2, the poll out of "
              "time 1); its card rests calmly");
}

TEST_F(Probe, anAnswerEndsAfterTwoQuietPollsOfTheSameChat) {
    const auto page = ax->addPage(chatURL(chatA), {stopButton()});
    ASSERT_TRUE(only(tick())->streaming);
    // Replaces the whole node, name included, so that neither the class list nor the count by name
    // finds a Stop button. One such poll may be a flicker, so the answer ends only at the second.
    ax->node(ax->node(page.area).children[0]) = FakeClaudeWindowAccessibility::button({"other"});
    EXPECT_TRUE(only(tick(2))->streaming) << "one quiet poll is not yet the end";
    EXPECT_FALSE(only(tick(2))->streaming);
}

TEST_F(Probe, theFailSafeTripsOnAnHourOfStopInOneChatOrThirtyUnreadablePolls) {
    const auto page = ax->addPage(chatURL(chatA), {stopButton()});
    tick();
    // The limit itself is allowed: at 3600 s the window still reads, and at 3600.5 s the fail-safe
    // trips.
    EXPECT_TRUE(tick(3600).readings()) << "3600 s of Stop is still within bounds";
    const ClaudeWindowReport tripped = tick(0.5);
    EXPECT_TRUE(tripped.is<ClaudeWindowReport::Disabled>());
    EXPECT_EQ(probe().trippedConversation, chatA);
    EXPECT_EQ(logged("claude window: fail-safe, stop shown on one window for over 60 min; window observation off "
                     "until the next chat session"),
              1);
    // The trip stays until rearm(); polling on does not lift it.
    EXPECT_TRUE(tick(2).is<ClaudeWindowReport::Disabled>()) << "until re-armed";
    probe().rearm();
    EXPECT_EQ(logged("claude window: fail-safe re-armed"), 1);

    // The same hour split by a change of chat, or on a page without a chat, never trips.
    ax->node(page.area).url = chatURL(chatB);
    tick(2);
    ax->node(page.area).url = chatURL(chatA);
    tick(1800);
    ax->node(page.area).url = chatURL(chatB);
    EXPECT_TRUE(tick(1800).readings());
    ax->node(page.area).url = "https://claude.ai/new";
    // The Stop button is still on the page for these two hours, but without a chat there is
    // nothing to time.
    EXPECT_TRUE(tick(7200).readings());

    ax->node(page.area).url = "https://example.com/";
    // Runs 29 unreadable polls, which still give a report. The next is the 30th and trips, and no
    // chat can be named for it.
    for (int poll = 1; poll < 30; ++poll) ASSERT_TRUE(tick(2).readings()) << poll;
    EXPECT_TRUE(tick(2).is<ClaudeWindowReport::Disabled>());
    EXPECT_EQ(probe().tripped, ClaudeWindowProbe::Trip::unresolved);
    EXPECT_FALSE(probe().trippedConversation);
}

// The clock adds up only the time without a card. The first 1000 s are banked when the card
// appears, the 3000 s of waiting are left out, and 2600 s more make exactly 3600. That is still
// allowed, so the last half second is what trips it.
TEST_F(Probe, aWaitingPermissionCardPausesTheFiringClock) {
    const auto page = ax->addPage(chatURL(chatA), {plainButton(), permissionButton(1), stopButton()});
    const std::uint64_t first = ax->node(page.area).children[0];
    tick();
    tick(1000);
    // Turns the plain button into one of signature 0. Beside the signature 1 button already there,
    // it completes the card.
    ax->node(first).classes = classesOf(0);
    tick();
    tick(3000);
    EXPECT_FALSE(windowState().firingSince) << "paused while the card waits";
    EXPECT_EQ(windowState().firingBanked, 1000);
    ax->node(first).classes = std::vector<std::string>{"plain"};
    tick();
    EXPECT_TRUE(tick(2600).readings()) << "1000 s banked and 2600 s running make the hour";
    EXPECT_TRUE(tick(0.5).is<ClaudeWindowReport::Disabled>());
}

// A window that gives no reading raises the streak. A poll with no windows proves nothing either
// way, so it neither raises the streak nor clears it: 1 stays 1.
TEST_F(Probe, windowsWithoutAnyReadingCountTowardsTheTripButNoWindowsDoNot) {
    EXPECT_EQ(tick(), ClaudeWindowReport::observed({}));
    EXPECT_EQ(probe().unresolvedStreak, 0);
    ax->addPage("https://example.com/", {});
    tick(2);
    EXPECT_EQ(probe().unresolvedStreak, 1);
    ax->windows.clear();
    tick(2);
    EXPECT_EQ(probe().unresolvedStreak, 1);
}

TEST_F(Probe, aReadOutsideTheContractIsRefusedCountedAndLogged) {
    // Taken before the probe exists, so the comparison below also shows that building it makes no
    // call.
    const int calls = ax->calls;
    EXPECT_FALSE(probe().guardedRead("AXValue", FakeClaudeWindowAccessibility::element(2)));
    // AXTitle alone is outside the list, yet the batch is refused as a whole and counts as one
    // refusal, which makes two in all.
    EXPECT_FALSE(probe().guardedReads({"AXRole", "AXTitle"}, FakeClaudeWindowAccessibility::element(2)));
    EXPECT_EQ(probe().refusals, 2);
    EXPECT_EQ(ax->calls, calls);
    EXPECT_EQ(logged("claude window: refused an attribute outside the allow-list"), 2);
}

// The tree switch: turned off, it is turned on and owned; on, it is taken back only for the very
// process the memo names.
TEST_F(Probe, switchesTheTreeOnOwnsItAndGivesItBackOnlyWhenItTurnedItOn) {
    ax->manualAccessibility = false;
    ax->addPage(chatURL(chatA), {plainButton()});
    EXPECT_TRUE(tick().is<ClaudeWindowReport::Warming>());
    // With the name stored first, a run that ends right after the write still leaves the next one
    // a way to know whose tree it is.
    EXPECT_EQ(memo->owned(), claude) << "named before the write";
    EXPECT_EQ(ax->switchWrites, (std::vector<bool>{true}));
    EXPECT_EQ(logged("claude window: tree requested"), 1);
    EXPECT_TRUE(std::ranges::count(ax->callTimeouts, 2.0f) >= 2) << "the switch's calls wait longer";
    // The tree gets four seconds to fill: at 3.9 s the probe is still warming, and at 4.0 s it
    // reads.
    EXPECT_TRUE(tick(3.9).is<ClaudeWindowReport::Warming>());
    EXPECT_TRUE(tick(0.1).readings());

    // Giving the tree back takes both steps: the switch is written off and the memo emptied.
    probe().detach(false);
    EXPECT_EQ(ax->switchWrites, (std::vector<bool>{true, false}));
    EXPECT_EQ(memo->owned(), std::nullopt);
    EXPECT_EQ(logged("claude window: tree released"), 1);
}

TEST_F(Probe, takesATreeBackOnlyFromTheSameProcessAndNeverFromAReusedPid) {
    struct Case {
        const char* name;
        std::optional<ProcessIdentity> memo;
        bool owns;
        std::optional<ProcessIdentity> memoAfter;
    };
    // Only the same pid with the same start is taken back. An entry for this pid with another
    // start, or with none, cannot be this process and is dropped. An entry for another pid says
    // nothing about this one and is left alone.
    const std::vector<Case> cases = {
        {"left on by an earlier run", claude, true, claude},
        {"no memo", std::nullopt, false, std::nullopt},
        {"another pid", ProcessIdentity{17, started}, false, ProcessIdentity{17, started}},
        {"this pid of another start", ProcessIdentity{claude.pid, addingSeconds(started, -86400)}, false, std::nullopt},
        {"this pid without a start", ProcessIdentity{claude.pid, std::nullopt}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new probe over the same memo plays the next run. The log and the recorded writes are
        // emptied so that each case counts only its own.
        made.reset();
        log.clear();
        memo->setOwned(c.memo);
        ax->switchWrites.clear();
        EXPECT_TRUE(tick().readings()) << c.name << ": no warm-up";
        EXPECT_EQ(probe().weSetManualAccessibility, c.owns) << c.name;
        EXPECT_EQ(memo->owned(), c.memoAfter) << c.name;
        EXPECT_EQ(logged("claude window: tree left on by an earlier run, taken back"), c.owns ? 1 : 0) << c.name;
        probe().detach(false);
        EXPECT_EQ(ax->switchWrites, c.owns ? std::vector<bool>{false} : std::vector<bool>{}) << c.name;
        // The case that owned the tree has just switched it off; the next case must again find it
        // on.
        ax->manualAccessibility = true;
    }
}

TEST_F(Probe, leavesTheTreeToVoiceOverAndKeepsTheMemoWhenTheReleaseFails) {
    ax->manualAccessibility = false;
    ax->voiceOver = true;
    // The memo names this very process, so without VoiceOver the tree would count as the probe's
    // own.
    memo->setOwned(claude);
    tick();
    EXPECT_TRUE(ax->switchWrites.empty());
    EXPECT_EQ(memo->owned(), std::nullopt) << "VoiceOver needs the tree: nothing is owned";

    // The tree is still off and VoiceOver is gone, so the new probe turns it on and owns it, which
    // the failing release below needs.
    made.reset();
    ax->voiceOver = false;
    tick();
    ASSERT_TRUE(probe().weSetManualAccessibility);
    ax->failingSwitchWrites = 3;
    probe().detach(false);
    EXPECT_EQ(logged("claude window: tree release failed"), 1);
    // The tree is still on, so forgetting the owner here would leave nobody to switch it off.
    EXPECT_EQ(memo->owned(), claude) << "a later run takes the tree back";
}

TEST_F(Probe, aNewClaudeProcessOrNoneForgetsTheOldOneWithoutWritingAndAnUntrustedGateClosesAndRearms) {
    ax->manualAccessibility = false;
    ax->addPage(chatURL(chatA), {stopButton()});
    tick();
    ASSERT_EQ(memo->owned(), claude);
    probe().tripped = ClaudeWindowProbe::Trip::unresolved;
    const std::size_t writes = ax->switchWrites.size();
    // The same pid started 60 s later is a new process. The old one's trip and ownership must not
    // pass on to it.
    const ClaudeWindowGate restarted{ProcessIdentity{claude.pid, addingSeconds(started, 60)}, true, true, true, false};
    probe().tick(restarted, now);
    EXPECT_FALSE(probe().tripped) << "cleared without a line";
    EXPECT_EQ(logged("claude window: fail-safe re-armed"), 0);
    EXPECT_EQ(memo->owned(), std::nullopt) << "the old entry went; the new process found its tree on";

    const std::size_t before = ax->switchWrites.size();
    // With no process in the gate there is nothing to write to; the probe closes and only forgets.
    EXPECT_TRUE(probe().tick(ClaudeWindowGate{std::nullopt, true, true, true, false}, now).is<ClaudeWindowReport::Closed>());
    EXPECT_EQ(ax->switchWrites.size(), before) << "a gone process gets no write";
    EXPECT_EQ(memo->owned(), std::nullopt);
    // The writes were first counted before the restart, so this shows that the restart made none
    // either.
    EXPECT_EQ(before, writes);

    made.reset();
    tick();
    probe().tripped = ClaudeWindowProbe::Trip::continuousFiring;
    // Losing trust clears the trip as the restart did, but this time the log says so.
    EXPECT_TRUE(probe().tick(gate(false), now).is<ClaudeWindowReport::Closed>());
    EXPECT_EQ(logged("claude window: fail-safe re-armed"), 1);
}

TEST(ClaudeWindowProbeTrip, rawValuesGoBothWays) {
    for (ClaudeWindowProbe::Trip trip : {ClaudeWindowProbe::Trip::continuousFiring, ClaudeWindowProbe::Trip::unresolved}) {
        EXPECT_EQ(ClaudeWindowProbe::tripFromRaw(ClaudeWindowProbe::rawValue(trip)), trip);
    }
    // The round trip would pass with whatever distinct texts were used, so one text of each kind
    // is pinned here.
    EXPECT_EQ(ClaudeWindowProbe::rawValue(ClaudeWindowProbe::Trip::unresolved), "claude.ai area unreadable");
    for (ClaudeWindowReadFailure failure : allClaudeWindowReadFailures) EXPECT_EQ(fromRaw<ClaudeWindowReadFailure>(rawValue(failure)), failure);
    EXPECT_EQ(rawValue(ClaudeWindowReadFailure::noArea), "no claude.ai area");
    // An unknown text gives no value rather than a default failure.
    EXPECT_FALSE(fromRaw<ClaudeWindowReadFailure>("nothing"));
}

} // namespace
} // namespace torvel
