#include "TorvelCore/Installer/Dialects/ConfigInstaller+Cline.h"

#include "TorvelCore/Installer/ConfigInstaller+CreatedPaths.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::ConfigInstaller {

namespace {

bool isOurScript(const std::string& path) {
    const std::optional<std::string> text = InstallerFiles::readText(path);
    return text && Text::contains(*text, clineHookMarker);
}

} // namespace

std::string clineHookScript() {
    return "#!/bin/bash\n"
           "INPUT=$(cat)\n"
           "printf '%s' \"$INPUT\" | TORVEL_HOOK_PARENT_PID=$PPID ~/.torvel/torvel-bridge --source cline \"$@\" >/dev/null 2>&1 &\n"
           "printf '{\"cancel\":false}'";
}

bool installClineHooks(const CLIConfig& cli, const InstallerHost& host) {
    const std::string folder = cli.fullPath(host.homeDir);
    createDirectoriesRecorded(folder, host);
    bool allWritten = true;
    for (const CLIConfig::Event& event : cli.events) {
        const std::string path = folder + "/" + event.name;
        if (InstallerFiles::exists(path) && !isOurScript(path)) {
            allWritten = false;
            continue;
        }
        if (!InstallerFiles::writeOwnFile(path, clineHookScript(), 0755)) allWritten = false;
    }
    return allWritten;
}

bool isClineHooksInstalled(const CLIConfig& cli, const InstallerHost& host) {
    const std::string folder = cli.fullPath(host.homeDir);
    for (const CLIConfig::Event& event : cli.events) {
        if (!isOurScript(folder + "/" + event.name)) return false;
    }
    return true;
}

std::optional<UninstallFailure> uninstallClineHooks(const CLIConfig& cli, const InstallerHost& host) {
    const std::string folder = cli.fullPath(host.homeDir);
    bool failed = false;
    for (const CLIConfig::Event& event : cli.events) {
        const std::string path = folder + "/" + event.name;
        if (isOurScript(path) && !InstallerFiles::removeItem(path)) failed = true;
    }
    if (!failed) return std::nullopt;
    return UninstallFailure{cli.name, "Skerrow could not write " + folder + ", so its hook entries are still there."};
}

} // namespace torvel::ConfigInstaller
