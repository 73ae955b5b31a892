#pragma once

namespace torvel {

// Why the idle sweep takes a card, if it does.
enum class IdleSweepTake {
    none,
    userTimeout,  // idle past "Remove pending sessions after": remembered as swept
    unwatched,    // no process watch and idle 10 minutes: not remembered
};

} // namespace torvel
