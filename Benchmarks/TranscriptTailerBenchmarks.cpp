/*
 * Measures how the transcript tailer copes with bulk: probing the type of one long record,
 * scanning a block of mixed records, and folding a very long line that arrives in pieces. The
 * inputs are synthetic lines built before timing starts, apart from the last piece of the long
 * line. The folding benchmark also checks a bound on the bytes scanned and reports an error when
 * it is exceeded.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace torvel;

namespace {

// A tool result as Claude Code writes it: a long output in a record the pre-filter skips.
std::string toolOutputLine(std::size_t length) {
    // The filler's quotes come out as backslash-quote, so they stay inside the JSON string. Filler
    // is added whole, so the line ends somewhat longer than the length asked for.
    std::string line = R"({"parentUuid":"a","isSidechain":false,"toolUseResult":{"stdout":")";
    while (line.size() < length) line += "src/Pipeline/Stage.cpp:42: warning: unused variable \\\"value\\\" ";
    line += R"("},"kind":"tool_result"})";
    return line;
}

// Repeats a group of five whole lines until the block reaches the size, so it may overshoot by
// part of a group and always ends in a newline. The two 4 KiB outputs make up most of each group.
std::string mixedClaudeTranscript(std::size_t size) {
    const std::string user = R"({"type":"user","message":{"role":"user","content":"Please run the tests again"},"uuid":"u1","timestamp":"2025-01-01T09:05:00.123Z"})";
    // The record's own type comes after the nested ones here, so the first "type" in the text is
    // "message", not "assistant".
    const std::string assistant =
        R"({"message":{"type":"message","content":[{"type":"text","text":"All 214 tests pass."},{"type":"tool_use","id":"t1","name":"Bash"}],"model":"m"},"type":"assistant","uuid":"a1"})";
    const std::string toolResult =
        R"({"type":"user","message":{"content":[{"type":"tool_result","tool_use_id":"t1","content":"ok"}]},"uuid":"u2"})";
    const std::string output = toolOutputLine(4096);
    std::string block;
    while (block.size() < size) block += user + "\n" + output + "\n" + assistant + "\n" + toolResult + "\n" + output + "\n";
    return block;
}

void probeSkippedToolOutput(benchmark::State& state) {
    const std::string line = toolOutputLine(64 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(JSONLTailer::quickTypeProbe(line, false));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(probeSkippedToolOutput);

// Target: under 150 ms for 16 MiB.
void scanMixedClaudeLines(benchmark::State& state) {
    const std::string block = mixedClaudeTranscript(16 * 1024 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(JSONLTailer::scanLines(block, std::nullopt, {}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(scanMixedClaudeLines)->Unit(benchmark::kMillisecond);

// A 64 MiB line arriving in 16 KiB pieces must cost at most twice its size in scanned bytes.
void foldLongLineInPieces(benchmark::State& state) {
    constexpr std::size_t lineSize = 64 * 1024 * 1024;
    constexpr std::size_t pieceSize = 16 * 1024;
    const std::string piece(pieceSize, 'x');
    std::size_t scanned = 0;
    for (auto _ : state) {
        // The fragment and turn carry state from one piece to the next, so they start empty for
        // each long line.
        Bytes fragment;
        std::optional<std::string> turn;
        scanned = 0;
        // Stops one piece short: 64 MiB is 4,096 pieces, of which 4,095 are folded here without a
        // newline. The last piece, below, gives up one byte to the newline that completes the
        // line, so the total is exactly lineSize.
        for (std::size_t at = 0; at + pieceSize < lineSize; at += pieceSize) {
            scanned += JSONLTailer::foldAppended(piece, fragment, turn).bytesScanned;
        }
        scanned += JSONLTailer::foldAppended(std::string(pieceSize - 1, 'x') + "\n", fragment, turn).bytesScanned;
    }
    // The count restarts with each iteration, so this is the ratio for the last line folded, not a
    // sum over all three.
    state.counters["scannedPerLineByte"] = static_cast<double>(scanned) / lineSize;
    if (scanned > 2 * lineSize) state.SkipWithError("a long line was scanned more than twice");
}
BENCHMARK(foldLongLineInPieces)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
