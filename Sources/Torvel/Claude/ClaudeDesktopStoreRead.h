#pragma once

#include <optional>

namespace torvel {

// The state of the read of the Claude desktop app's store. Until that reader exists the read
// counts as finished, having served both consumers.
struct ClaudeDesktopStoreRead {
    static constexpr unsigned chatsConsumer = 1u << 0;
    static constexpr unsigned coworkConsumer = 1u << 1;

    bool readRunning = false;  // a read task is under way
    bool integrating = false;
    // The consumers the last read served; none before any read.
    std::optional<unsigned> consumers = chatsConsumer | coworkConsumer;
    // Until the reader exists, its read has landed at launch and found the desktop app not running.
    bool standsIn = true;
};

} // namespace torvel
