// The Codex clients' readers at the rates an app-server's output asks of them: lines framed from
// a child's standard output at 200 MB/s or more (one line as large as Codex announces at no worse
// than twice the cost per byte), and WebSocket text frames decoded at 300 MB/s or more.

#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/CodexRPC/CodexWebSocketDecoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

using namespace torvel;

namespace {

constexpr std::size_t chunkSize = 16 * 1024;

// A streamed agent message delta, as an app-server writes many of: `size` bytes with its line feed.
std::string deltaLine(std::size_t size, int index) {
    const std::string head = R"({"jsonrpc":"2.0","method":"item/agentMessage/delta","params":{"threadId":)"
                             R"("019a3c5e-7b21-7c40-9d2e-5f8a1b6c3d47","turnId":"turn-)" +
                             std::to_string(index) + R"(","itemId":"msg_0042","delta":")";
    const std::string tail = "\"}}\n";
    std::string text;
    static const std::string words = "the build passes and the tests now cover the restart path as well ";
    while (text.size() + head.size() + tail.size() < size) text += words;
    text.resize(size - head.size() - tail.size());
    return head + text + tail;
}

// Feeds `stream` in chunks as the client's input queue would and drains after each chunk.
std::size_t drainInChunks(const std::string& stream) {
    CodexAppServerClient::LineBuffer buffer;
    std::size_t messages = 0;
    for (std::size_t at = 0; at < stream.size(); at += chunkSize) {
        const std::size_t count = std::min(chunkSize, stream.size() - at);
        buffer.bytes.insert(buffer.bytes.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(at + count));
        messages += CodexAppServerClient::drainMessages(buffer).size();
    }
    return messages;
}

void drainKilobyteLines(benchmark::State& state) {
    std::string stream;
    for (int index = 0; stream.size() < 4 * 1024 * 1024; ++index) stream += deltaLine(1024, index);
    const std::size_t expected = stream.size() / 1024;
    if (drainInChunks(stream) != expected) {
        state.SkipWithError("the sample lines do not parse");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(drainInChunks(stream));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(drainKilobyteLines)->Unit(benchmark::kMillisecond);

void drainOneLargestLine(benchmark::State& state) {
    const std::string stream = deltaLine(CodexAppServerClient::maximumLineBytes, 0);
    if (drainInChunks(stream) != 1) {
        state.SkipWithError("the sample line does not parse");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(drainInChunks(stream));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(drainOneLargestLine)->Unit(benchmark::kMillisecond);

void decodeTextFrames(benchmark::State& state) {
    // Unmasked server frames of 4 KiB payloads (16-bit lengths), back to back.
    Bytes stream;
    const std::string payload = deltaLine(4096, 0);
    while (stream.size() < 4 * 1024 * 1024) {
        stream.push_back(0x81);
        stream.push_back(126);
        stream.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
        stream.push_back(static_cast<std::uint8_t>(payload.size()));
        stream.insert(stream.end(), payload.begin(), payload.end());
    }
    const auto decode = [&stream] {
        CodexWebSocketDecoder decoder(8 * 1024 * 1024);
        std::size_t events = 0;
        for (std::size_t at = 0; at < stream.size(); at += chunkSize) {
            auto fed = decoder.feed(stream.data() + at, std::min(chunkSize, stream.size() - at));
            if (const auto* list = std::get_if<std::vector<CodexWebSocketEvent>>(&fed)) events += list->size();
        }
        return events;
    };
    if (decode() != stream.size() / (payload.size() + 4)) {
        state.SkipWithError("the sample frames do not decode");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(decode());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(decodeTextFrames)->Unit(benchmark::kMillisecond);

} // namespace
