#pragma once

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// A value worked out from a few keys of the user defaults, kept until one of those keys changes
// or the defaults are replaced: a reader that asks on every event reads the store only after a
// change. Any thread.
template <typename Value>
class FollowedSettings {
public:
    using Read = Value (*)(const UserDefaults& defaults);

    FollowedSettings(std::vector<std::string> keys, Read read) : keys(std::move(keys)), read(read) {}
    FollowedSettings(const FollowedSettings&) = delete;
    FollowedSettings& operator=(const FollowedSettings&) = delete;

    Value current() {
        const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
        std::lock_guard guard(lock);
        // A store that is gone never matches, even when a new one sits at its address.
        if (followedAddress != defaults.get() || followed.expired()) follow(defaults);
        if (!value) value = read(*defaults);
        return *value;
    }

private:
    void follow(const std::shared_ptr<UserDefaults>& defaults) {
        observations.clear();
        value.reset();
        followed = defaults;
        followedAddress = defaults.get();
        for (const std::string& key : keys) {
            observations.push_back(defaults->observe(key, [this](const std::optional<UserDefaults::Value>&) {
                std::lock_guard guard(lock);
                value.reset();
            }));
        }
    }

    const std::vector<std::string> keys;
    const Read read;
    std::mutex lock;
    std::weak_ptr<UserDefaults> followed;
    const UserDefaults* followedAddress = nullptr;
    std::optional<Value> value;
    // Last, so they stop before the rest goes.
    std::vector<UserDefaults::Observation> observations;
};

} // namespace torvel
