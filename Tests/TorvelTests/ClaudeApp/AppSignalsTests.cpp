// The shared signals of desktop-app cards: their host, their turn ends, their restore grace and
// the quit of the app that hosts them.
#include "Torvel/ClaudeApp/AppSignals.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Liveness/Liveness.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Support/FakeApplicationLifecycleFeed.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::FakeApplicationLifecycleFeed;

// The fixed creation time keeps these cards the same from run to run.
SessionSnapshot card(std::string source, AgentActivity status = AgentActivity::idle) {
    SessionSnapshot made(timePointFromSecondsSince1970(1'700'000'000), TorvelClock::system());
    made.source = std::move(source);
    made.status = status;
    return made;
}

TEST(AppSignals, aDesktopCardIsHostedByItsAppUnlessItNamesATerminal) {
    SessionSnapshot chat = card("claudechat");
    EXPECT_EQ(desktopHostBundleId(chat), "com.anthropic.claudefordesktop");
    chat.termBundleId = "";
    EXPECT_EQ(desktopHostBundleId(chat), "com.anthropic.claudefordesktop") << "an empty id names no terminal";
    // A real terminal id outranks the source: the same chat card no longer counts as hosted by the
    // desktop app.
    chat.termBundleId = "com.example.terminal";
    EXPECT_FALSE(desktopHostBundleId(chat));
    SessionSnapshot cowork = card("cowork");
    // The terminal's name alone is enough, without a bundle id.
    cowork.termApp = "Terminal";
    EXPECT_FALSE(desktopHostBundleId(cowork));
    // A command-line session has no desktop host, even when it names no terminal.
    EXPECT_FALSE(desktopHostBundleId(card("claude")));
}

TEST(AppSignals, aTurnEndEarnsItsCompletionOnlyOnANewUnsuppressedFlare) {
    SessionSnapshot flaring = card("claudechat", AgentActivity::finishedFlare);
    // The first argument is the activity before the change and the card holds the one after it.
    // Going from working to the flare earns a completion; staying in the flare does not.
    EXPECT_TRUE(AppSignals::appTurnEndEarnsCompletion(AgentActivity::working, flaring));
    EXPECT_FALSE(AppSignals::appTurnEndEarnsCompletion(AgentActivity::finishedFlare, flaring)) << "no second one";
    flaring.flareSuppressed = true;
    EXPECT_FALSE(AppSignals::appTurnEndEarnsCompletion(AgentActivity::working, flaring));

    // This card is idle and never shows a flare, yet its clean end earns a completion. A codex
    // card in the same state earns none, so the source decides, and an interruption cancels it.
    SessionSnapshot antigravity = card("google-antigravity", AgentActivity::idle);
    EXPECT_TRUE(AppSignals::turnStartlessCleanEndEarnsCompletion(antigravity));
    antigravity.interrupted = true;
    EXPECT_FALSE(AppSignals::turnStartlessCleanEndEarnsCompletion(antigravity));
    EXPECT_FALSE(AppSignals::turnStartlessCleanEndEarnsCompletion(card("codex", AgentActivity::idle)));
}

TEST(AppSignals, aRestoredDesktopCardIsGracedForHalfAnHourAndOthersAreNotStamped) {
    AppStateTestStore fixture;
    fixture.addCard("claudechat:c1").source = "claudechat";
    fixture.addCard("cowork:vm").source = "cowork";
    fixture.addCard("terminal").source = "claude";
    // All three cards are reported as restored at the same moment, so the differing answers below
    // come from the cards and not from the time.
    for (const char* id : {"claudechat:c1", "cowork:vm", "terminal"}) fixture.store->liveness().noteAppCardRestored(id, fixture.now);
    const AppCardRestoreGrace& grace = fixture.store->livenessPieces().appCardRestoreGrace;
    // The grace is half-open: with a window of 1800 seconds it still holds after 1799 and has
    // ended at exactly 1800.
    EXPECT_TRUE(grace.appCardRestoreGraceHolds("claudechat:c1", addingSeconds(fixture.now, 1799), 1800));
    EXPECT_FALSE(grace.appCardRestoreGraceHolds("claudechat:c1", addingSeconds(fixture.now, 1800), 1800));
    // Asked at the very moment of the restore, so the refusal cannot be due to elapsed time.
    EXPECT_FALSE(grace.appCardRestoreGraceHolds("cowork:vm", fixture.now, 1800));
    EXPECT_FALSE(grace.appCardRestoreGraceHolds("terminal", fixture.now, 1800));
}

TEST(AppSignals, theQuitOfAnAppThatHostsCardsIsToldToTheDriverOnce) {
    AppStateTestStore fixture;
    FakeApplicationLifecycleFeed feed;
    // The feed has to be in place before the watch starts, because that is when the subscription
    // is made.
    fixture.store->claudeApp().applicationLifecycleFeed = &feed;
    fixture.store->claudeApp().startHostAppTerminationWatch();
    fixture.store->claudeApp().startHostAppTerminationWatch();
    EXPECT_EQ(feed.terminationSubscribers(), 1) << "installed once";
    // Two cards share one host, and the expected map below has a single entry: the quit is
    // recorded per app, not per card.
    for (const char* id : {"a", "b"}) fixture.addCard(id).termBundleId = "com.example.host";

    feed.terminate("com.example.elsewhere");
    feed.terminate("");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return true; }));
    // That nothing arrives cannot be waited for as a condition, so the loop runs for a short while
    // to give an unwanted notice time to show up.
    testing::runEventLoopFor(0.05);
    EXPECT_TRUE(fixture.store->groupCloseGuard().hostsGone.empty()) << "no card carries those";

    feed.terminate("com.example.host");
    // The quit reaches the guard through the event loop and not within terminate(), so the test
    // has to pump the loop until it is there.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !fixture.store->groupCloseGuard().hostsGone.empty(); }));
    // The entry carries the fixture's own time, which makes an exact comparison possible.
    const std::map<GroupCloseGuard::Host, TimePoint> expected{{GroupCloseGuard::Host::app("com.example.host"), fixture.now}};
    EXPECT_EQ(fixture.store->groupCloseGuard().hostsGone, expected);
}

} // namespace
} // namespace torvel
