#pragma once

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Installer/InstallFailure.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/UninstallFailure.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace torvel {

inline void PrintTo(const InstallFailure& failure, std::ostream* stream) { *stream << failure.sentence(); }
inline void PrintTo(const UninstallFailure& failure, std::ostream* stream) { *stream << failure.cliName << ": " << failure.reason; }

} // namespace torvel

namespace torvel::testing {

// A home folder of its own for one installer test, with settings that never reach the user's.
struct InstallerFixtureHome {
    TemporaryFolder folder;
    InstallerHost host;

    InstallerFixtureHome() {
        host.homeDir = folder.path();
        host.defaults = UserDefaults::atFilePath(folder.path() + "/defaults/settings.json");
        host.claudeConfigDir = [home = folder.path()] { return home + "/.claude"; };
        host.claudeVersion = [] { return std::optional<std::string>("2.1.80"); };
        host.processId = 4242;
        host.pluginSource = bundledPluginSource;
    }

    // The plugin files from the source tree, under the names the app's resources give them (the
    // Oh My Pi extension is the Pi extension's file).
    static std::optional<std::string> bundledPluginSource(std::string_view name) {
        const std::string file = name == "torvel-omp.ts" ? std::string("torvel-pi.ts") : std::string(name);
        std::ifstream stream(std::string(TORVEL_RESOURCES_DIR).append("/plugins/").append(file), std::ios::binary);
        if (!stream) return std::nullopt;
        std::stringstream buffer;
        buffer << stream.rdbuf();
        return buffer.str();
    }

    std::string path(const std::string& relative) const { return folder.path() + "/" + relative; }
    std::string write(const std::string& relative, const std::string& text) const { return folder.write(relative, text); }
    void makeFolder(const std::string& relative) const { std::filesystem::create_directories(path(relative)); }

    std::optional<std::string> read(const std::string& relative) const {
        std::ifstream stream(path(relative), std::ios::binary);
        if (!stream) return std::nullopt;
        std::stringstream buffer;
        buffer << stream.rdbuf();
        return buffer.str();
    }

    // The file's identity and time stamp: equal after a run that wrote nothing.
    std::optional<std::pair<ino_t, long long>> stamp(const std::string& relative) const {
        struct stat info {};
        if (::stat(path(relative).c_str(), &info) != 0) return std::nullopt;
        return std::make_pair(info.st_ino, static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec);
    }
};

} // namespace torvel::testing
