/*
 * Logs each distinct service name once per process, whichever thread asks, and releases its mutex
 * before writing the log line.
 */
#include "Torvel/Shell/StandInLog.h"

#include "TorvelCore/Log/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace torvel {

void logStandInOnce(std::string_view service) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> told;
    {
        std::lock_guard guard(lock);
        if (told.contains(service)) return;
        told.emplace(service);
    }
    Log("AppState").debug(std::string(service) + " not built");
}

} // namespace torvel
