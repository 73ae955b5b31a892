#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace torvel::testing {

// The app's side of the hook socket, as far as the bridge can tell: it reads each request to the
// client's half-close, answers with a fixed reply (or closes without one) and keeps what it read.
class HookListener {
public:
    // `reply` none: close the connection without answering.
    HookListener(std::string path, std::optional<std::string> reply);
    ~HookListener();
    HookListener(const HookListener&) = delete;
    HookListener& operator=(const HookListener&) = delete;

    bool isListening() const { return listening >= 0; }
    const std::string& path() const { return socketPath; }

    // Stops, after taking any connection still waiting, and gives every request in arrival order.
    std::vector<std::string> finish();

private:
    void serve();
    void answer(int connection);

    std::string socketPath;
    std::optional<std::string> reply;
    int listening = -1;
    int stopPipe[2] = {-1, -1};
    std::thread thread;
    std::mutex lock;
    std::vector<std::string> requests;
    bool finished = false;
};

} // namespace torvel::testing
