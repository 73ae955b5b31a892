#pragma once

#include "Support/FileText.h"
#include "Support/TemporaryFolder.h"
#include "Support/X11AppRun.h"
#include "Support/XvfbDisplay.h"
#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#if defined(TORVEL_APP_BINARY)

namespace torvel::testing {

// A temporary folder laid out for one run of the real app: its home folder, its config home with
// the app's folder in it, an owner-only runtime folder, the hook socket and the app's log. An
// empty path means the folder could not be made.
class AppHome {
public:
    explicit AppHome(std::string_view name) : temporary(name) {
        if (path().empty()) return;
        for (const char* sub : {"home", "config/torvel", "runtime"}) std::filesystem::create_directories(path() + "/" + sub);
        std::filesystem::permissions(path() + "/runtime", std::filesystem::perms::owner_all);
    }

    const std::string& path() const { return temporary.path(); }
    std::string home() const { return path() + "/home"; }
    std::string socketPath() const { return path() + "/hook.sock"; }
    std::string logPath() const { return path() + "/app.log"; }
    std::string defaultsPath() const { return path() + "/config/torvel/es.mirelund.skerrow.json"; }
    std::shared_ptr<UserDefaults> defaults() const { return UserDefaults::atFilePath(defaultsPath()); }

    // As a returning user's: a fresh home would open the first-run or What's New window over the
    // panel and take its clicks.
    void markFirstRunSeen() const {
        const std::shared_ptr<UserDefaults> stored = defaults();
        stored->set(true, OnboardingPresentationStore::key);
        stored->set(UserDefaults::Value(AppVersion::current()), WhatsNewMarkerStore::key);
    }

    // The app's environment in this home; `adding` joins it or replaces its entries.
    std::map<std::string, std::string> environment(const std::map<std::string, std::string>& adding = {}) const {
        std::map<std::string, std::string> environment{
            {"HOME", home()},
            {"XDG_CONFIG_HOME", path() + "/config"},
            {"XDG_RUNTIME_DIR", path() + "/runtime"},
            {"TORVEL_SOCKET_PATH", socketPath()},
            {"TORVEL_LOG_STDERR", "1"},
            {"PATH", "/usr/bin:/bin"},
        };
        for (const auto& [name, value] : adding) environment[name] = value;
        return environment;
    }

    // What the bridge sees when an agent's hook runs it against this home's app.
    std::map<std::string, std::string> bridgeEnvironment() const {
        return {{"TORVEL_SOCKET_PATH", socketPath()}, {"HOME", home()}, {"PATH", "/usr/bin:/bin"}};
    }

    // The real app on the X display, its standard error in the log.
    std::unique_ptr<X11AppRun> launch(const XvfbDisplay& display, const std::map<std::string, std::string>& adding = {}) const {
        std::map<std::string, std::string> onDisplay{{"DISPLAY", display.name()}, {"QT_QPA_PLATFORM", "xcb"}};
        for (const auto& [name, value] : adding) onDisplay[name] = value;
        return std::make_unique<X11AppRun>(TORVEL_APP_BINARY, environment(onDisplay), logPath());
    }

    std::string log() const { return fileText(logPath()); }

private:
    TemporaryFolder temporary;
};

} // namespace torvel::testing

#endif
