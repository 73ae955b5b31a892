/*
 * Cuts the server's byte stream into WebSocket frames and turns the whole ones into events. Each
 * call appends its bytes to `buffer`, walks it frame by frame with the offset `at`, and leaves an
 * unfinished frame there for the next call. Text pieces gather in `fragments` across frames and
 * calls until the final one arrives. An error takes the place of the events already found in the
 * same call.
 */
#include "TorvelCore/CodexRPC/CodexWebSocketDecoder.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

using Codec = CodexControlProtocolError;

// The status codes a close frame may carry: those of the protocol's range that are not kept
// for the endpoints' own use.
bool isSendableCloseCode(unsigned code) {
    return code >= 1000 && code <= 4999 && code != 1004 && code != 1005 && code != 1006 && code != 1015;
}

} // namespace

CodexWebSocketDecoder::Fed CodexWebSocketDecoder::feed(const Bytes& bytes) { return feed(bytes.data(), bytes.size()); }

CodexWebSocketDecoder::Fed CodexWebSocketDecoder::feed(const std::uint8_t* bytes, std::size_t count) {
    const std::uint64_t frameLimit = limit > 0 ? static_cast<std::uint64_t>(limit) : 0;
    const std::uint64_t heldLimit = frameLimit + 14;
    // Refused before anything is stored. With a limit of 1000 the held size is 1014, but the floor
    // still allows a call of 16384 bytes, which may hold many small frames.
    if (count > std::max<std::uint64_t>(heldLimit, 16384)) return Codec::oversized;
    buffer.insert(buffer.end(), bytes, bytes + count);

    std::vector<CodexWebSocketEvent> events;
    std::size_t at = 0;
    // Whole frames leave the front of the buffer in one move, when the call ends either way.
    const auto consume = [this, &at] {
        if (at > 0) buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
        at = 0;
    };
    const auto fail = [&consume](Codec error) -> Fed {
        consume();
        return error;
    };

    while (buffer.size() - at >= 2) {
        const std::uint8_t* frame = buffer.data() + at;
        const std::size_t available = buffer.size() - at;
        const std::uint8_t first = frame[0];
        const std::uint8_t second = frame[1];
        if (first & 0x70) return fail(Codec::invalidFrame);
        const std::uint8_t opcode = first & 0x0F;
        const bool final = (first & 0x80) != 0;
        if (opcode != 0 && opcode != 1 && opcode != 8 && opcode != 9 && opcode != 10) return fail(Codec::invalidFrame);
        // A server must not mask its frames, so the mask bit is an error and no mask has to be
        // removed below.
        if (second & 0x80) return fail(Codec::invalidFrame);
        const std::uint8_t code = second & 0x7F;
        const bool control = opcode >= 8;
        if (control && (!final || code > 125)) return fail(Codec::invalidFrame);

        std::uint64_t length = code;
        std::size_t header = 2;
        if (code == 126) {
            if (available < 4) break;
            length = (std::uint64_t{frame[2]} << 8) | frame[3];
            // A length must take its shortest form: 126 followed by 0x00 0x7D means 125, which
            // fits the first field, and is refused.
            if (length <= 125) return fail(Codec::invalidFrame);
            header = 4;
        } else if (code == 127) {
            if (available < 10) break;
            length = 0;
            for (int index = 2; index < 10; ++index) length = (length << 8) | frame[index];
            if (length >> 63) return fail(Codec::invalidFrame);
            if (length < 65536) return fail(Codec::invalidFrame);
            header = 10;
        }
        // Judged from the header alone, so an oversized frame is refused without waiting for its
        // payload.
        if (length > frameLimit) return fail(Codec::oversized);
        // Control frames may come between the pieces of a message; a new text may not.
        if (opcode == 1 && fragments) return fail(Codec::invalidFrame);
        if (opcode == 0 && !fragments) return fail(Codec::invalidFrame);
        // `at` still stands at the start of this frame, so the next call reads its header again
        // with more bytes behind it.
        if (available < header + length) break;

        // Points into `buffer`, which must stay unchanged until `consume` runs.
        const std::uint8_t* payload = frame + header;
        const std::size_t size = static_cast<std::size_t>(length);
        at += header + size;
        if (opcode == 9) {
            events.push_back(CodexWebSocketEvent::ping(Bytes(payload, payload + size)));
        } else if (opcode == 10) {
            events.push_back(CodexWebSocketEvent::pong(Bytes(payload, payload + size)));
        } else if (opcode == 8) {
            // A close carries nothing, or a two-byte status with an optional reason; one byte is
            // neither.
            if (size == 1) return fail(Codec::invalidFrame);
            if (size >= 2) {
                const unsigned status = (unsigned{payload[0]} << 8) | payload[1];
                const std::string_view reason(reinterpret_cast<const char*>(payload + 2), size - 2);
                if (!isSendableCloseCode(status) || !Text::isValidUTF8(reason)) return fail(Codec::invalidFrame);
            }
            events.push_back(CodexWebSocketEvent::close());
        } else {
            if (opcode == 1) {
                fragments.emplace();
                // Most messages come in one frame: they are taken whole, without gathering.
                if (final) {
                    Bytes message(payload, payload + size);
                    fragments.reset();
                    if (!Text::isValidUTF8(asStringView(message))) return fail(Codec::invalidFrame);
                    events.push_back(CodexWebSocketEvent::text(std::move(message)));
                    continue;
                }
            }
            // Each piece passed the frame limit, but the sum counts too: with a limit of 10,
            // pieces of 6 and 5 bytes fail.
            if (fragments->size() + size > frameLimit) return fail(Codec::oversized);
            fragments->insert(fragments->end(), payload, payload + size);
            if (final) {
                Bytes message = std::move(*fragments);
                fragments.reset();
                // Checked on the joined message, since a character may be split between two
                // frames.
                if (!Text::isValidUTF8(asStringView(message))) return fail(Codec::invalidFrame);
                events.push_back(CodexWebSocketEvent::text(std::move(message)));
            }
        }
    }
    consume();
    if (buffer.size() > heldLimit) return Codec::oversized;
    return events;
}

} // namespace torvel
