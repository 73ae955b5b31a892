/*
 * Runs the seat rules of the card's small controls through tables of flags and compares the whole
 * GlyphSeat: what fills the seat, its ink and a last flag. A control's own state comes first where
 * it has one, then the hover, then alwaysVisible, then the reserved slot, and with none of these
 * the seat holds nothing.
 */
#include "Torvel/Card/CardControlSeats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace torvel;
using Content = GlyphSeat::Content;
namespace T = TorvelTheme;

// One row type serves the four tables. A test passes on just the flags its control takes, so a
// value in another column has no effect on the result.
struct SeatCase {
    const char* what;
    bool on;  // marked / set; unused for the cross
    bool hovering;
    bool alwaysVisible;
    bool reservesSlot;
    bool pointer;
    // Its last flag is true for a set reminder clock and for a hovered card's archive box, and
    // false in the other rows.
    GlyphSeat expected;
};

// A mark keeps the parked ink even under the pointer. Without it the pointer lifts a hovered seat
// from textSecondary to textPrimary, but has no say over a seat that is not hovered.
TEST(CardControlSeats, priorityToggleInksByMarkThenPointerThenHover) {
    const std::vector<SeatCase> cases{
        {"marked, untouched", true, false, false, false, false, {Content::button, T::parked, false}},
        {"marked, pointer on it", true, true, false, false, true, {Content::button, T::parked, false}},
        {"hovered card", false, true, false, false, false, {Content::button, T::textSecondary, false}},
        {"pointer on the bang", false, true, false, false, true, {Content::button, T::textPrimary, false}},
        {"resting, always visible", false, false, true, true, false, {Content::restingButton, T::textTertiary, false}},
        // A stale pointer flag cannot light a resting seat.
        {"resting ignores pointer", false, false, true, false, true, {Content::restingButton, T::textTertiary, false}},
        {"reserved slot", false, false, false, true, false, {Content::emptySlot, T::textTertiary, false}},
        {"nothing", false, false, false, false, false, {Content::nothing, T::textTertiary, false}},
    };
    for (const SeatCase& c : cases) {
        EXPECT_EQ(CardControlSeats::priorityToggle(c.on, c.hovering, c.alwaysVisible, c.reservesSlot, c.pointer), c.expected)
            << c.what;
    }
    EXPECT_EQ(CardControlSeats::priorityToggleSpokenKey(true), "unpark_session_menu");
    EXPECT_EQ(CardControlSeats::priorityToggleSpokenKey(false), "park_session_menu");
}

// While set, the clock looks the same whatever the other four flags say: the row with all of them
// false and the row with all of them true expect one and the same seat.
TEST(CardControlSeats, reminderClockTakesTheReminderColourAndWeightWhileSet) {
    const std::vector<SeatCase> cases{
        {"set, untouched", true, false, false, false, false, {Content::button, T::reminderSet, true}},
        {"set, pointer on it", true, true, true, true, true, {Content::button, T::reminderSet, true}},
        {"hovered card", false, true, true, true, false, {Content::button, T::textSecondary, false}},
        {"pointer on the clock", false, true, true, true, true, {Content::button, T::textPrimary, false}},
        {"resting", false, false, true, true, false, {Content::restingButton, T::textTertiary, false}},
        {"reserved slot", false, false, false, true, false, {Content::emptySlot, T::textTertiary, false}},
        {"nothing", false, false, false, false, false, {Content::nothing, T::textTertiary, false}},
    };
    for (const SeatCase& c : cases) {
        EXPECT_EQ(CardControlSeats::reminderClock(c.on, c.hovering, c.alwaysVisible, c.reservesSlot, c.pointer), c.expected)
            << c.what;
    }
}

// There is no resting look: off the card the cross leaves an empty slot when reservesSlot is set,
// even with the pointer flag raised, and otherwise takes no seat.
TEST(CardControlSeats, removeReminderShowsOnlyWhileTheCardIsHovered) {
    const std::vector<SeatCase> cases{
        {"hovered card", false, true, false, true, false, {Content::button, T::textSecondary, false}},
        {"pointer on the cross", false, true, false, true, true, {Content::button, T::textPrimary, false}},
        {"unhovered keeps its seat", false, false, false, true, true, {Content::emptySlot, T::textTertiary, false}},
        {"unhovered without a seat", false, false, false, false, false, {Content::nothing, T::textTertiary, false}},
    };
    for (const SeatCase& c : cases) {
        EXPECT_EQ(CardControlSeats::removeReminder(c.hovering, c.reservesSlot, c.pointer), c.expected) << c.what;
    }
}

// Hover is tried before alwaysVisible, and the last flag falls back to false once the box is at
// rest.
TEST(CardControlSeats, archiveButtonsFollowThePointerOnTheCardAndShowOnTheHeaderOnlyWithCardsToArchive) {
    const std::vector<SeatCase> cases{
        {"hovered card", false, true, true, true, false, {Content::button, T::textSecondary, true}},
        {"pointer on the box", false, true, true, true, true, {Content::button, T::textPrimary, true}},
        {"card not hovered, always visible", false, false, true, true, true, {Content::restingButton, T::textTertiary, false}},
        {"reserved slot", false, false, false, true, false, {Content::emptySlot, T::textTertiary, false}},
        {"nothing", false, false, false, false, false, {Content::nothing, T::textTertiary, false}},
    };
    for (const SeatCase& c : cases) {
        EXPECT_EQ(CardControlSeats::archiveSession(c.hovering, c.alwaysVisible, c.reservesSlot, c.pointer), c.expected)
            << c.what;
    }
    // The header needs both arguments true, and its box keeps the last flag false where the
    // hovered card's box has it true. Either condition missing gives nothing, not an empty slot.
    EXPECT_EQ(CardControlSeats::archiveGroup(true, true), (GlyphSeat{Content::button, T::textSecondary, false}));
    EXPECT_EQ(CardControlSeats::archiveGroup(true, false).content, Content::nothing) << "nothing to archive";
    EXPECT_EQ(CardControlSeats::archiveGroup(false, true).content, Content::nothing) << "header not hovered";
}

} // namespace
