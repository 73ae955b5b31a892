#pragma once

namespace torvel {

// The software-update framework's updater as the settings window drives it.
class UpdaterControls {
public:
    virtual ~UpdaterControls() = default;

    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
};

} // namespace torvel
