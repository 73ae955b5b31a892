#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace torvel {

// What the process searches need of the store.
struct ProcessScansHost {
    // The pids the other cards' exit watches hold, which can never be this card's.
    std::function<std::set<std::int32_t>(const std::string& sessionId)> watchedElsewhere;
    // A search found the card's process: the store checks it again and watches it.
    std::function<void(const std::string& sessionId, std::int32_t pid)> adopt;
};

} // namespace torvel
