#pragma once

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThreadPool>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace torvel::benchmarks {

// The store's timers and queued announcements need an application object, and the usage area's
// text measuring a font database: a GUI application on the offscreen platform unless one is named.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "TorvelBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QCoreApplication* application = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)application;
}

// The store reads settings and the home folder; both point into a folder of the benchmark's own.
class BenchmarkHome {
public:
    BenchmarkHome() {
        char pattern[] = "/tmp/torvel-store-bench-XXXXXX";
        folder = ::mkdtemp(pattern) ? pattern : "";
        savedHome = TorvelHome::current();
        TorvelHome::setCurrent(TorvelHome(folder));
        savedSettings = SettingsStore::defaultsOverride();
        SettingsStore::setDefaultsOverride(UserDefaults::atFilePath(folder + "/settings.json"));
    }
    ~BenchmarkHome() {
        SettingsStore::setDefaultsOverride(savedSettings);
        TorvelHome::setCurrent(savedHome);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    const std::string& path() const { return folder; }
    BenchmarkHome(const BenchmarkHome&) = delete;
    BenchmarkHome& operator=(const BenchmarkHome&) = delete;

private:
    std::string folder;
    TorvelHome savedHome = TorvelHome(std::string());
    std::shared_ptr<UserDefaults> savedSettings;
};

// Lets the store's background reads land and its queued announcements run.
inline void settle() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace torvel::benchmarks
