#pragma once

#include "Torvel/Shell/UpdaterControls.h"

#include <optional>
#include <string>

// Hooks the app up to a software-update framework at launch. Linux ships none, so the app
// delegate passes no controller and the updater never starts.
namespace torvel::UpdaterHookup {

// The framework's standard updater controller, created unstarted, as far as the app drives it.
class Controller {
public:
    virtual ~Controller() = default;

    virtual void startUpdater() = 0;
    // A check the user asked for.
    virtual void checkForUpdates() = 0;
    virtual UpdaterControls& updater() = 0;
};

struct Result {
    bool started = false;
    // The caller logs it at info level in its own category ("AppDelegate").
    std::string logLine;

    bool operator==(const Result&) const = default;
};

// Starts `controller` only when `rawKey` is a usable update public key (UpdaterPublicKey::isUsable).
// When it started, the caller hands the settings window a check-now command and the updater's
// controls; otherwise it hands it neither.
Result start(const std::optional<std::string>& rawKey, Controller* controller);

} // namespace torvel::UpdaterHookup
