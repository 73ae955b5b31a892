/*
 * Supplies the installer's operations and the host they work on. Each callable made by live()
 * builds a new host when it runs, so the bridge is looked up again each time instead of once at
 * start. The host also receives the plugin reader as a function, which loads files from the
 * resources compiled into the app.
 */
#include "Torvel/Installer/HookInstaller.h"

#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include "TorvelCore/Text/Text.h"

#include <QCoreApplication>
#include <QFile>

#include <mutex>

// Resources compiled into a static library are registered only when something asks for them.
static void registerPluginResources() {
    // Q_INIT_RESOURCE has to be used outside any namespace, hence this global function. The once
    // flag lets several threads ask for plugins while registration runs a single time.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(Resources); });
}

namespace torvel {

InstallerHost HookInstaller::appHost() {
    // Qt can tell the executable's folder only while an application object exists. Without one the
    // path is empty and no bridge is found.
    const std::string executableDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : "";
    return InstallerHost::current(HookInstaller::bundledBridgePath(executableDir), HookInstaller::bundledPluginSource);
}

std::optional<std::string> HookInstaller::bundledPluginSource(std::string_view name) {
    registerPluginResources();
    QFile file(QStringLiteral(":/plugins/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // A name with no compiled-in file and a file that is not valid UTF-8 both give no value, so a
    // caller cannot tell them apart.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::string text = file.readAll().toStdString();
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

std::optional<std::string> HookInstaller::bundledBridgePath(const std::string& executableDir) {
    if (executableDir.empty()) return std::nullopt;
    // The order is the precedence: the first executable file wins. For "/opt/app/bin" the first
    // candidate is "/opt/app/bin/../Helpers/torvel-bridge".
    for (const std::string& candidate : {executableDir + "/../Helpers/torvel-bridge", executableDir + "/torvel-bridge",
                                         executableDir + "/../TorvelBridge/torvel-bridge"}) {
        if (InstallerFiles::isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

HookInstaller HookInstaller::live() {
    HookInstaller installer;
    installer.install = [] { return ConfigInstaller::install(appHost()); };
    installer.verifyAndRepair = [](std::shared_ptr<UserDefaults> defaults) {
        InstallerHost host = appHost();
        // A null pointer keeps the settings that the host already has.
        if (defaults) host.defaults = std::move(defaults);
        return ConfigInstaller::verifyAndRepair(host);
    };
    installer.chainNewStatusLineDirs = [](const std::vector<std::string>& dirs, const std::string& homeDir) {
        InstallerHost host = appHost();
        // Only the home folder is replaced; the bridge and plugin reader remain the app's own.
        host.homeDir = homeDir;
        std::vector<std::string> failures;
        for (const StatusLineInstallFailure& failure : ConfigInstaller::chainNewStatusLineDirs(dirs, host)) {
            if (failure.kind == StatusLineInstallFailure::Kind::unparseable) failures.push_back(failure.dir + ": settings.json is not valid JSON");
            if (failure.kind == StatusLineInstallFailure::Kind::unwritable) failures.push_back(failure.dir + ": settings.json could not be written");
        }
        return failures;
    };
    return installer;
}

} // namespace torvel
