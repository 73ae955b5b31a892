#include "Torvel/Installer/HookInstaller.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

HookInstaller HookInstaller::standIn() {
    HookInstaller installer;
    installer.install = [] {
        logStandInOnce("hook installer");
        return false;
    };
    installer.verifyAndRepair = [](std::shared_ptr<UserDefaults>) {
        logStandInOnce("hook repair");
        return std::vector<std::string>();
    };
    installer.chainNewStatusLineDirs = [](const std::vector<std::string>& dirs, const std::string&) {
        logStandInOnce("status-line chaining");
        std::vector<std::string> failures;
        for (const std::string& dir : dirs) failures.push_back(dir + ": status-line chaining not built");
        return failures;
    };
    return installer;
}

} // namespace torvel
