/*
 * Decides whether the updater may start, testing the key before the controller. With both lacking,
 * the log line therefore names the key, and a refusal leaves the controller untouched.
 */
#include "Torvel/Shell/UpdaterHookup.h"

#include "Torvel/Shell/UpdaterPublicKey.h"

namespace torvel::UpdaterHookup {

Result start(const std::optional<std::string>& rawKey, Controller* controller) {
    if (!UpdaterPublicKey::isUsable(rawKey))
        return {false, "Updater not started: the build carries no usable update public key"};
    if (!controller) return {false, "Updater not started: this build has no software-update framework"};
    controller->startUpdater();
    return {true, "Updater started"};
}

} // namespace torvel::UpdaterHookup
