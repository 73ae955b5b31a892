/*
 * Turns an envelope into JSON bytes for one WebSocket message and sorts an incoming message into
 * request, notification, response or error. Decoding first settles that the text is a non-empty
 * JSON object, then checks the version and id, then lets the members present pick the kind. The
 * object itself travels on inside the message beside the fields drawn from it.
 */
#include "TorvelCore/CodexRPC/CodexControlJSONCodec.h"

#include "TorvelCore/CodexRPC/AnyCodableLikeReader.h"
#include "TorvelCore/Support/JSONWriting.h"

namespace torvel::CodexControlJSONCodec {

std::optional<Bytes> encode(const AnyCodableLike::Object& envelope) {
    const auto json = AnyCodableLike(envelope).toJSON();
    if (!json) return std::nullopt;
    const auto text = JSONWriting::write(*json);
    if (!text) return std::nullopt;
    return bytesOf(*text);
}

Decoded decode(const Bytes& bytes) {
    // Whole numbers have to arrive as std::int64_t, since a numeric id and the error code below
    // are accepted in that form alone.
    auto read = AnyCodableLikeReader::read(asStringView(bytes), AnyCodableLikeReader::Numbers::wholeAsInt);
    if (auto* failure = std::get_if<AnyCodableLikeReader::Failure>(&read)) return ReadError{std::move(failure->description)};
    auto& value = std::get<AnyCodableLike>(read);
    // The reader takes no top-level fragments: a scalar is as unreadable as broken text.
    if (value.asArray() != nullptr) return CodexControlProtocolError::invalidEnvelope;
    auto* object = std::get_if<AnyCodableLike::Object>(&value.value);
    if (object == nullptr) return ReadError{"the text is not a JSON object or array"};
    if (object->empty()) return CodexControlProtocolError::invalidEnvelope;
    AnyCodableLike::Object raw = std::move(*object);
    const auto member = [&raw](std::string_view key) -> const AnyCodableLike* {
        const auto found = raw.find(key);
        return found == raw.end() ? nullptr : &found->second;
    };
    constexpr auto invalid = CodexControlProtocolError::invalidEnvelope;

    // A missing version passes, but one that is present has to be the string 2.0.
    if (const AnyCodableLike* version = member("jsonrpc"); version != nullptr && version->asString() != "2.0") return invalid;

    const AnyCodableLike* idMember = member("id");
    std::optional<CodexRequestID> id;
    // A null id leaves id empty while idMember is set, which keeps it apart from a missing one: a
    // method with no id is a notification, with id 7 a request, with a null id invalid.
    if (idMember != nullptr && !idMember->isNull()) {
        if (const auto* number = std::get_if<std::int64_t>(&idMember->value)) id = CodexRequestID::integer(*number);
        else if (const auto* text = std::get_if<std::string>(&idMember->value)) id = CodexRequestID::text(*text);
        else return invalid;
    }

    const AnyCodableLike* error = member("error");
    const AnyCodableLike* result = member("result");
    if (const AnyCodableLike* method = member("method")) {
        auto name = method->asString();
        if (!name || error != nullptr || result != nullptr) return invalid;
        if (idMember == nullptr) return CodexJSONRPCMessage(std::move(raw), CodexJSONRPCMessage::Notification{std::move(*name)});
        if (!id) return invalid;
        return CodexJSONRPCMessage(std::move(raw), CodexJSONRPCMessage::Request{std::move(*name), *id});
    }
    // An error that is no object falls through, so id 3 with a null error and a result still reads
    // as a response.
    if (error != nullptr && error->asObject() != nullptr) {
        if (result != nullptr) return invalid;
        const AnyCodableLike* code = error->member("code");
        const AnyCodableLike* message = error->member("message");
        const auto* codeNumber = code ? std::get_if<std::int64_t>(&code->value) : nullptr;
        const auto text = message ? message->asString() : std::nullopt;
        if (codeNumber == nullptr || !text) return invalid;
        // Here an empty id is accepted, unlike in a request or a response.
        return CodexJSONRPCMessage(std::move(raw), CodexJSONRPCMessage::Error{id, *codeNumber, *text});
    }
    if (result != nullptr && id) return CodexJSONRPCMessage(std::move(raw), CodexJSONRPCMessage::Response{*id});
    return invalid;
}

} // namespace torvel::CodexControlJSONCodec
