#pragma once

#include "TorvelCore/Installer/StatusLineInstallFailure.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's answer to the usage-bridge offer: the bridge's status line goes into every live
// Claude configuration folder, or out of all of them.
namespace torvel::UsageBridgeConsent {

inline constexpr std::string_view enabledKey = "usageBridgeEnabled";
inline constexpr std::string_view offerDoneKey = "usageBridgeOfferDone";
inline constexpr std::string_view offerAnsweredKey = "usageBridgeOffer201Answered";

enum class Failure {
    unparseable,  // a Claude settings file is not valid JSON
    unwritable,   // it cannot be written
};

using StatusLineChange =
    std::function<std::vector<StatusLineInstallFailure>(const std::vector<std::string>& dirs)>;

// Records that the offer was answered. Turning on undoes a partial install, so no folder is left
// half-converted; the stored switch changes only on success. Reads and writes files: never on
// the main thread.
std::optional<Failure> apply(bool on, const std::shared_ptr<UserDefaults>& defaults, const std::vector<std::string>& dirs,
                             const StatusLineChange& install, const StatusLineChange& uninstall);

} // namespace torvel::UsageBridgeConsent
