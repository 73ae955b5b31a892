/*
 * Initialises the replaceable `write` to log at info level through one logger, built on first use.
 */
#include "Torvel/Liveness/AutoArchiveLog.h"

namespace torvel::AutoArchiveLog {

const Log& autoArchiveLogger() {
    static const Log log("AppState");
    return log;
}

std::function<void(const std::string& message)> write = [](const std::string& message) {
    autoArchiveLogger().info(message);
};

} // namespace torvel::AutoArchiveLog
