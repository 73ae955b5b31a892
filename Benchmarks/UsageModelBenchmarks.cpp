// The usage model on the paths the panel takes often. Targets: one identity-file read of an
// unchanged file, a single stat and no read, under 5 µs.
#include "TorvelCore/AccountUsage/Accounts/AccountIdentityFileCache.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using namespace torvel;

// A configuration folder with a signed-in identity file, removed when the benchmark ends.
class IdentityFolder {
public:
    IdentityFolder() {
        char pattern[] = "/tmp/torvel-bench-identity-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        folder = pattern;
        path = folder + "/.claude.json";
        std::ofstream(path) << R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"acc-1"},)"
                            << R"("projects":{"/home/dev/app":{"allowedTools":[]}}})";
    }
    ~IdentityFolder() {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }

    std::string folder;
    std::string path;
};

void identityReadOfAnUnchangedFile(benchmark::State& state) {
    const IdentityFolder identity;
    AccountIdentityFileCache cache;
    std::int64_t reads = 0;
    const auto contents = [&](const std::string& at) {
        ++reads;
        return AccountIdentityFileCache::contents(at);
    };
    cache.read(identity.path, AccountIdentityFileCache::stamp, contents);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.read(identity.path, AccountIdentityFileCache::stamp, contents));
    }
    if (reads != 1) state.SkipWithError("an unchanged file was read again");
}
BENCHMARK(identityReadOfAnUnchangedFile);

} // namespace
