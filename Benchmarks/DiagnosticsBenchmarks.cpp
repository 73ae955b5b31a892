/*
 * Times redaction and zipping over made-up journal text. Both benchmarks take their input from
 * journal(), which gives the same text for the same size, and build it before the timed loop
 * starts. The redaction run stays in memory; the zip run stages real files in a temporary folder
 * and archives that tree again on each iteration.
 */
#include "Torvel/Diagnostics/ZipArchiveWriter.h"
#include "TorvelCore/Support/DiagnosticsRedactor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace torvel;

namespace {

constexpr std::string_view home = "/home/someone";
constexpr std::size_t mebibyte = 1024 * 1024;

// Two hours of a busy app's journal: mostly plain lines, a tenth naming a folder under the home
// folder, one in a hundred holding a token.
std::string journal(std::size_t bytes) {
    std::string text;
    // The loop stops at the first line that reaches the target, so the text runs over by less than
    // one line; the spare 256 bytes hold that line without a reallocation.
    text.reserve(bytes + 256);
    for (int line = 0; text.size() < bytes; ++line) {
        text += "2025-01-31T09:05:" + std::to_string(10 + line % 50) + "+0000 box es.mirelund.skerrow[4242]: ";
        if (line % 10 == 0) {
            text += "[HookServer] event PreToolUse session " + std::to_string(line) + " cwd " + std::string(home) +
                    "/code/project-" + std::to_string(line % 7) + "\n";
        } else if (line % 100 == 1) {
            text += "[Remote] ran tool --token ghp_abcdefghij" + std::to_string(line) + " on host\n";
        } else {
            text += "[Store] refreshed " + std::to_string(line % 40) + " cards in 0.4 ms, the island stays closed\n";
        }
    }
    return text;
}

// Target: under 1 s for 8 MiB.
void redactingAnEightMebibyteJournal(benchmark::State& state) {
    const std::string text = journal(8 * mebibyte);
    for (auto _ : state) {
        std::string redacted = DiagnosticsRedactor::redactHome(DiagnosticsRedactor::redactSecretSpans(text), home);
        benchmark::DoNotOptimize(redacted.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Target: under 1 s for 20 MiB of staged text.
void zippingTwentyMebibytesOfStagedText(benchmark::State& state) {
    char pattern[] = "/tmp/torvel-zip-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern) ? pattern : "";
    const std::string root = folder + "/Skerrow-Diagnostics-20250131-090500";
    std::filesystem::create_directories(root + "/logs");
    std::filesystem::create_directories(root + "/configs");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // archive loop reads it. With 16 MiB here and eight configs of half a MiB below, the tree
    // comes to the 20 MiB reported as bytes processed.
    std::ofstream(root + "/logs/unified.log") << journal(16 * mebibyte);
    for (int config = 0; config < 8; ++config) {
        std::ofstream(root + "/configs/config-" + std::to_string(config) + ".json") << journal(mebibyte / 2);
    }
    for (auto _ : state) {
        // The archive lands beside root, not inside it, so a later iteration does not take the
        // previous out.zip as input.
        const std::optional<std::string> failure = ZipArchiveWriter::archiveFolder(root, folder + "/out.zip");
        if (failure) state.SkipWithError(failure->c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 20 * mebibyte));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

BENCHMARK(redactingAnEightMebibyteJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(zippingTwentyMebibytesOfStagedText)->Unit(benchmark::kMillisecond);
