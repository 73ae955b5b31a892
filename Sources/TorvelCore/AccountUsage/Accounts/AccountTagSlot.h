#pragma once

namespace torvel {

// Where a card places its account tag.
enum class AccountTagSlot { none, besideWell, underCreature };

} // namespace torvel
