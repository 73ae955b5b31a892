#pragma once

namespace torvel {

// Why a card is presented as done.
enum class DoneCause {
    // The user marked it done.
    manual,
    // Its process exited and sealed it.
    closed,
    // The session declared itself done.
    declared,
    // Presented done by other evidence, with neither a mark nor an exit seal.
    sealed,
};

} // namespace torvel
