#pragma once

namespace torvel {

// Whether the heartbeat may send SIGTERM to a reparented orphan.
enum class OrphanSignalDecision {
    signal,
    withhold,  // unreadable, a Codex host, or not the card's agent: never signalled, only logged
};

} // namespace torvel
