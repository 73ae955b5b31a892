#pragma once

#include <string>
#include <variant>

namespace torvel {

// What came of installing the agents' hooks on a remote host.
struct RemoteInstallResult {
    struct UploadFailed { std::string detail; bool operator==(const UploadFailed&) const = default; };
    struct OpencodeUploadFailed { std::string detail; bool operator==(const OpencodeUploadFailed&) const = default; };
    struct InstallFailed { std::string detail; bool operator==(const InstallFailed&) const = default; };
    struct Installed { std::string summary; bool operator==(const Installed&) const = default; };
    struct HookMissing { bool operator==(const HookMissing&) const = default; };
    struct OpencodeMissing { bool operator==(const OpencodeMissing&) const = default; };
    struct InvalidHost { bool operator==(const InvalidHost&) const = default; };

    using Outcome = std::variant<UploadFailed, OpencodeUploadFailed, InstallFailed, Installed, HookMissing,
                                 OpencodeMissing, InvalidHost>;
    Outcome outcome = InvalidHost{};

    bool installedHooks() const { return std::holds_alternative<Installed>(outcome); }
    // The user-visible text in the current language.
    std::string message() const;

    bool operator==(const RemoteInstallResult&) const = default;
};

} // namespace torvel
