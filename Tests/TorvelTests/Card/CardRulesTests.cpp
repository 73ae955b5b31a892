/*
 * Calls the card's value rules directly, with no window or view, and compares what they return
 * with fixed numbers and colours. Where a rule has many edge cases, a local table pairs each input
 * with its expected result, and a trace in the loop tells which row failed. The tests share no
 * state and can run in any order.
 */
#include "Torvel/Card/Glyphs/DoneTickMark.h"
#include "Torvel/Card/NotchHoverInteraction.h"
#include "Torvel/Card/PriorityMarkPreview.h"
#include "Torvel/Card/Glyphs/TickBurst.h"
#include "Torvel/Card/ToolLineText.h"
#include "Torvel/Card/TypingIndicatorBand.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace torvel;

// The whole sentence must match, case and trailing space included; other text comes back as it
// was. A missing description stays missing and an empty one stays empty, so the two remain
// distinct.
TEST(ToolLineText, translatesOnlyTheExactTodoSentence) {
    const TextLookup german = [](std::string_view key) { return L10n::text(key, "de"); };
    const std::string translated = L10n::text("tool_line_updating_tasks", "de");
    // Stops here if German and English agree, for then the translated row would pass even if
    // display changed nothing.
    ASSERT_NE(translated, "Updating tasks");
    const struct {
        std::optional<std::string> description;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"Updating tasks", translated},
        {"updating tasks", "updating tasks"},
        {"Updating tasks ", "Updating tasks "},
        {"Updating tasks and more", "Updating tasks and more"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.value_or("(none)"));
        EXPECT_EQ(ToolLineText::display(c.description, german), c.expected);
    }
    // Echoes every key but one, so a display that asked under another key would return that key's
    // name and fail below.
    const TextLookup withoutKey = [](std::string_view key) {
        return key == "tool_line_updating_tasks" ? L10n::text(key, "en") : std::string(key);
    };
    EXPECT_EQ(ToolLineText::display(std::string("Updating tasks"), withoutKey), "Updating tasks");
}

// Numbers are held to 0 to 1, so 30 gives 1 and -0.4 gives 0. An absent value, text, NaN and
// infinity fall back to 0.2; infinity is therefore not clamped to 1.
TEST(NotchHoverInteraction, countsNumbersAndBooleansButNeverText) {
    using Value = UserDefaults::Value;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* label;
        std::optional<Value> stored;
        double expected;
    } cases[] = {
        {"absent", std::nullopt, 0.2},
        {"0.35", Value(0.35), 0.35},
        {"1", Value(1.0), 1},
        {"1.5", Value(1.5), 1},
        {"30", Value(30.0), 1},
        {"integer 3", Value(3), 1},
        {"-0.4", Value(-0.4), 0},
        {"negative zero", Value(-0.0), 0},
        {"text 0.5", Value("0.5"), 0.2},
        {"nan", Value(nan), 0.2},
        {"infinity", Value(inf), 0.2},
        {"true", Value(true), 1},
        {"false", Value(false), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_DOUBLE_EQ(NotchHoverInteraction::hoverOpenDelay(c.stored), c.expected);
        EXPECT_DOUBLE_EQ(NotchHoverInteraction::hoverCollapseDelay(c.stored), c.expected);
        // -0.0 compares equal to 0 and passes the checks above; the sign bit tells them apart.
        EXPECT_FALSE(std::signbit(NotchHoverInteraction::hoverOpenDelay(c.stored)));
    }
}

TEST(PriorityMarkPreview, settlesAndBreathesByItsMotion) {
    using Kind = PriorityMarkMotion::Kind;
    const struct {
        std::optional<PriorityMarkMotion> motion;
        double opacity;
        double scale;
    } cases[] = {
        {std::nullopt, 1, 1},
        {PriorityMarkMotion{Kind::settle, -1}, 0, 1.35},
        {PriorityMarkMotion{Kind::settle, 0}, 0, 1.35},
        {PriorityMarkMotion{Kind::settle, 0.5}, 0.875, 1.04375},
        {PriorityMarkMotion{Kind::settle, 1}, 1, 1},
        {PriorityMarkMotion{Kind::settle, 2}, 1, 1},
        {PriorityMarkMotion{Kind::breath, 0}, 0.55, 1},
        {PriorityMarkMotion{Kind::breath, 0.25}, 0.775, 1},
        {PriorityMarkMotion{Kind::breath, 0.5}, 1, 1},
        {PriorityMarkMotion{Kind::breath, 1}, 0.55, 1},
        {PriorityMarkMotion{Kind::breath, 3}, 0.55, 1},
    };
    for (const auto& c : cases) {
        PriorityMarkPreview preview = PriorityMarkStyle::shipped;
        preview.motion = c.motion;
        SCOPED_TRACE(c.motion ? c.motion->t : -99);
        EXPECT_NEAR(preview.opacity(), c.opacity, 1e-9);
        EXPECT_NEAR(preview.scale(), c.scale, 1e-9);
    }
}

TEST(PriorityMarkPreview, seatsCompareByCaseAndGap) {
    EXPECT_EQ(PriorityMarkStyle::shipped.glyph, PriorityMarkStyle::shippedMeta.glyph);
    EXPECT_EQ(PriorityMarkStyle::shipped.ink, TorvelTheme::parked);
    EXPECT_NE(PriorityMarkStyle::shipped, PriorityMarkStyle::shippedMeta);
    PriorityMarkPreview wider = PriorityMarkStyle::shipped;
    wider.seat = PriorityMarkSeat::beforeWord(6);
    EXPECT_NE(wider, PriorityMarkStyle::shipped);
    EXPECT_NE(PriorityMarkSeat::afterWord(4), PriorityMarkSeat::beforeWord(4));
    // A gap of 4 where the line's spacing already gives 7 needs a padding of 4 - 7 = -3.
    EXPECT_DOUBLE_EQ(PriorityMarkStyle::seatPadding(PriorityMarkStyle::shipped.seat), -3);
}

TEST(TickBurst, throwsNineSparksClockwiseFromTheTop) {
    const auto start = TickBurst::sparks(0, true);
    for (const auto& spark : start) {
        EXPECT_NEAR(spark.x, 0, 1e-9);
        EXPECT_NEAR(spark.y, 0, 1e-9);
        EXPECT_DOUBLE_EQ(spark.opacity, 1);
    }
    const auto middle = TickBurst::sparks(0.5, true);
    // The distance is 20 × 0.5^0.55 = 13.66, more than half the way at half the time; hypot checks
    // it whatever the spark's angle.
    EXPECT_NEAR(std::hypot(middle[3].x, middle[3].y), 13.66, 0.01);
    EXPECT_DOUBLE_EQ(middle[3].opacity, 0.5);
    const auto end = TickBurst::sparks(1, false);
    EXPECT_NEAR(end[0].x, 0, 1e-9);
    EXPECT_NEAR(end[0].y, -20, 1e-9);
    // Nine sparks stand 360 / 9 = 40° apart, so the second ends at x = 20 × sin 40° = 12.86 and y
    // = -20 × cos 40° = -15.32, with y growing downwards.
    EXPECT_NEAR(end[1].x, 12.86, 0.01);
    EXPECT_NEAR(end[1].y, -15.32, 0.01);
    EXPECT_DOUBLE_EQ(end[1].opacity, 0);
    EXPECT_EQ(start[0].color, TorvelTheme::justDone);
    EXPECT_EQ(end[0].color, TorvelTheme::done);
    EXPECT_EQ(end[1].color, TorvelTheme::celebrate);
    EXPECT_DOUBLE_EQ(end[0].diameter, 3);
    EXPECT_DOUBLE_EQ(end[1].diameter, 2);
}

TEST(TypingIndicatorBand, sweepsOnTheSharedClock) {
    const auto bright = TypingIndicatorBand::make(true);
    EXPECT_NEAR(bright.offset(1.25, false), 10, 1e-6);
    EXPECT_DOUBLE_EQ(bright.offset(1.25, true), -80);
    // The two times lie 2.5 apart, so the sweep repeats over that span. A remainder that kept the
    // minus sign would put the earlier time outside the cycle.
    EXPECT_NEAR(bright.offset(-1.0, false), bright.offset(1.5, false), 1e-9);
    const auto plain = TypingIndicatorBand::make(false);
    EXPECT_NEAR(plain.offset(0, false), -60, 1e-9);
    EXPECT_DOUBLE_EQ(plain.width, 60);
    EXPECT_DOUBLE_EQ(bright.innerStop, 0.35);
}

TEST(DoneTickMark, washesOnlyTheJustDoneTick) {
    for (DoneTickPhase phase : {DoneTickPhase::rest, DoneTickPhase::cardHover, DoneTickPhase::pointer,
                                DoneTickPhase::justDone, DoneTickPhase::done}) {
        const auto inks = DoneTickMark::inks(phase);
        // The wash is an empty optional in the other four phases, not a transparent colour.
        EXPECT_EQ(inks.wash.has_value(), phase == DoneTickPhase::justDone);
    }
    EXPECT_EQ(DoneTickMark::inks(DoneTickPhase::justDone).wash, TorvelTheme::justDone.withAlpha(0.16));
    EXPECT_DOUBLE_EQ(DoneTickMark::inks(DoneTickPhase::justDone).checkWidth, 2.0);
    EXPECT_DOUBLE_EQ(DoneTickMark::inks(DoneTickPhase::pointer).checkOpacity, 0.85);
}

} // namespace
