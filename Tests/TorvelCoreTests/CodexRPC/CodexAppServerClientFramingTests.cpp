/*
 * Exercises the way from raw bytes to messages: drainMessages cuts the bytes in a LineBuffer at
 * line feeds, and parseMessage, tried on its own, sorts an object into request, notification,
 * response or error. The buffer is the state carried from one drain to the next: it holds the
 * unfinished tail, or a flag that the rest of an oversized line is being thrown away. The later
 * tests check the number rules of AnyCodableLikeReader, then compare it with the JSON library on
 * chosen and on random texts.
 */
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"

#include "TorvelCore/CodexRPC/AnyCodableLikeReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace torvel;

namespace {

using Message = CodexJSONRPCMessage;

// Reduces messages to their kinds, so that a comparison leaves out the `raw` members each message
// also carries.
std::vector<Message::Kind> kindsOf(const std::vector<Message>& messages) {
    std::vector<Message::Kind> kinds;
    for (const auto& message : messages) kinds.push_back(message.kind);
    return kinds;
}

std::string textOf(const CodexAppServerClient::LineBuffer& buffer) {
    return std::string(buffer.bytes.begin(), buffer.bytes.end());
}

} // namespace

TEST(CodexAppServerClientFraming, classifiesEachObjectByItsMembers) {
    struct Case {
        const char* text;
        std::optional<Message::Kind> kind;
    };
    // The cases fix an order of precedence. An `error` that is an object wins, even beside a
    // method or a result. Next a textual `method` makes a request if the id is usable and a
    // notification if not. Failing both, a usable id alone makes a response: `"method":3` and
    // `"error":"broken"` are passed over, and their ids decide.
    const std::vector<Case> cases = {
        {R"({"id":5})", Message::Response{CodexRequestID::integer(5)}},
        {R"({"id":1.9,"result":{}})", Message::Response{CodexRequestID::integer(1)}},
        {R"({"id":true,"result":{}})", Message::Response{CodexRequestID::integer(1)}},
        {R"({"method":"x","id":null})", Message::Notification{"x"}},
        {R"({"method":"x"})", Message::Notification{"x"}},
        {R"({"method":"x","id":[1]})", Message::Notification{"x"}},
        {R"({"method":"x","id":"a"})", Message::Request{"x", CodexRequestID::text("a")}},
        {R"({"method":3,"id":3})", Message::Response{CodexRequestID::integer(3)}},
        {R"({"error":{"code":-32601,"message":"no such method"},"id":7,"method":"m"})",
         Message::Error{CodexRequestID::integer(7), -32601, "no such method"}},
        {R"({"error":{}})", Message::Error{std::nullopt, 0, ""}},
        {R"({"error":{"code":2.7,"message":5},"result":1,"id":"r"})", Message::Error{CodexRequestID::text("r"), 2, ""}},
        {R"({"error":{"code":true}})", Message::Error{std::nullopt, 1, ""}},
        {R"({"error":"broken","id":1})", Message::Response{CodexRequestID::integer(1)}},
        {R"({})", std::nullopt},
        {R"({"result":{}})", std::nullopt},
        {R"([{"id":1}])", std::nullopt},
        {R"("text")", std::nullopt},
        {"plain text", std::nullopt},
        {R"({"id":1)", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto message = CodexAppServerClient::parseMessage(c.text);
        // Stops at a mismatch, because the comparison below dereferences the expected kind and may
        // do so only when both sides have one.
        ASSERT_EQ(message.has_value(), c.kind.has_value()) << c.text;
        if (message) {
            EXPECT_EQ(message->kind, *c.kind) << c.text;
        }
    }

    // Every member is kept in `raw`, and an absent result reads as nothing.
    const auto response = CodexAppServerClient::parseMessage(R"({"id":5,"extra":[1.0,true,null]})");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result(), nullptr);
    EXPECT_EQ(*response->member("extra"), AnyCodableLike(AnyCodableLike::Array{1.0, true, AnyCodableLike()}));
}

TEST(CodexAppServerClientFraming, drainsCompleteLinesAndKeepsThePartialOne) {
    // Between the two messages lies an empty line, and the second ends in a carriage return and a
    // line feed. Neither may add a message or spoil one.
    CodexAppServerClient::LineBuffer buffer(std::string(R"({"id":1,"result":{}})") + "\n\n" + R"({"method":"x"})" +
                                            "\r\n" + R"({"id":)");
    const auto messages = CodexAppServerClient::drainMessages(buffer);
    EXPECT_EQ(kindsOf(messages), (std::vector<Message::Kind>{Message::Response{CodexRequestID::integer(1)},
                                                             Message::Notification{"x"}}));
    EXPECT_EQ(textOf(buffer), R"({"id":)");

    // The rest of the line arrives.
    buffer.bytes.insert(buffer.bytes.end(), {'2', '}', '\n'});
    EXPECT_EQ(kindsOf(CodexAppServerClient::drainMessages(buffer)),
              (std::vector<Message::Kind>{Message::Response{CodexRequestID::integer(2)}}));
    EXPECT_TRUE(buffer.bytes.empty());

    // The object is complete, but only a line feed ends a line, so the bytes stay in the buffer
    // untouched.
    CodexAppServerClient::LineBuffer noLineFeed(R"({"id":3})");
    EXPECT_TRUE(CodexAppServerClient::drainMessages(noLineFeed).empty());
    EXPECT_EQ(textOf(noLineFeed), R"({"id":3})");

    // Lines that are not messages are dropped; the ones around them still arrive.
    CodexAppServerClient::LineBuffer mixed("{\"id\":1}\n[1,2]\nnot json\n{}\n{\"method\":\"y\"}\n");
    EXPECT_EQ(kindsOf(CodexAppServerClient::drainMessages(mixed)),
              (std::vector<Message::Kind>{Message::Response{CodexRequestID::integer(1)}, Message::Notification{"y"}}));
    EXPECT_TRUE(mixed.bytes.empty());
}

TEST(CodexAppServerClientFraming, dropsALineThatOutgrowsTheLimitAndGoesOnAfterIt) {
    const std::size_t limit = CodexAppServerClient::maximumLineBytes;
    // The filling loop adds whole chunks, so it can stop at exactly the limit only while
    // maximumLineBytes is a multiple of these 64 KiB.
    const std::string chunk(64 * 1024, 'x');
    CodexAppServerClient::LineBuffer buffer(R"({"method":"before"})" "\n");
    std::vector<Message> seen;
    const auto drain = [&] {
        for (auto& message : CodexAppServerClient::drainMessages(buffer)) seen.push_back(std::move(message));
    };
    // Takes the first message out, so the filling starts from an empty buffer and its size is that
    // of the long line alone.
    drain();
    // An unfinished line of exactly the limit is still kept.
    while (buffer.bytes.size() + chunk.size() <= limit) {
        buffer.bytes.insert(buffer.bytes.end(), chunk.begin(), chunk.end());
        drain();
    }
    EXPECT_FALSE(buffer.discarding);
    EXPECT_EQ(buffer.bytes.size(), limit);
    // One byte more, and what is held goes; the rest of the line goes as it comes.
    buffer.bytes.push_back('x');
    drain();
    EXPECT_TRUE(buffer.discarding);
    EXPECT_TRUE(buffer.bytes.empty());
    buffer.bytes.insert(buffer.bytes.end(), chunk.begin(), chunk.end());
    drain();
    EXPECT_TRUE(buffer.bytes.empty());
    // The first line feed ends the oversized line and the discarding with it: "xxx" is lost,
    // "after" is read as usual, and the last fragment is kept as a new partial line.
    const std::string tail = std::string("xxx\n") + R"({"method":"after"})" "\n" + R"({"id")";
    buffer.bytes.insert(buffer.bytes.end(), tail.begin(), tail.end());
    drain();
    EXPECT_EQ(kindsOf(seen), (std::vector<Message::Kind>{Message::Notification{"before"}, Message::Notification{"after"}}));
    EXPECT_FALSE(buffer.discarding);
    EXPECT_EQ(textOf(buffer), R"({"id")");
}

TEST(AnyCodableLikeReader, keepsTheTwoNumberRulesApart) {
    struct Case {
        const char* text;
        AnyCodableLike asWritten;
        AnyCodableLike wholeAsInt;
    };
    // asWritten takes the kind from the spelling, so "5.0" stays a double; wholeAsInt makes it 5.
    // The spelling still matters at the lower edge: "-9223372036854775809" rounds to the same
    // double as "-9223372036854775808.0", yet only the latter becomes INT64_MIN. An integer text
    // outside the range stays a double under both rules.
    const std::vector<Case> cases = {
        {"5", 5, 5},
        {"5.0", 5.0, 5},
        {"-0.0", -0.0, 0},
        {"1e3", 1000.0, 1000},
        {"1.5", 1.5, 1.5},
        {"9223372036854775807", INT64_MAX, INT64_MAX},
        {"9223372036854775808", 9223372036854775808.0, 9223372036854775808.0},
        {"-9223372036854775809", -9223372036854775809.0, -9223372036854775809.0},
        {"-9223372036854775808.0", -9223372036854775808.0, INT64_MIN},
        {"true", true, true},
    };
    for (const auto& c : cases) {
        using AnyCodableLikeReader::Numbers;
        // std::get throws if the reader returned a Failure, so a refused text cannot pass for a
        // matching value.
        EXPECT_EQ(std::get<AnyCodableLike>(AnyCodableLikeReader::read(c.text, Numbers::asWritten)), c.asWritten) << c.text;
        EXPECT_EQ(std::get<AnyCodableLike>(AnyCodableLikeReader::read(c.text, Numbers::wholeAsInt)), c.wholeAsInt) << c.text;
    }
    // Past the depth the stack can afford, and where the text ends early, nothing is read.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    // Four separate reasons to fail: 600 nested arrays, a text ending after a comma, a number too
    // large for a double, and a byte that cannot occur in UTF-8.
    for (const std::string& text : {deep, std::string("[1,"), std::string("1e400"), std::string("\"\xff\"")}) {
        EXPECT_TRUE(std::holds_alternative<AnyCodableLikeReader::Failure>(
            AnyCodableLikeReader::read(text, AnyCodableLikeReader::Numbers::asWritten)));
    }
}

// The reader is our own, for speed; the JSON library is the reference it must agree with on what
// is JSON and what each text's value is.
TEST(AnyCodableLikeReader, agreesWithTheJSONLibrary) {
    // An exception from the library leaves the reference empty, so both sides must first agree on
    // whether the text is JSON at all; only then are the values compared.
    const auto agree = [](const std::string& text) {
        std::optional<AnyCodableLike> reference;
        try {
            reference = AnyCodableLike::from(JSON::parse(text));
        } catch (const JSON::exception&) {
        }
        // asWritten is the rule to compare with, since `from` also keeps 1.0 as a double.
        const auto read = AnyCodableLikeReader::read(text, AnyCodableLikeReader::Numbers::asWritten);
        const auto* value = std::get_if<AnyCodableLike>(&read);
        EXPECT_EQ(value != nullptr, reference.has_value()) << text;
        if (value && reference) {
            EXPECT_EQ(*value, *reference) << text;
        }
    };
    // Many neighbours differ in one detail that decides the outcome, such as a surrogate pair
    // written as escapes, either half alone, and the raw bytes ED A0 80 that would encode a
    // surrogate.
    for (const std::string text : {
             "", " ", "null", "true", "false", "nul", "truex", "0", "-0", "01", "-", "1.", ".5", "1e", "1e+", "1E5",
             "-1.25e-3", "1e-400", "123456789012345678901234567890", "-9223372036854775808", "18446744073709551615",
             "\"a\\\"b\\/\\b\\f\\n\\r\\t\"", "\"\\u0041\\u00e9\\u20AC\"", "\"\\u0000\"",
             "\"\\uD83D\\uDE00\"", "\"\\uDE00\"", "\"\\uD83D\"", "\"\\uD83Dx\"", "\"\\uD83D\\u0041\"",
             "\"\\x\"", "\"\\u12\"", "\"tab\there\"", "\"caf\xc3\xa9\"", "\"\xc3\"", "\"\xed\xa0\x80\"",
             "\"unterminated", "[1,]", "[,1]", "[1 2]", "[]", "[ ]", "{}", "{ }", "{\"a\":1,}", "{\"a\" 1}",
             "{\"a\":1,\"a\":2}", "{1:2}", "{\"a\":[1,{\"b\":null}],\"c\":\"d\"}", "\t[1]\n", "[1] x",
             "\xEF\xBB\xBF{}", "[\"\x7f\"]", "[\"\x1f\"]", "{\"\":0}", "[-]", "[+1]", "[0x10]", "[1.5e308]", "[2e308]",
         }) {
        agree(text);
    }
    // And on texts nobody would write on purpose.
    std::mt19937 random(1234);
    // Holds JSON's punctuation, digits and the letters of true, false and null, so that some
    // random texts parse. The two bytes of one UTF-8 character are drawn separately, which also
    // yields broken sequences.
    const std::string alphabet = "{}[]\",:0123456789-+.eEtrufalsn \\u\xc3\xa9";
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 16);
        for (int index = 0; index < length; ++index) text.push_back(alphabet[random() % alphabet.size()]);
        agree(text);
    }
}
