#pragma once

#include "Torvel/Card/Glyphs/GlyphSeat.h"

#include <string_view>

// The glyph buttons of a card's control column: the priority toggle, the reminder clock, the
// remove-reminder cross and the archive box (also in a group's header). A seat shown without a button still holds its room, so the column never
// shifts as the pointer comes and goes.
namespace torvel::CardControlSeats {

GlyphSeat priorityToggle(bool isMarked, bool isHovering, bool alwaysVisible, bool reservesSlot, bool pointerInSeat);
// "unpark_session_menu" for a marked session, else "park_session_menu".
std::string_view priorityToggleSpokenKey(bool isMarked);

GlyphSeat reminderClock(bool isSet, bool isHovering, bool alwaysVisible, bool reservesSlot, bool pointerInSeat);

GlyphSeat removeReminder(bool isHovering, bool reservesSlot, bool pointerInSeat);

// The card's archive button: announced while the card is hovered, resting when always visible.
GlyphSeat archiveSession(bool isHovering, bool alwaysVisible, bool reservesSlot, bool pointerInSeat);
// The group header's archive button: only while the header is hovered and the group holds cards
// that can be archived; it does not follow the pointer.
GlyphSeat archiveGroup(bool isHovering, bool hasArchivableCards);

} // namespace torvel::CardControlSeats
