#pragma once

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace torvel::testing {

// Everything a hook server under test reads from its host, pointed at a temporary folder: the
// socket path, the settings, the home and Codex folders, the runtime folder of remote endpoints,
// and a log that the test can read. Put back as it was when it goes.
class HookServerTestEnvironment {
public:
    HookServerTestEnvironment() {
        socketPath = folder + "/hook.sock";
        std::filesystem::create_directories(folder + "/home");
        std::filesystem::create_directories(folder + "/codex");
        std::filesystem::create_directories(folder + "/runtime");
        ::chmod((folder + "/runtime").c_str(), 0700);

        setVariable("TORVEL_SOCKET_PATH", socketPath);
        setVariable("CODEX_HOME", folder + "/codex");
        setVariable("XDG_RUNTIME_DIR", folder + "/runtime");
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(folder + "/home"));
        savedSettings = SettingsStore::defaultsOverride();
        settings = UserDefaults::atFilePath(folder + "/settings.json");
        SettingsStore::setDefaultsOverride(settings);
        logSink = std::make_shared<RecordingLogSink>();
        savedSink = Log::installSink(logSink);
    }

    HookServerTestEnvironment(const HookServerTestEnvironment&) = delete;
    HookServerTestEnvironment& operator=(const HookServerTestEnvironment&) = delete;

    ~HookServerTestEnvironment() {
        Log::installSink(savedSink);
        SettingsStore::setDefaultsOverride(savedSettings);
        TorvelHome::setCurrent(savedHome);
        for (auto entry = savedVariables.rbegin(); entry != savedVariables.rend(); ++entry) {
            if (entry->second) ::setenv(entry->first.c_str(), entry->second->c_str(), 1);
            else ::unsetenv(entry->first.c_str());
        }
    }

    std::string file(std::string_view name) const { return folder + "/" + std::string(name); }

    // What a run of the built bridge is given: this server's socket, the temporary home and
    // configuration folders, and nothing of this process's own environment.
    std::map<std::string, std::string> bridgeEnvironment() const {
        return {
            {"HOME", file("home")},
            {"XDG_CONFIG_HOME", file("config")},
            {"TORVEL_SOCKET_PATH", socketPath},
            {"PATH", "/usr/bin:/bin"},
        };
    }

    // Lines of the "HookServer" log that contain the fragment.
    std::size_t loggedCount(std::string_view fragment) const {
        const std::vector<LogLine> lines = logSink->lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
            return line.category == "HookServer" && line.message.find(fragment) != std::string::npos;
        }));
    }

private:
    torvel::testing::TemporaryFolder temporary{"torvel-hook"};

public:
    const std::string folder = temporary.path();
    std::string socketPath;
    std::shared_ptr<UserDefaults> settings;
    std::shared_ptr<RecordingLogSink> logSink;

private:
    void setVariable(const std::string& name, const std::string& value) {
        const char* previous = std::getenv(name.c_str());
        savedVariables.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> savedVariables;
    TorvelHome savedHome = TorvelHome(std::string());
    std::shared_ptr<UserDefaults> savedSettings;
    std::shared_ptr<LogSink> savedSink;
};

} // namespace torvel::testing
