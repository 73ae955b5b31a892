#pragma once

#include <cstdint>
#include <functional>

namespace torvel {

// The needs-you Shortcut runs, one at a time.
struct ShortcutRunCenter {
    // The process id of the run in flight, read under the center's lock; 0 or less when none.
    std::function<std::int32_t()> inFlightProcessId;

    // Until Shortcut runs exist none is ever in flight.
    static ShortcutRunCenter standIn();
};

} // namespace torvel
