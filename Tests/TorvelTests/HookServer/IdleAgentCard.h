#pragma once

#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Support/JSON.h"

#include "Support/EventLoop.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

// The card of an agent that idles at its prompt, sending no hook, as the store keeps it.
namespace torvel::testing::IdleAgentCard {

// The card as the store's debounced save last wrote it; none when the file does not hold it.
inline std::optional<JSON> saved(const std::string& sessionId) {
    std::ifstream in(SessionPersistence::filePath());
    const JSON document = JSON::parse(in, nullptr, false);
    if (!document.is_array()) return std::nullopt;
    for (const JSON& card : document) {
        if (card.is_object() && card.value("sessionId", "") == sessionId) return card;
    }
    return std::nullopt;
}

// The debounced save comes to hold the card with the process it follows.
inline bool savedFollowing(const std::string& sessionId, std::int32_t pid) {
    return runEventLoopUntil(
        [&] {
            const std::optional<JSON> card = saved(sessionId);
            return card && card->value("cliPid", 0) == pid;
        },
        10);
}

// The agent idles past what takes the card of one whose process has ended: the exit watch's
// confirmation of the end, then a tick of the cleanup heartbeat. True when the card is still there.
inline bool outlastsTheLivenessSweep(StoreCore& store, const std::string& sessionId) {
    const double window = (store.livenessPieces().processMonitors.confirmationMilliseconds +
                           Heartbeat::cleanupIntervalMilliseconds) / 1000.0;
    runEventLoopUntil([&] { return !store.sessionMap().contains(sessionId); }, window);
    store.cleanupIdleSessions();
    return store.sessionMap().contains(sessionId);
}

} // namespace torvel::testing::IdleAgentCard
