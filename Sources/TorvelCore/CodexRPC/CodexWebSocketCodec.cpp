/*
 * Builds the client's half of a WebSocket connection and checks the server's answer to it. One
 * handshake key goes into `upgradeRequest` and, once `headEnd` has found where the answer's head
 * ends, into `validateUpgrade`, which works out the accept value itself and compares. After that,
 * `clientFrame` wraps each payload with a four-byte mask such as `frameMask` draws. Nothing is
 * kept between calls, so the caller must hold on to the key until the answer is checked.
 */
#include "TorvelCore/CodexRPC/CodexWebSocketCodec.h"

#include "TorvelCore/Support/Base64.h"
#include "TorvelCore/Support/Digest/SHA1.h"
#include "TorvelCore/Support/SecureRandom.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <map>
#include <vector>

namespace torvel::CodexWebSocketCodec {

namespace {

// The fixed text that the WebSocket standard appends to the key before hashing; with another value
// the accept check would fail.
constexpr std::string_view acceptGUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view blankLine = "\r\n\r\n";

std::string lowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Keeps empty parts, so "a,,b" cut at "," gives three. The parts are views into `text`, which must
// outlive them.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

} // namespace

std::string upgradeRequest(std::string_view requestPath, std::string_view key) {
    std::string request;
    request.append("GET ").append(requestPath).append(" HTTP/1.1\r\n");
    request.append("Host: localhost\r\n");
    request.append("Upgrade: websocket\r\n");
    request.append("Connection: Upgrade\r\n");
    request.append("Sec-WebSocket-Key: ").append(key).append("\r\n");
    request.append("Sec-WebSocket-Version: 13\r\n");
    request.append("\r\n");
    return request;
}

std::string acceptValue(std::string_view key) {
    std::string joined(key);
    joined.append(acceptGUID);
    const auto digest = SHA1::digest(joined);
    // The raw 20-byte digest is encoded, not its hex text, which gives 28 characters.
    return Base64::encoded(Bytes(digest.begin(), digest.end()));
}

bool validateUpgrade(std::string_view head, std::string_view key) {
    if (std::any_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) return false;
    if (head.size() < blankLine.size() || head.substr(head.size() - blankLine.size()) != blankLine) return false;
    // The closing blank line leaves two empty parts at the end, which the header loop skips.
    const std::vector<std::string_view> lines = split(head, lineEnd);

    std::vector<std::string_view> status;
    for (const std::string_view part : split(lines.front(), " ")) {
        if (!part.empty()) status.push_back(part);
    }
    if (status.size() < 2 || status[0] != "HTTP/1.1" || status[1] != "101") return false;

    std::map<std::string, std::string> headers;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        std::string name = lowercased(line.substr(0, colon));
        // Names are already in lower case, so a header repeated in another case is refused too,
        // rather than one value hiding the other.
        if (headers.contains(name)) return false;
        headers.emplace(std::move(name), Text::trimmedWhitespace(line.substr(colon + 1)));
    }

    const auto upgrade = headers.find("upgrade");
    if (upgrade == headers.end() || lowercased(upgrade->second) != "websocket") return false;
    const auto connection = headers.find("connection");
    if (connection == headers.end()) return false;
    bool upgrades = false;
    // The pieces below are views into this string, so it needs a name that outlives the loop.
    // "keep-alive, Upgrade" passes through its second piece.
    const std::string tokens = lowercased(connection->second);
    for (const std::string_view piece : split(tokens, ",")) {
        if (!piece.empty() && Text::trimmedWhitespace(piece) == "upgrade") upgrades = true;
    }
    if (!upgrades) return false;
    const auto accept = headers.find("sec-websocket-accept");
    // Base64 tells upper from lower case, so this value is compared exactly, unlike the two above.
    if (accept == headers.end() || accept->second != acceptValue(key)) return false;
    return !headers.contains("sec-websocket-extensions");
}

std::optional<Bytes> clientFrame(const Bytes& payload, std::uint8_t opcode, const Bytes& mask) {
    if (mask.size() != 4) return std::nullopt;
    const bool control = opcode == closeOpcode || opcode == pingOpcode || opcode == pongOpcode;
    if (opcode != textOpcode && !control) return std::nullopt;
    if (payload.size() > maximumClientPayload) return std::nullopt;
    if (control && payload.size() > 125) return std::nullopt;

    const std::size_t length = payload.size();
    Bytes frame;
    // At most 14 bytes precede the payload: 2 fixed, 8 of extended length and 4 of mask.
    frame.reserve(length + 14);
    frame.push_back(static_cast<std::uint8_t>(0x80 | opcode));
    if (length <= 125) {
        frame.push_back(static_cast<std::uint8_t>(0x80 | length));
    } else if (length <= 0xFFFF) {
        // 126 announces a two-byte length, high byte first: 300 bytes are written as 0xFE, 0x01,
        // 0x2C.
        frame.push_back(0x80 | 126);
        frame.push_back(static_cast<std::uint8_t>(length >> 8));
        frame.push_back(static_cast<std::uint8_t>(length));
    } else {
        frame.push_back(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>(std::uint64_t{length} >> shift));
    }
    frame.insert(frame.end(), mask.begin(), mask.end());
    const std::size_t start = frame.size();
    frame.resize(start + length);
    // The mask starts afresh with the payload, so its index counts from there and not from the
    // frame's first byte.
    for (std::size_t index = 0; index < length; ++index) frame[start + index] = payload[index] ^ mask[index % 4];
    return frame;
}

std::optional<std::size_t> headEnd(const Bytes& bytes) {
    const std::string_view text = asStringView(bytes);
    const std::size_t at = text.find(blankLine);
    if (at == std::string_view::npos) return std::nullopt;
    return at + blankLine.size();
}

std::string handshakeKey() { return Base64::encoded(SecureRandom::bytes(16)); }

Bytes frameMask() { return SecureRandom::bytes(4); }

} // namespace torvel::CodexWebSocketCodec
