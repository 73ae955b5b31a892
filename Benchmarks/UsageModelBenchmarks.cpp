// The usage model on the paths the panel takes often. Targets: one meter's display with both
// windows live and the formatter cache warm under 15 µs, making no formatter; one identity-file
// read of an unchanged file, a single stat and no read, under 5 µs.
#include "TorvelCore/AccountUsage/Accounts/AccountIdentityFileCache.h"
#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/AccountUsage/Display/UsageResetFormatter.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using namespace torvel;

// A configuration folder with a signed-in identity file, removed when the benchmark ends.
class IdentityFolder {
public:
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and is
    // copied only afterwards. If it fails, the constructor throws before anything exists to
    // remove.
    IdentityFolder() {
        char pattern[] = "/tmp/torvel-bench-identity-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        folder = pattern;
        path = folder + "/.claude.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anyone reads it.
        std::ofstream(path) << R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"acc-1"},)"
                            << R"("projects":{"/home/dev/app":{"allowedTools":[]}}})";
    }
    // The file goes first because rmdir removes only an empty folder.
    ~IdentityFolder() {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }

    std::string folder;
    std::string path;
};

// A meter with every part of the display filled in. All its times are offsets from the given now,
// and both windows are dated ahead of it, by 2 and 50 hours.
AccountMeter liveMeter(TimePoint now) {
    using namespace std::chrono_literals;
    AccountMeter meter;
    meter.accountKey = "uuid-ann";
    meter.email = "ann@corp.com";
    meter.tierLabel = "Max";
    meter.fetchedAt = now - 120s;
    meter.windows = RateWindows{RateWindow{42, now + 2h, 300}, RateWindow{87, now + 50h, 10080}};
    meter.fiveHourTokens = {1200, 3400, 0, 1'000'000, 4};
    meter.todayTokens = {5200, 9400, 10, 3'000'000, 12};
    meter.hourlySparkline = {0, 10, 400, 90, 0, 0, 1200, 3400, 0, 0, 5, 30};
    meter.environmentDirs = {"/home/ann/.claude"};
    return meter;
}

void meterDisplayWithBothWindowsLive(benchmark::State& state) {
    const EnglishPanelStrings strings;
    const UsageTimeContext context{"en_US_POSIX", "Europe/Berlin", true};
    // A fixed instant, so each run formats the same dates.
    const TimePoint now = TimePoint{} + std::chrono::seconds(1'782'993'600);
    const AccountMeter meter = liveMeter(now);
    // Warms the formatter cache with the very arguments the loop uses. The count of formatters
    // made is read only after this, so those made here are not held against the loop.
    benchmark::DoNotOptimize(
        AccountMeterDisplay::make(meter, now, strings, UsageDisplayValue::used, true, false, context));
    const std::uint64_t made = UsageResetFormatter::cacheStatistics().made;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            AccountMeterDisplay::make(meter, now, strings, UsageDisplayValue::used, true, false, context));
    }
    // One formatter made inside the loop is enough to move the count and fail the benchmark.
    if (UsageResetFormatter::cacheStatistics().made != made) state.SkipWithError("a warm display made a formatter");
}
BENCHMARK(meterDisplayWithBothWindowsLive);

void identityReadOfAnUnchangedFile(benchmark::State& state) {
    const IdentityFolder identity;
    AccountIdentityFileCache cache;
    std::int64_t reads = 0;
    // Wraps the real reader to count how often the cache asks for the file's contents.
    const auto contents = [&](const std::string& at) {
        ++reads;
        return AccountIdentityFileCache::contents(at);
    };
    // The first read finds an empty cache and has to load the file, which brings the count to 1.
    cache.read(identity.path, AccountIdentityFileCache::stamp, contents);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.read(identity.path, AccountIdentityFileCache::stamp, contents));
    }
    // Still 1 means the loop was served from the cache. A higher count means a reread, and 0 would
    // mean that even the first read never reached the file.
    if (reads != 1) state.SkipWithError("an unchanged file was read again");
}
BENCHMARK(identityReadOfAnUnchangedFile);

} // namespace
