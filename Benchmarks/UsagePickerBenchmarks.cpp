#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/UsagePicker/StatusLineDisplayFile.h"
#include "TorvelCore/UsagePicker/UsageSelectionStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// The store names every folded meter by its opaque id: 1,000 accounts, target under 1 ms.
void opaqueIDsOfAThousandAccounts(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int index = 0; index < 1000; ++index) keys.push_back("account-key-" + std::to_string(index) + "@example.com");
    for (auto _ : state) {
        for (const std::string& key : keys) benchmark::DoNotOptimize(UsageSelectionStore::opaqueID(MeterProvider::claude, key));
    }
}
BENCHMARK(opaqueIDsOfAThousandAccounts);

// Runs after every usage fold; with nothing changed it only reads and compares: target under 50 µs.
void displayFileSyncWithAnUnchangedFile(benchmark::State& state) {
    char pattern[] = "/tmp/torvel-display-bench-XXXXXX";
    const std::string home = ::mkdtemp(pattern);
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(home + "/defaults.json");
    defaults->set(true, UsageBridgeConsent::enabledKey);
    const StatusLineDisplayFile::Texts texts{"5h", "7d", "%1$@ left"};
    StatusLineDisplayFile::sync(*defaults, texts, home);
    for (auto _ : state) StatusLineDisplayFile::sync(*defaults, texts, home);
    std::filesystem::remove_all(home);
}
BENCHMARK(displayFileSyncWithAnUnchangedFile);

} // namespace
