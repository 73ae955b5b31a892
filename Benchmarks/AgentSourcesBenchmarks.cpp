/*
 * Times how SessionSnapshot resolves an agent's source spelling and its display label, with and
 * without a custom CLI document. Each benchmark holds an object that swaps in a document provider
 * through static calls, then runs the lookup in its timing loop. The provider is shared state, so
 * that object has to outlive the loop.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

using namespace torvel;

namespace {

constexpr std::array<std::string_view, 5> spellings = {
    " Claude\n",      // built-in after trimming and lower-casing
    "cursor-agent",   // alias
    "Tool07",         // custom
    "antigravity-2",  // prefix rule
    "unknown-agent",  // rejected
};

// Numbers are padded to two digits: i = 7 gives the name "Tool 07" and the source "tool07", the
// entry both benchmarks look up. A document needs at least eight entries to contain it.
std::string customDocument(int entries) {
    std::string document = "[";
    for (int i = 0; i < entries; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        if (i) document += ",";
        document += R"({"name": "Tool )" + number + R"(", "source": "tool)" + number +
                    R"(", "configPath": "~/.tool)" + number + R"(/settings.json", "format": "json", "configKey": "hooks"})";
    }
    return document + "]";
}

// Installs the document for one benchmark and puts the previous provider back afterwards.
class InstalledDocument {
public:
    explicit InstalledDocument(int entries) : previous(SessionSnapshot::customCLIConfigsProvider()) {
        if (entries == 0) {
            // Zero entries means the provider returns no document at all, not the empty array
            // "[]".
            SessionSnapshot::setCustomCLIConfigsProvider([] { return std::optional<Bytes>(); });
            return;
        }
        // The JSON is built once here, but each provider call copies the captured bytes, so a
        // lookup that calls it pays for that copy.
        SessionSnapshot::setCustomCLIConfigsProvider(
            [bytes = bytesOf(customDocument(entries))] { return std::optional<Bytes>(bytes); });
    }
    ~InstalledDocument() { SessionSnapshot::setCustomCLIConfigsProvider(previous); }

private:
    SessionSnapshot::CustomCLIConfigsProvider previous;
};

// range(0): index into `spellings`; range(1): entries in the custom document.
void normalizeSpelling(benchmark::State& state) {
    const InstalledDocument document(static_cast<int>(state.range(1)));
    const std::string_view spelling = spellings[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(SessionSnapshot::normalizedSupportedSource(spelling));
    state.SetLabel(std::string(spelling));
}
BENCHMARK(normalizeSpelling)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 20}});

void labelCustomSource(benchmark::State& state) {
    const InstalledDocument document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SessionSnapshot::sourceDisplayLabel("tool07"));
}
BENCHMARK(labelCustomSource)->Arg(0)->Arg(20);

} // namespace
