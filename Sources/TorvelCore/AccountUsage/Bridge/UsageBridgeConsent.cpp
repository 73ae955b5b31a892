/*
 * Carries out the user's choice by running the install or uninstall edits over the given folders,
 * then stores the switch if they succeeded. The edits come in as functions, and the host overload
 * binds them to the installer. Their outcome lists are reduced to one failure, which the caller
 * can turn into a sentence key.
 */
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"

#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"

namespace torvel::UsageBridgeConsent {

namespace {

// A folder that only gained an empty status line is no failure.
std::optional<Failure> firstFailure(const std::vector<StatusLineInstallFailure>& outcomes) {
    // List order decides: the first real failure is reported and later ones are not.
    for (const StatusLineInstallFailure& outcome : outcomes) {
        switch (outcome.kind) {
        case StatusLineInstallFailure::Kind::unparseable: return Failure::unparseable;
        case StatusLineInstallFailure::Kind::unwritable: return Failure::unwritable;
        case StatusLineInstallFailure::Kind::addedEmptyStatusLine: break;
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view sentenceKey(Failure failure) {
    return failure == Failure::unparseable ? "usage_bridge_failed" : "usage_bridge_unwritable";
}

std::optional<Failure> apply(bool on, const std::shared_ptr<UserDefaults>& defaults, const std::vector<std::string>& dirs,
                             const StatusLineChange& install, const StatusLineChange& uninstall) {
    // Both flags are set before any edit, so the offer counts as answered even when the edits
    // fail.
    defaults->set(true, offerDoneKey);
    defaults->set(true, offerAnsweredKey);
    std::optional<Failure> failure;
    if (on) {
        failure = firstFailure(install(dirs));
        // The undo covers all the folders, not just the failed one. Its own outcomes are dropped,
        // so the caller still gets the install's failure.
        if (failure) (void)uninstall(dirs);
    } else {
        failure = firstFailure(uninstall(dirs));
    }
    // After a failure the switch keeps its earlier value: a failed turn-on from off stays off.
    if (!failure) defaults->set(on, enabledKey);
    return failure;
}

std::optional<Failure> apply(bool on, const InstallerHost& host, const std::vector<std::string>& dirs) {
    return apply(
        on, host.defaults, dirs,
        [&host](const std::vector<std::string>& given) { return ConfigInstaller::installStatusLineBridge(given, host); },
        [&host](const std::vector<std::string>& given) { return ConfigInstaller::uninstallStatusLineBridge(given, host); });
}

} // namespace torvel::UsageBridgeConsent
