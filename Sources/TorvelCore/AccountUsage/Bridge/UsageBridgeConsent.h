#pragma once

#include "TorvelCore/Installer/InstallerHost.h"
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

// The L10n key of the failure's user sentence, which names no folder.
std::string_view sentenceKey(Failure failure);

using StatusLineChange =
    std::function<std::vector<StatusLineInstallFailure>(const std::vector<std::string>& dirs)>;

// Records that the offer was answered. Turning on undoes a partial install, so no folder is left
// half-converted; the stored switch changes only on success. Reads and writes files: never on
// the main thread.
std::optional<Failure> apply(bool on, const std::shared_ptr<UserDefaults>& defaults, const std::vector<std::string>& dirs,
                             const StatusLineChange& install, const StatusLineChange& uninstall);

// The same with the installer's own status-line edits over `dirs` (the live Claude folders), on
// `host.defaults`. Every edit of a Claude settings file must run on one serial queue, or two
// read-modify-writes of the same file lose one of them.
std::optional<Failure> apply(bool on, const InstallerHost& host, const std::vector<std::string>& dirs);

} // namespace torvel::UsageBridgeConsent
