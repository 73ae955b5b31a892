/*
 * Checks the short texts and glyphs shown on a card: background badge, needs-you pill, time
 * captions, overlay glyph and failure detail. The label functions receive the current time as an
 * argument, and the session clock is frozen at the same instant, so the expected ages are exact.
 * One session is changed step by step within a test, so later checks build on earlier settings.
 */
#include "TorvelCore/Organization/Presentation/CardClockLabels.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

const TimePoint now = timePointFromSecondsSince1970(1'700'000'000);

SessionSnapshot card() { return SessionSnapshot(std::nullopt, TorvelClock([] { return now; })); }

// The start lies minutesAgo before now, cut to whole seconds.
BackgroundTask task(double minutesAgo) {
    return BackgroundTask("tool", "build", now - std::chrono::seconds(static_cast<long long>(minutesAgo * 60)), false,
                          false, false);
}

} // namespace

TEST(CardClockLabels, badgesPillsAndCaptions) {
    const EnglishPanelStrings strings;
    SessionSnapshot session = card();
    EXPECT_EQ(backgroundBadgeLabel(session, now), std::nullopt);
    session.backgroundTasks = {task(5)};
    EXPECT_EQ(backgroundBadgeLabel(session, now), "\u2699 bg 5m");
    session.backgroundTasks = {task(2), task(30), task(1)};
    // The badge shows the age of the oldest task, 30 minutes, wherever it stands in the list. The
    // count is added only when there is more than one.
    EXPECT_EQ(backgroundBadgeLabel(session, now), "\u2699 bg 30m \u00D73");

    struct Pill {
        int count;
        std::optional<std::string> text;
    };
    // Zero gives no pill at all, one uses the singular verb, and counts above 9 are capped as
    // "9+".
    for (const Pill& pill : std::vector<Pill>{{0, std::nullopt}, {1, "1 NEEDS YOU"}, {9, "9 NEED YOU"}, {12, "9+ NEED YOU"}}) {
        EXPECT_EQ(needsYouPillLabel(pill.count, strings), pill.text) << pill.count;
    }

    session.status = AgentActivity::working;
    session.enteredBucketAt = now - std::chrono::minutes(90);
    session.startTime = now - std::chrono::hours(3);
    EXPECT_EQ(timeInBucketLabel(session, now, strings), "running 1.5h");
    // An explicit start replaces the bucket entry time, so the label says 2m instead of 1.5h.
    EXPECT_EQ(timeInBucketLabel(session, now, strings, now - std::chrono::minutes(2)), "running 2m");
    // The tooltip draws on two times: 90 minutes since entering the bucket and three hours since
    // the session started.
    EXPECT_EQ(sessionAgeTooltip(session, now, strings), "in this state 1.5h \u00B7 started 3h ago");
}

TEST(CardClockLabels, overlayGlyphPrefersAnUnseenFailure) {
    SessionSnapshot session = card();
    EXPECT_EQ(panelOverlayGlyph(session), std::nullopt);
    EXPECT_EQ(panelOverlayGlyph(session, true), PanelOverlayGlyph::seal);
    session.failure = FailureInfo{"broke", std::nullopt, now};
    // The flag still asks for the seal, but the unseen failure outranks it.
    EXPECT_EQ(panelOverlayGlyph(session, true), PanelOverlayGlyph::failure);
    EXPECT_EQ(PanelOverlayGlyphs::rawValue(PanelOverlayGlyph::failure), "\u00D7");
    EXPECT_EQ(PanelOverlayGlyphs::fromRaw("\u2713"), PanelOverlayGlyph::seal);
    // The failure glyph is the multiplication sign, so a plain letter x is not accepted.
    EXPECT_EQ(PanelOverlayGlyphs::fromRaw("x"), std::nullopt);

    // A detail of only white space is left out together with its dash. Any other detail is joined
    // untrimmed, hence the two spaces after the dash in the next check.
    EXPECT_EQ(failureCardDetail(FailureInfo{"Rate limited", std::string(" \t"), now}), "Rate limited");
    EXPECT_EQ(failureCardDetail(FailureInfo{"Rate limited", std::string(" wait "), now}), "Rate limited \u2014  wait ");
}
