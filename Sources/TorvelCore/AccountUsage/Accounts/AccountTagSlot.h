#pragma once

namespace torvel {

// Where a card places its account tag: nowhere, beside its open conversation well, or under its
// creature.
enum class AccountTagSlot { none, besideWell, underCreature };

namespace AccountTagSlots {

// The basic placement; the card's own rule chooses among the same cases more finely.
constexpr AccountTagSlot slot(bool enabled, bool hasAccount, bool wellOpen, bool atLimit) {
    if (!enabled || !hasAccount) return AccountTagSlot::none;
    if (atLimit) return AccountTagSlot::underCreature;
    return wellOpen ? AccountTagSlot::besideWell : AccountTagSlot::none;
}

} // namespace AccountTagSlots

} // namespace torvel
