// Feeds arbitrary bytes to the readers of what Codex sends: our JSON reader (with the JSON
// library as its oracle), the line framing of the app-server client, the strict envelope codec
// and the WebSocket frame reader, fed whole and in two pieces. Any crash, sanitizer report or
// disagreement is a finding.
#include "TorvelCore/CodexRPC/AnyCodableLikeReader.h"
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/CodexRPC/CodexControlJSONCodec.h"
#include "TorvelCore/CodexRPC/CodexWebSocketDecoder.h"
#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

using namespace torvel;

namespace {

using Fed = CodexWebSocketDecoder::Fed;

// Both the events and the error of feeding `bytes` split at `cut`, as one list of what happened.
std::vector<CodexWebSocketEvent> framesOf(const Bytes& bytes, std::size_t cut, std::optional<CodexControlProtocolError>& error) {
    CodexWebSocketDecoder decoder(4096);
    std::vector<CodexWebSocketEvent> events;
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, cut}, {cut, bytes.size()}}) {
        Fed fed = decoder.feed(bytes.data() + from, to - from);
        if (auto* failure = std::get_if<CodexControlProtocolError>(&fed)) {
            error = *failure;
            return events;
        }
        auto& got = std::get<std::vector<CodexWebSocketEvent>>(fed);
        events.insert(events.end(), got.begin(), got.end());
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto read = AnyCodableLikeReader::read(text, AnyCodableLikeReader::Numbers::asWritten);
    std::optional<AnyCodableLike> oracle;
    // The oracle has no depth limit, so only texts too short to reach ours are compared; and it
    // ends a text at its first zero byte, where we refuse the text.
    if (size < 512 && text.find('\0') == std::string_view::npos) {
        try {
            oracle = AnyCodableLike::from(JSON::parse(text));
        } catch (const JSON::exception&) {
        }
        const auto* value = std::get_if<AnyCodableLike>(&read);
        if ((value != nullptr) != oracle.has_value()) __builtin_trap();
        if (value && !(*value == *oracle)) __builtin_trap();
    }

    (void)CodexControlJSONCodec::decode(Bytes(data, data + size));
    CodexAppServerClient::LineBuffer whole(text);
    const auto messages = CodexAppServerClient::drainMessages(whole);

    // Where the bytes are cut must not change what is read.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    CodexAppServerClient::LineBuffer pieces(text.substr(0, cut));
    auto split = CodexAppServerClient::drainMessages(pieces);
    pieces.bytes.insert(pieces.bytes.end(), data + cut, data + size);
    for (auto& message : CodexAppServerClient::drainMessages(pieces)) split.push_back(std::move(message));
    if (split != messages || pieces.bytes != whole.bytes) __builtin_trap();

    // Within the bytes one call may take, the frames do not depend on the cut either.
    if (size > 16384) return 0;
    std::optional<CodexControlProtocolError> wholeError, splitError;
    const Bytes bytes(data, data + size);
    const auto frames = framesOf(bytes, size, wholeError);
    const auto framesSplit = framesOf(bytes, cut, splitError);
    if (wholeError != splitError || (!wholeError && frames != framesSplit)) __builtin_trap();
    return 0;
}
