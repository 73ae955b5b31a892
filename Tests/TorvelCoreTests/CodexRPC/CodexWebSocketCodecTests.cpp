/*
 * Checks the client side of the WebSocket protocol byte by byte: the frames and the upgrade
 * request it sends, the upgrade answer it accepts, and the decoder that turns a server's bytes
 * into events. The expected bytes are built by small helpers here and not by the codec, so a
 * mistake in the codec cannot hide in both. A decoder keeps partial frames and an open message
 * between calls to feed, so several checks depend on the calls made before them on the same
 * decoder.
 */
#include "TorvelCore/CodexRPC/CodexWebSocketCodec.h"
#include "TorvelCore/CodexRPC/CodexWebSocketDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;
namespace Codec = CodexWebSocketCodec;

namespace {

using Error = CodexControlProtocolError;
using Events = std::vector<CodexWebSocketEvent>;
// Fixed, so that masked frames can be compared byte for byte.
const Bytes mask = {0x37, 0xfa, 0x21, 0x3d};

// A server frame: `first` is the opcode byte (final bit included), the length written in the
// shortest form unless `lengthCode` forces one.
Bytes serverFrame(std::uint8_t first, const Bytes& payload, int lengthCode = -1) {
    Bytes frame{first};
    const std::size_t length = payload.size();
    // Lengths up to 125 stand in the byte itself; 126 announces a 16-bit length and 127 a 64-bit
    // one. Forcing 126 for 100 bytes writes 126, 0, 100, a longer form than needed, which the
    // decoder must refuse. The top bit stays clear because a server's frames are not masked.
    const int code = lengthCode >= 0 ? lengthCode : length <= 125 ? static_cast<int>(length) : length <= 0xFFFF ? 126 : 127;
    frame.push_back(static_cast<std::uint8_t>(code));
    if (code == 126) {
        // High byte first, as on the wire: 1,000 is written as 0x03, 0xE8.
        frame.push_back(static_cast<std::uint8_t>(length >> 8));
        frame.push_back(static_cast<std::uint8_t>(length));
    } else if (code == 127) {
        // Widened to 64 bits before shifting, since a shift by 56 would be undefined where size_t
        // has 32 bits.
        for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>(std::uint64_t{length} >> shift));
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The decoder returns either a list of events or an error; this wraps a list in that type, so that
// EXPECT_EQ can compare the two.
CodexWebSocketDecoder::Fed fed(Events events) { return events; }

// Ends each line with CRLF and adds the empty line that closes the head.
std::string answer(const std::string& statusLine, const std::vector<std::string>& headers) {
    std::string head = statusLine + "\r\n";
    for (const auto& header : headers) head += header + "\r\n";
    return head + "\r\n";
}

} // namespace

TEST(CodexWebSocketCodec, framesWithTheShortestLengthFormAndTheMask) {
    struct Case {
        std::size_t length;
        std::size_t header;
        std::uint8_t secondByte;
    };
    // The lengths lie on both sides of each change of form. The header is 2 bytes, then 0, 2 or 8
    // of length, then 4 of mask, which makes 6, 8 or 14. The second byte is the mask bit 0x80 with
    // the length code: 125 gives 0xFD, 126 gives 0xFE and 127 gives 0xFF.
    for (const Case& c : std::vector<Case>{{0, 6, 0x80}, {125, 6, 0xFD}, {126, 8, 0xFE}, {65535, 8, 0xFE}, {65536, 14, 0xFF}}) {
        Bytes payload(c.length);
        // The bytes vary with their place, so a shifted or repeated payload would not match.
        for (std::size_t index = 0; index < c.length; ++index) payload[index] = static_cast<std::uint8_t>(index * 7);
        const auto frame = Codec::clientFrame(payload, Codec::textOpcode, mask);
        ASSERT_TRUE(frame) << c.length;
        ASSERT_EQ(frame->size(), c.header + c.length);
        EXPECT_EQ((*frame)[0], 0x81);
        EXPECT_EQ((*frame)[1], c.secondByte);
        // The mask is the last four bytes of the header, wherever the length form ends.
        EXPECT_EQ(Bytes(frame->begin() + static_cast<std::ptrdiff_t>(c.header) - 4, frame->begin() + static_cast<std::ptrdiff_t>(c.header)), mask);
        for (std::size_t index = 0; index < c.length; ++index) {
            ASSERT_EQ((*frame)[c.header + index], payload[index] ^ mask[index % 4]) << c.length;
        }
    }
    const auto wide = Codec::clientFrame(Bytes(65536), Codec::textOpcode, mask);
    // 65,536 is 0x10000, so in eight bytes, high byte first, the 1 stands in the sixth.
    EXPECT_EQ(Bytes(wide->begin() + 2, wide->begin() + 10), (Bytes{0, 0, 0, 0, 0, 1, 0, 0}));

    // The limit of 8 MiB is inclusive: one byte more gives no frame.
    EXPECT_TRUE(Codec::clientFrame(Bytes(8 * 1024 * 1024), Codec::textOpcode, mask));
    EXPECT_FALSE(Codec::clientFrame(Bytes(8 * 1024 * 1024 + 1), Codec::textOpcode, mask));
    EXPECT_TRUE(Codec::clientFrame(Bytes(125), Codec::pingOpcode, mask));
    // Control frames may carry at most 125 bytes, so 126 is refused for all three opcodes.
    for (const std::uint8_t control : {Codec::pingOpcode, Codec::pongOpcode, Codec::closeOpcode}) {
        EXPECT_FALSE(Codec::clientFrame(Bytes(126), control, mask));
    }
    // A mask must have exactly four bytes; a shorter or longer one gives no frame.
    EXPECT_FALSE(Codec::clientFrame({}, Codec::textOpcode, Bytes(3)));
    EXPECT_FALSE(Codec::clientFrame({}, Codec::textOpcode, Bytes(5)));
    // Opcodes 0 and 2, continuation and binary, are refused, so a client message goes out as one
    // whole text frame.
    EXPECT_FALSE(Codec::clientFrame({}, 0, mask));
    EXPECT_FALSE(Codec::clientFrame({}, 2, mask));
}

TEST(CodexWebSocketCodec, checksTheUpgradeAnswer) {
    // The example of the protocol's own definition.
    const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
    EXPECT_EQ(Codec::acceptValue(key), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    const std::string accept = "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";
    const std::string good = answer("HTTP/1.1 101 Switching Protocols", {"Upgrade: WebSocket", "Connection: keep-alive, Upgrade", accept});
    EXPECT_TRUE(Codec::validateUpgrade(good, key));
    // Extra spaces, a missing reason phrase, header names in any case, no space after the colon
    // and unrelated headers are all accepted.
    EXPECT_TRUE(Codec::validateUpgrade(answer("HTTP/1.1   101", {"upgrade:websocket", "connection: upgrade", accept,
                                                                   "Sec-WebSocket-Protocol: chat", "x-max: 1"}),
                                       key));

    // Each answer breaks one rule. The accept value is compared with its case, unlike the header
    // names; an extensions header is refused even when empty, as is a second Upgrade; and the last
    // one lacks the empty line that ends the head.
    const std::vector<std::string> refused = {
        answer("HTTP/1.0 101 Switching Protocols", {"Upgrade: websocket", "Connection: Upgrade", accept}),
        answer("HTTP/1.1 200 OK", {"Upgrade: websocket", "Connection: Upgrade", accept}),
        answer("HTTP/1.1", {"Upgrade: websocket", "Connection: Upgrade", accept}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", "Connection: Upgrade", "Sec-WebSocket-Accept: AAAA"}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", "Connection: Upgrade", "Sec-WebSocket-Accept: S3PPLMBITXAQ9KYGZZHZRBK+XOO="}),
        answer("HTTP/1.1 101", {"Connection: Upgrade", accept}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", accept}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", "Connection: keep-alive", accept}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", "Connection: Upgrade", accept, "Sec-WebSocket-Extensions:"}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", "Connection: Upgrade", accept, "upgrade: websocket"}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", "Connection: Upgrade", accept, "no colon here"}),
        answer("HTTP/1.1 101", {"Upgrade: websocket", "Connection: Upgrade", accept, "X-Name: caf\xc3\xa9"}),
        good.substr(0, good.size() - 2),
    };
    for (const auto& head : refused) EXPECT_FALSE(Codec::validateUpgrade(head, key)) << head;

    EXPECT_EQ(Codec::upgradeRequest("/", "k"),
              "GET / HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: k\r\nSec-WebSocket-Version: 13\r\n\r\n");
    // Sixteen bytes in Base64 make 24 characters, and the next check expects a new key on each
    // call.
    EXPECT_EQ(Codec::handshakeKey().size(), 24u);
    EXPECT_NE(Codec::handshakeKey(), Codec::handshakeKey());
    EXPECT_EQ(Codec::frameMask().size(), 4u);
}

TEST(CodexWebSocketDecoder, yieldsEachFrameOnlyOnceItIsWhole) {
    const Bytes text = bytesOf("{\"id\":1}");
    for (const std::size_t length : {std::size_t{0}, std::size_t{125}, std::size_t{126}, std::size_t{65535}, std::size_t{65536}}) {
        const Bytes payload(length, 'a');
        CodexWebSocketDecoder decoder(8 * 1024 * 1024);
        const Bytes frame = serverFrame(0x81, payload);
        Events seen;
        // One byte per call: nothing until the last one.
        for (std::size_t index = 0; index < frame.size(); ++index) {
            // std::get throws if the decoder returned an error, so a wrong refusal halfway through
            // also fails the test.
            auto events = std::get<Events>(decoder.feed(&frame[index], 1));
            if (index + 1 < frame.size()) {
                ASSERT_TRUE(events.empty()) << length;
            }
            seen.insert(seen.end(), events.begin(), events.end());
        }
        EXPECT_EQ(seen, Events{CodexWebSocketEvent::text(payload)}) << length;
        // A whole frame leaves nothing behind that could be taken for the start of the next one.
        EXPECT_TRUE(decoder.buffer.empty());
    }

    // Two frames in one call come in wire order; a message in three frames comes whole, after a
    // ping that arrived between its parts.
    CodexWebSocketDecoder decoder(1000);
    EXPECT_EQ(decoder.feed(join({serverFrame(0x81, text), serverFrame(0x8A, bytesOf("p"))})),
              fed({CodexWebSocketEvent::text(text), CodexWebSocketEvent::pong(bytesOf("p"))}));
    // 0x01 opens a text without the final bit and 0x00 continues it, still unfinished, so the ping
    // between them is all that comes out. The parts "ab" and "cd" wait in the decoder for the next
    // call.
    EXPECT_EQ(decoder.feed(join({serverFrame(0x01, bytesOf("ab")), serverFrame(0x89, bytesOf("hi")), serverFrame(0x00, bytesOf("cd"))})),
              fed({CodexWebSocketEvent::ping(bytesOf("hi"))}));
    // 0x80 is a continuation with the final bit. It completes the message and closes it, which is
    // why the next call may begin a new text.
    EXPECT_EQ(decoder.feed(serverFrame(0x80, bytesOf("ef"))), fed({CodexWebSocketEvent::text(bytesOf("abcdef"))}));
    EXPECT_EQ(decoder.feed(join({serverFrame(0x81, {}), serverFrame(0x88, {})})),
              fed({CodexWebSocketEvent::text({}), CodexWebSocketEvent::close()}));
}

TEST(CodexWebSocketDecoder, refusesFramesThatBreakTheRules) {
    struct Case {
        const char* name;
        Bytes bytes;
        CodexControlProtocolError error;
    };
    const Bytes closeReason = {0x03, 0xE8, 'b', 'y', 'e'};
    // The close codes are two bytes, high byte first: 0x03E7 is 999 and 0x1388 is 5,000. The long
    // ping and the 1,001-byte frame (0x03E9) are refused from their headers, with no payload sent.
    // Two parts of 600 each fit the limit of 1,000, but their sum of 1,200 does not. The last case
    // is zeros, which would be a stray continuation if parsed; oversized shows that the call's
    // size is checked first.
    const std::vector<Case> cases = {
        {"continuation without a message", serverFrame(0x80, bytesOf("a")), Error::invalidFrame},
        {"text while one is open", join({serverFrame(0x01, bytesOf("a")), serverFrame(0x81, bytesOf("b"))}), Error::invalidFrame},
        {"masked", Bytes{0x81, 0x81, 1, 2, 3, 4, 'a'}, Error::invalidFrame},
        {"reserved bit", serverFrame(0xC1, bytesOf("a")), Error::invalidFrame},
        {"binary", serverFrame(0x82, bytesOf("a")), Error::invalidFrame},
        {"opcode 3", serverFrame(0x83, bytesOf("a")), Error::invalidFrame},
        {"unfinished ping", serverFrame(0x09, bytesOf("a")), Error::invalidFrame},
        {"long ping", Bytes{0x89, 126, 0, 126}, Error::invalidFrame},
        {"16-bit length of 100", serverFrame(0x81, Bytes(100), 126), Error::invalidFrame},
        {"64-bit length of 1,000", serverFrame(0x81, Bytes(1000), 127), Error::invalidFrame},
        {"64-bit length with the top bit", Bytes{0x81, 127, 0x80, 0, 0, 0, 0, 1, 0, 0}, Error::invalidFrame},
        {"text that is not UTF-8", serverFrame(0x81, Bytes{0xC3, 0x28}), Error::invalidFrame},
        {"close of 1 byte", serverFrame(0x88, Bytes{0x03}), Error::invalidFrame},
        {"close code 999", serverFrame(0x88, Bytes{0x03, 0xE7}), Error::invalidFrame},
        {"close code 1005", serverFrame(0x88, Bytes{0x03, 0xED}), Error::invalidFrame},
        {"close code 1015", serverFrame(0x88, Bytes{0x03, 0xF7}), Error::invalidFrame},
        {"close code 5000", serverFrame(0x88, Bytes{0x13, 0x88}), Error::invalidFrame},
        {"close reason not UTF-8", serverFrame(0x88, Bytes{0x03, 0xE8, 0xFF}), Error::invalidFrame},
        {"a frame over the limit, before its payload", Bytes{0x81, 126, 0x03, 0xE9}, Error::oversized},
        {"a message over the limit", join({serverFrame(0x01, Bytes(600, 'a')), serverFrame(0x80, Bytes(600, 'a'))}), Error::oversized},
        {"more in one call than allowed", Bytes(16385, 0), Error::oversized},
    };
    for (const Case& c : cases) {
        CodexWebSocketDecoder decoder(1000);
        EXPECT_EQ(decoder.feed(c.bytes), CodexWebSocketDecoder::Fed(c.error)) << c.name;
    }
    CodexWebSocketDecoder decoder(1000);
    // Code 1000 with a reason is valid, but the event carries neither of them.
    EXPECT_EQ(decoder.feed(serverFrame(0x88, closeReason)), fed({CodexWebSocketEvent::close()}));

    // A failing call keeps what it consumed consumed; the frame that failed stays.
    CodexWebSocketDecoder failing(1000);
    // The text "ok" is consumed although the call returns only the error, so its event does not
    // reach the caller.
    EXPECT_EQ(failing.feed(join({serverFrame(0x81, bytesOf("ok")), serverFrame(0x82, bytesOf("x"))})),
              CodexWebSocketDecoder::Fed(Error::invalidFrame));
    EXPECT_EQ(failing.buffer, serverFrame(0x82, bytesOf("x")));
}
