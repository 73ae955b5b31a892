// Feeds arbitrary bytes to the reader of the app's settings file, then reads every value back
// through the typed getters. Any crash, exception or sanitizer report is a finding.
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/LogSink.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace torvel;

namespace {

// Damaged files are what this feeds; their log lines would only flood the system log.
class SilentLogSink final : public LogSink {
public:
    void write(LogLevel, std::string_view, std::string_view) override {}
};

const std::string& settingsPath() {
    static const std::string* path = [] {
        char pattern[] = "/tmp/torvel-settings-fuzz-XXXXXX";
        const char* folder = ::mkdtemp(pattern);
        if (!folder) std::abort();
        Log::installSink(std::make_shared<SilentLogSink>());
        static const std::string kept(folder);
        std::atexit([] { std::filesystem::remove_all(kept); });
        return new std::string(kept + "/settings.json");
    }();
    return *path;
}

void writeWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) std::abort();
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written <= 0) std::abort();
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    ::close(descriptor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = settingsPath();
    writeWhole(path, data, size);
    const auto defaults = UserDefaults::atFilePath(path);
    for (const auto& entry : defaults->persistentDomain()) {
        const std::string& key = entry.first;
        if (!defaults->objectForKey(key)) __builtin_trap();
        (void)defaults->boolForKey(key);
        (void)defaults->integerForKey(key);
        (void)defaults->doubleForKey(key);
        (void)defaults->stringForKey(key);
        (void)defaults->dataForKey(key);
        (void)defaults->dateForKey(key);
        (void)defaults->arrayForKey(key);
        (void)defaults->dictionaryForKey(key);
    }
    return 0;
}
