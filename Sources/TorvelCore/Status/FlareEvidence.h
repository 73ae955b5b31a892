#pragma once

namespace torvel {

// What a finished turn rests on. Never stored.
enum class FlareEvidence {
    reported,  // the agent reported the end of its turn
    marker,    // a substitute witness reading backed by a marker
    inferred,  // neither of the above
};

} // namespace torvel
