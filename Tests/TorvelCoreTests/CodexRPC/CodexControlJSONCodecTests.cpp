/*
 * Checks the codec between bytes and JSON-RPC messages in both directions, with no socket
 * involved. The tests tell three decoding results apart: a message, a protocol error for JSON that
 * is no valid envelope, and a read error for input that cannot be read as one at all. A table of
 * short texts goes through kindOf, which keeps just the message kind, and direct calls to decode
 * then separate the two failures. The encoding test feeds its output back into decode, so it leans
 * on the rules the first test holds.
 */
#include "TorvelCore/CodexRPC/CodexControlJSONCodec.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace torvel;

namespace {

using Message = CodexJSONRPCMessage;
using Codec = CodexControlJSONCodec::Decoded;

// Both kinds of failure come back as nullopt, so a row expecting nullopt says that the text is
// refused, not why.
std::optional<Message::Kind> kindOf(const char* text) {
    const auto decoded = CodexControlJSONCodec::decode(bytesOf(text));
    if (const auto* message = std::get_if<Message>(&decoded)) return message->kind;
    return std::nullopt;
}

} // namespace

TEST(CodexControlJSONCodec, decodesOnlyWellFormedEnvelopes) {
    struct Case {
        const char* text;
        std::optional<Message::Kind> kind;
    };
    // A null id is refused, while an absent one is allowed on an error. An id of 1.0 equals
    // integer 1, but 1.5 is refused. An error object beside a result is refused, whereas an error
    // that is a plain string is ignored and the result stands.
    const std::vector<Case> cases = {
        {R"({"method":"m","params":{}})", Message::Notification{"m"}},
        {R"({"method":"m","id":7})", Message::Request{"m", CodexRequestID::integer(7)}},
        {R"({"method":"m","id":"a"})", Message::Request{"m", CodexRequestID::text("a")}},
        {R"({"method":"m","id":null})", std::nullopt},
        {R"({"id":3,"result":null})", Message::Response{CodexRequestID::integer(3)}},
        {R"({"id":1.0,"result":{}})", Message::Response{CodexRequestID::integer(1)}},
        {R"({"id":null,"result":{}})", std::nullopt},
        {R"({"result":{}})", std::nullopt},
        {R"({"id":3})", std::nullopt},
        {R"({"id":1.5,"result":{}})", std::nullopt},
        {R"({"id":true,"result":{}})", std::nullopt},
        {R"({"id":[1],"result":{}})", std::nullopt},
        {R"({"id":4,"error":{"code":-32600,"message":"thread not loaded: x"}})",
         Message::Error{CodexRequestID::integer(4), -32600, "thread not loaded: x"}},
        {R"({"error":{"code":-1,"message":"m"}})", Message::Error{std::nullopt, -1, "m"}},
        {R"({"id":4,"error":{"code":-1.5,"message":"m"}})", std::nullopt},
        {R"({"id":4,"error":{"code":-1}})", std::nullopt},
        {R"({"id":4,"error":{"code":-1,"message":"m"},"result":{}})", std::nullopt},
        {R"({"id":5,"result":{},"error":"text"})", Message::Response{CodexRequestID::integer(5)}},
        {R"({"method":"m","id":1,"result":{}})", std::nullopt},
        {R"({"method":"m","error":{}})", std::nullopt},
        {R"({"method":5,"id":1})", std::nullopt},
        {R"({"jsonrpc":"2.0","method":"m"})", Message::Notification{"m"}},
        {R"({"jsonrpc":"1.0","method":"m"})", std::nullopt},
        {R"({"jsonrpc":2,"method":"m"})", std::nullopt},
        {R"({})", std::nullopt},
        {R"([{"method":"m"}])", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(kindOf(c.text), c.kind) << c.text;

    EXPECT_EQ(CodexControlJSONCodec::decode(bytesOf("{}")), Codec(CodexControlProtocolError::invalidEnvelope));
    EXPECT_EQ(CodexControlJSONCodec::decode(bytesOf("[1]")), Codec(CodexControlProtocolError::invalidEnvelope));
    // The bare 5 is valid JSON, yet it counts as unreadable, unlike the array [1] above, which
    // reads but is no envelope.
    for (const char* unreadable : {"not json", "{\"id\":", "5"}) {
        EXPECT_TRUE(std::holds_alternative<CodexControlJSONCodec::ReadError>(CodexControlJSONCodec::decode(bytesOf(unreadable))))
            << unreadable;
    }
    // Whole numbers are integers however they are written; members are kept whatever their name.
    const auto decoded = std::get<Message>(CodexControlJSONCodec::decode(bytesOf(R"({"id":2,"result":{"n":5.0,"f":0.5},"x":1})")));
    EXPECT_EQ(*decoded.result(), AnyCodableLike(AnyCodableLike::Object{{"n", 5}, {"f", 0.5}}));
    EXPECT_EQ(*decoded.member("x"), AnyCodableLike(1));
}

TEST(CodexControlJSONCodec, encodesCompactJSONThatReadsBackAsTheSameValues) {
    const AnyCodableLike::Object envelope{
        {"id", 2},
        {"method", "thread/loaded/list"},
        {"params", AnyCodableLike::Object{{"flags", AnyCodableLike::Array{true, false, AnyCodableLike(), 1.5, "a/b"}},
                                          {"limit", 100}}},
    };
    const auto encoded = CodexControlJSONCodec::encode(envelope);
    ASSERT_TRUE(encoded);
    const std::string text(asStringView(*encoded));
    // No key or value above holds a space, so one found here could only be padding between tokens.
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_EQ(text.find("jsonrpc"), std::string::npos);
    const auto decoded = std::get<Message>(CodexControlJSONCodec::decode(*encoded));
    EXPECT_EQ(decoded.raw, envelope);

    // JSON has no form for NaN, and the byte 0xFF never occurs in UTF-8, so both give a false
    // result instead of broken text.
    EXPECT_FALSE(CodexControlJSONCodec::encode({{"n", std::nan("")}}));
    EXPECT_FALSE(CodexControlJSONCodec::encode({{"t", "\xff"}}));
}
