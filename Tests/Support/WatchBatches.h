/*
 * Collects batches on one thread for a test to read on another: handler() appends under the lock,
 * and all() returns a copy that later batches cannot change.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace torvel::testing {

// The batches a folder watcher hands over, gathered from its queue's thread.
struct WatchBatches {
    std::mutex lock;
    std::vector<std::vector<std::string>> received;

    // The returned function keeps a pointer to this object, which must outlive its last call.
    std::function<void(std::vector<std::string>)> handler() {
        return [this](std::vector<std::string> batch) {
            const std::lock_guard<std::mutex> guard(lock);
            received.push_back(std::move(batch));
        };
    }
    std::vector<std::vector<std::string>> all() {
        const std::lock_guard<std::mutex> guard(lock);
        return received;
    }
    static bool holds(const std::vector<std::string>& batch, const std::string& entry) {
        return std::find(batch.begin(), batch.end(), entry) != batch.end();
    }
};

} // namespace torvel::testing
