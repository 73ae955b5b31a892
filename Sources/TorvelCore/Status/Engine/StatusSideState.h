#pragma once

namespace torvel {

// The engine's one pending side task on a session. Never stored.
enum class StatusSideState {
    none,
    sniffPending,  // a finish waits for the transcript-tail sniff the app was asked for
};

} // namespace torvel
