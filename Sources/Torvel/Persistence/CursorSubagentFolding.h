#pragma once

#include "Torvel/Persistence/SubagentFoldingHost.h"

namespace torvel::CursorSubagentFolding {

// The row type a Cursor subagent shows as in its parent's card.
inline constexpr const char* subagentType = "cursor-subagent";

// Withdraws every known Cursor subagent card into the card of its parent conversation, made when
// there is none yet: a working child lives on as a row of the parent, a finished or closed one
// leaves none. True when a card was withdrawn or merged.
bool applyToKnownSessions(SubagentFoldingHost& host);

} // namespace torvel::CursorSubagentFolding
