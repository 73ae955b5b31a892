#include "Torvel/Remote/RemoteInstallResult.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Remote/RemoteInstaller.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {

std::string withDetail(std::string_view key, std::string_view detail) {
    const L10n& l10n = L10n::shared();
    std::string worded = Text::trimmed(detail);
    if (worded.empty()) worded = l10n["remote_error_detail_unknown"];
    return L10n::format(l10n[key], {worded});
}

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

} // namespace

std::string RemoteInstallResult::message() const {
    return std::visit(
        Overloaded{
            [](const UploadFailed& failed) { return withDetail("remote_error_upload", failed.detail); },
            [](const OpencodeUploadFailed& failed) { return withDetail("remote_error_opencode_upload", failed.detail); },
            [](const InstallFailed& failed) { return withDetail("remote_error_install", failed.detail); },
            [](const Installed& installed) {
                if (installed.summary.empty()) return L10n::shared()["remote_hooks_installed_default"];
                return RemoteInstaller::localizedSummary(installed.summary);
            },
            [](const HookMissing&) { return L10n::shared()["remote_error_hook_missing"]; },
            [](const OpencodeMissing&) { return L10n::shared()["remote_error_opencode_missing"]; },
            [](const InvalidHost&) { return L10n::shared()["remote_error_invalid_host"]; },
        },
        outcome);
}

} // namespace torvel
