#pragma once

namespace torvel {

// Where a design preview seats a card's control trio: in the identity row after the meta run or
// before it, or at the foot in the rail, where the live panel always keeps it.
enum class TrioSeatPreview { trailing, beforeMeta, foot };

} // namespace torvel
