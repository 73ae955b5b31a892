#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace torvel {

// Copilot CLI writes a session's log a moment after the session's first hooks have run. A card
// whose log is not there yet waits here, looked for every tenth of a second, until it appears
// (`appeared` runs then) or the longest wait is over. Main thread only.
class CopilotLogWait {
public:
    using Appeared = std::function<void(const std::string& sessionId, const std::string& log)>;

    static constexpr std::chrono::milliseconds lookInterval{100};
    static constexpr std::chrono::milliseconds longestWait{10000};

    explicit CopilotLogWait(Appeared appeared);

    // Waits for the session's log, anew from now.
    void await(const std::string& sessionId, const std::string& log);

private:
    struct Waiting {
        std::string log;
        std::chrono::steady_clock::time_point since;
    };

    void look();

    Appeared appeared;
    std::map<std::string, Waiting> waiting;  // by session id
    QTimer timer;
};

} // namespace torvel
