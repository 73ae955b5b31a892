/*
 * Turns the bytes a child writes into messages, and this client's requests, notifications and
 * answers into lines for the child. Inbound, drainMessages cuts a LineBuffer at line feeds and
 * gives each non-empty line to parseMessage, whose failures drop that line alone. Outbound, an
 * envelope builder makes the object and writeEnvelope encodes it and writes it to the child's
 * input. Only writeEnvelope touches the client's locked state; the rest work on their arguments
 * alone. A caller has to keep one LineBuffer from chunk to chunk, since it carries the unfinished
 * line and the discarding state.
 */
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"

#include "TorvelCore/CodexRPC/AnyCodableLikeReader.h"
#include "TorvelCore/Process/ChildProcess.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <algorithm>
#include <cstring>

namespace torvel {

namespace {

// A code as the line protocol reads it: a number's integer value (a fraction truncated), true and
// false 1 and 0, anything else 0.
std::int64_t lenientCode(const AnyCodableLike* code) {
    if (code == nullptr) return 0;
    if (const auto flag = code->asBool()) return *flag ? 1 : 0;
    return code->asInt().value_or(0);
}

} // namespace

std::optional<CodexJSONRPCMessage> CodexAppServerClient::parseMessage(std::string_view bytes) {
    auto read = AnyCodableLikeReader::read(bytes, AnyCodableLikeReader::Numbers::asWritten);
    auto* value = std::get_if<AnyCodableLike>(&read);
    if (value == nullptr) return std::nullopt;
    auto* object = std::get_if<AnyCodableLike::Object>(&value->value);
    if (object == nullptr) return std::nullopt;
    AnyCodableLike::Object raw = std::move(*object);

    const auto member = [&raw](std::string_view key) -> const AnyCodableLike* {
        const auto found = raw.find(key);
        return found == raw.end() ? nullptr : &found->second;
    };
    // An id does not settle the kind by itself: requests, responses and some errors carry one. So
    // it is decoded first and the members below decide.
    const auto id = CodexRequestID::decode(member("id"));

    // An error object decides before a method or a result does.
    if (const AnyCodableLike* error = member("error"); error != nullptr && error->asObject() != nullptr) {
        const AnyCodableLike* message = error->member("message");
        // Built in full before raw is moved into the message, because error and message point into
        // raw.
        CodexJSONRPCMessage::Error kind{id, lenientCode(error->member("code")),
                                        message ? message->asString().value_or("") : std::string()};
        return CodexJSONRPCMessage(std::move(raw), std::move(kind));
    }
    // A method that is not a string is passed over, so such a message still counts as a response
    // if it has an id.
    if (const AnyCodableLike* method = member("method")) {
        if (auto name = method->asString()) {
            if (id) return CodexJSONRPCMessage(std::move(raw), CodexJSONRPCMessage::Request{std::move(*name), *id});
            return CodexJSONRPCMessage(std::move(raw), CodexJSONRPCMessage::Notification{std::move(*name)});
        }
    }
    // A result is not required here: {"id":3} alone is a response, and resolvePendingRequest copes
    // with the absent result.
    if (id) return CodexJSONRPCMessage(std::move(raw), CodexJSONRPCMessage::Response{*id});
    return std::nullopt;
}

// Takes "{}\n\nab" as follows: the line feed at 2 ends "{}", which parses to no message; the one
// at 3 equals start, so the empty line is skipped; start becomes 4 and "ab" stays, with scanned
// set to 2. The next call searches from offset 2.
std::vector<CodexJSONRPCMessage> CodexAppServerClient::drainMessages(LineBuffer& buffer) {
    std::vector<CodexJSONRPCMessage> messages;
    const auto* data = reinterpret_cast<const char*>(buffer.bytes.data());
    const std::size_t size = buffer.bytes.size();
    std::size_t start = 0;
    // Capped at the size, so a count larger than the buffer cannot send the search past its end.
    std::size_t scanFrom = std::min(buffer.scanned, size);
    for (;;) {
        const void* found = scanFrom < size ? std::memchr(data + scanFrom, '\n', size - scanFrom) : nullptr;
        if (found == nullptr) break;
        const std::size_t lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (buffer.discarding) {
            // The end of an over-long line: dropped like the rest of it.
            buffer.discarding = false;
        } else if (lineEnd > start) {
            if (auto message = parseMessage(std::string_view(data + start, lineEnd - start))) {
                messages.push_back(std::move(*message));
            }
        }
        start = lineEnd + 1;
        scanFrom = start;
    }

    const std::size_t unfinished = size - start;
    // While discarding, no line feed has come yet, so these bytes belong to the over-long line
    // too. The flag stays set across calls until the loop meets the line feed.
    if (buffer.discarding || unfinished > maximumLineBytes) {
        buffer.bytes.clear();
        buffer.bytes.shrink_to_fit();
        buffer.scanned = 0;
        buffer.discarding = true;
    } else {
        if (start == size) {
            buffer.bytes.clear();
        } else if (start > 0) {
            // A fresh vector sized to the remainder replaces the old one, so the storage of a
            // large chunk is not held for a short tail.
            buffer.bytes = Bytes(buffer.bytes.begin() + static_cast<std::ptrdiff_t>(start), buffer.bytes.end());
        }
        // The loop ended because the rest has no line feed, so all of it counts as scanned.
        buffer.scanned = unfinished;
    }
    return messages;
}

AnyCodableLike::Object CodexAppServerClient::requestEnvelope(std::int64_t id, const std::string& method,
                                                            std::optional<AnyCodableLike> params) {
    AnyCodableLike::Object envelope{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
    if (params) envelope.emplace("params", std::move(*params));
    return envelope;
}

AnyCodableLike::Object CodexAppServerClient::notificationEnvelope(const std::string& method,
                                                                 std::optional<AnyCodableLike> params) {
    AnyCodableLike::Object envelope{{"jsonrpc", "2.0"}, {"method", method}};
    if (params) envelope.emplace("params", std::move(*params));
    return envelope;
}

AnyCodableLike::Object CodexAppServerClient::responseEnvelope(const CodexRequestID& id,
                                                             std::optional<AnyCodableLike> result) {
    return {{"jsonrpc", "2.0"}, {"id", id.jsonValue()}, {"result", result ? std::move(*result) : AnyCodableLike::Object{}}};
}

CodexAppServerClient::SendOutcome CodexAppServerClient::writeEnvelope(const AnyCodableLike::Object& envelope) {
    std::optional<std::string> line;
    // Encoded before the lock is taken; if toJSON gives nothing, line stays empty and not a byte
    // reaches the child.
    if (const auto json = AnyCodableLike(envelope).toJSON()) line = JSONWriting::write(*json);
    if (!line) return CodexAppServerError::writeFailed("the envelope holds a value JSON cannot carry");
    line->push_back('\n');

    std::shared_ptr<ChildProcess> handle;
    {
        const std::lock_guard guard(lock);
        if (isStopped || !stdinHandle) return CodexAppServerError::notConnected();
        // The copied pointer keeps the ChildProcess object alive through the write, even if
        // detachChild clears stdinHandle meanwhile.
        handle = stdinHandle;
    }
    // Not under the lock: a child slow to read must not hold up the rest of the client.
    if (auto failure = handle->writeInput(*line)) return CodexAppServerError::writeFailed(*failure);
    return std::nullopt;
}

} // namespace torvel
