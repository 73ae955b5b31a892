/*
 * Turns a row's configPath into the real path and the one shown, an override winning in both.
 */
#include "TorvelCore/Installer/CLIConfig.h"


namespace torvel {

std::string CLIConfig::fullPath(const std::string& homeDir) const {
    if (rootOverride) return rootOverride() + "/" + configPath;
    if (configPath.starts_with("/")) return configPath;
    // "~/x.json" under /home/me loses two characters and gives /home/me/x.json.
    if (configPath.starts_with("~/")) return homeDir + "/" + configPath.substr(2);
    return homeDir + "/" + configPath;
}

std::string CLIConfig::displayPath() const {
    if (displayPathOverride) return displayPathOverride();
    if (configPath.starts_with("/") || configPath.starts_with("~/")) return configPath;
    return "~/" + configPath;
}

} // namespace torvel
