#pragma once

namespace torvel {

// Where a design preview seats a card's done tick; the live panel sets none.
enum class TickSeatPreview { corner, identityRow };

} // namespace torvel
