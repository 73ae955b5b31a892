// V8 values and the IndexedDB envelope, checked against what V8 itself writes (through Node's
// v8.serialize) and against hand-made bytes for what Node never writes.
#include "TorvelCore/Claudechat/IDBValueEnvelope.h"
#include "TorvelCore/Claudechat/V8Deserializer.h"
#include "TorvelCore/Claudechat/V8Value.h"

#include "Support/DesktopStore/IndexedDBValueWriter.h"
#include "Support/DesktopStore/NodeV8Serializer.h"
#include "Support/DesktopStore/V8ValueWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace torvel;
using Values = V8Value::Elements;
namespace Writer = torvel::testing::IndexedDBValueWriter;

namespace {

V8Value object(V8Value::Entries entries) { return V8Value::object(std::move(entries)); }
V8Value array(Values elements) { return V8Value::array(std::move(elements)); }
V8Value text(std::string value) { return V8Value::string(std::move(value)); }
V8Value integer(std::int64_t value) { return V8Value::integer(value); }

// Shifting puts the least significant byte first whatever the machine's own byte order: 1.5 gives
// six zero bytes, then 0xF8 and 0x3F.
Bytes doubleBytes(double value) {
    Bytes out;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace

TEST(V8Value, readsWhatV8WritesForPlainData) {
    if (!torvel::testing::NodeV8Serializer::available()) GTEST_SKIP() << "node is not installed";
    // V8 writes an object once and refers back to it when it turns up again, so the case that uses
    // this value checks that each reference reads as the full object.
    const V8Value shared = object({{"x", integer(1)}});
    struct Case {
        std::string javascript;
        // nullopt means that the whole value is refused, which is not the same as decoding to null
        // or undefined.
        std::optional<V8Value> value;
    };
    // Keys of a Map become text, so 2 is found under "2". Holes in an array become undefined, and
    // a named property on an array is dropped. One value of a kind that is not supported refuses
    // everything around it, as the 2n next to ok: 1 shows.
    const std::vector<Case> cases = {
        {"({a: 1, b: 'x', c: null, d: undefined, e: true, f: false, g: -7, h: 1.5})",
         object({{"a", integer(1)}, {"b", text("x")}, {"c", V8Value::null()}, {"d", V8Value::undefined()},
                 {"e", V8Value::boolean(true)}, {"f", V8Value::boolean(false)}, {"g", integer(-7)},
                 {"h", V8Value::floatingPoint(1.5)}})},
        {"({1: 'one', b: 2})", object({{"1", text("one")}, {"b", integer(2)}})},
        {"new Map([['k', 1], [2, 'two'], [true, null]])",
         object({{"k", integer(1)}, {"2", text("two")}, {"true", V8Value::null()}})},
        {"new Set([1, 'a', 1])", array({integer(1), text("a")})},
        {"new Date(1700000000123)", V8Value::date(1700000000123)},
        {"new Number(3.5)", V8Value::floatingPoint(3.5)},
        {"[1.5, -0, 2 ** 40, 'caf\\u00e9']",
         array({V8Value::floatingPoint(1.5), V8Value::floatingPoint(-0.0), V8Value::floatingPoint(1099511627776.0), text("caf\u00E9")})},
        // Two-byte strings after keys of each length, so some are padded to an even offset.
        {"({a: '\\u4e2d', bb: '\\u4e2d\\u6587', ccc: 'x \\ud83d\\ude00', dddd: 'caf\\u00e9 \\u2026'})",
         object({{"a", text("\u4E2D")}, {"bb", text("\u4E2D\u6587")}, {"ccc", text("x \U0001F600")}, {"dddd", text("caf\u00E9 \u2026")}})},
        {"(() => { const o = {x: 1}; return [o, o, {y: o}]; })()", array({shared, shared, object({{"y", shared}})})},
        {"(() => { const a = []; a[2] = 'x'; a.length = 5; return a; })()",
         array({V8Value(), V8Value(), text("x"), V8Value(), V8Value()})},
        {"[1, , 3]", array({integer(1), V8Value(), integer(3)})},
        {"Object.assign([1, 2], {p: 3})", array({integer(1), integer(2)})},
        {"({queries: [{queryKey: ['chat_conversation_list'], state: {data: {pages: []}, dataUpdatedAt: 1700000000000}}]})",
         object({{"queries", array({object({{"queryKey", array({text("chat_conversation_list")})},
                                            {"state", object({{"data", object({{"pages", array({})}})},
                                                              {"dataUpdatedAt", V8Value::floatingPoint(1700000000000)}})}})})}})},
        {"1n", std::nullopt},
        {"/a/g", std::nullopt},
        {"new ArrayBuffer(2)", std::nullopt},
        {"new Uint8Array(2)", std::nullopt},
        {"new Boolean(true)", std::nullopt},
        {"new String('s')", std::nullopt},
        {"new Error('e')", std::nullopt},
        {"({ok: 1, bad: 2n})", std::nullopt},
    };
    std::vector<std::string> expressions;
    for (const Case& c : cases) expressions.push_back(c.javascript);
    // All expressions go to Node in one call and the results are matched by position, so
    // `expressions` must keep the order of `cases`.
    const auto serialised = torvel::testing::NodeV8Serializer::serialize(expressions);
    ASSERT_TRUE(serialised);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Bytes& v8 = (*serialised)[k];
        EXPECT_EQ(V8Deserializer::deserialize(v8), cases[k].value) << cases[k].javascript;
        // Version 21 has a trailer between header and value and version 20 has none, so both
        // layouts are tried with the same payload.
        for (const std::uint64_t blink : {20, 21}) {
            EXPECT_EQ(IDBValueEnvelope::decodeWrappedValue(Writer::envelope(v8, blink)), cases[k].value)
                << cases[k].javascript << " in an envelope of version " << blink;
        }
        // The compressed form goes through decode, which finds the envelope from offset 0 and
        // undoes the Snappy layer itself.
        const Bytes wrapped = Writer::snappyWrapped(Writer::envelope(v8));
        EXPECT_EQ(IDBValueEnvelope::decode(wrapped, 0), cases[k].value) << cases[k].javascript << " compressed";
    }
}

// Two rules recur in the table. A key of a sparse array counts as an index only in plain decimal
// form and below the length, so "01", "-1" and 2 in an array of length 1 are dropped while the
// length stays as announced. A reference to something still being read, or never read, gives
// undefined instead of refusing the value.
TEST(V8Value, readsTheFormatsEdgesFromTheirBytes) {
    const V8Value undefined;
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<V8Value> value;
    };
    // Integers are zigzag varints: 0x03 is -2 and 0x04 is 2, so 0x49 0x02 is the number 1. An
    // object ends with 0x7B and its number of pairs as written: the NaN case says 2 there and
    // decodes to one pair. Double keys become text, with 1.5 giving "1.5" and -0.0 giving "0".
    const Case cases[] = {
        {"a header and true", {0xFF, 0x0F, 0x54}, V8Value::boolean(true)},
        {"true without a header", {0x54}, V8Value::boolean(true)},
        {"padding before a value", {0x00, 0x00, 0x46}, V8Value::boolean(false)},
        {"zigzag -2", {0x49, 0x03}, integer(-2)},
        {"zigzag 2", {0x49, 0x04}, integer(2)},
        {"an unsigned value", {0x55, 0x05}, V8Value::unsignedInteger(5)},
        {"an object", {0x6F, 0x22, 0x01, 0x61, 0x49, 0x02, 0x7B, 0x01}, object({{"a", integer(1)}})},
        {"a repeated key gives a further pair", {0x6F, 0x22, 0x01, 0x61, 0x49, 0x02, 0x22, 0x01, 0x61, 0x49, 0x04, 0x7B, 0x02},
         object({{"a", integer(1)}, {"a", integer(2)}})},
        {"an integer key", {0x6F, 0x49, 0x0A, 0x49, 0x02, 0x7B, 0x01}, object({{"5", integer(1)}})},
        {"a double key", concat({{0x6F, 0x4E}, doubleBytes(1.5), {0x49, 0x02, 0x7B, 0x01}}), object({{"1.5", integer(1)}})},
        {"a whole double key", concat({{0x6F, 0x4E}, doubleBytes(-0.0), {0x49, 0x02, 0x7B, 0x01}}), object({{"0", integer(1)}})},
        {"a NaN key drops its pair", concat({{0x6F, 0x4E}, doubleBytes(std::nan("")), {0x49, 0x02, 0x22, 0x01, 0x62, 0x49, 0x04, 0x7B, 0x02}}),
         object({{"b", integer(2)}})},
        {"a dense array one element short", {0x41, 0x02, 0x49, 0x02, 0x24, 0x00, 0x02}, std::nullopt},
        {"a hole in a dense array", {0x41, 0x02, 0x49, 0x02, 0x2D, 0x24, 0x00, 0x02}, std::nullopt},
        {"a dense array's extra property named by an object", {0x41, 0x00, 0x6F, 0x7B, 0x00, 0x49, 0x02, 0x24, 0x01, 0x00}, std::nullopt},
        {"a sparse array", {0x61, 0x03, 0x49, 0x02, 0x22, 0x01, 0x78, 0x40, 0x01, 0x03}, array({undefined, text("x"), undefined})},
        {"a sparse index written with a leading zero", {0x61, 0x03, 0x22, 0x02, 0x30, 0x31, 0x22, 0x01, 0x78, 0x40, 0x01, 0x03},
         array({undefined, undefined, undefined})},
        {"a negative sparse index", {0x61, 0x03, 0x22, 0x02, 0x2D, 0x31, 0x22, 0x01, 0x78, 0x40, 0x01, 0x03},
         array({undefined, undefined, undefined})},
        {"a sparse index past the length", {0x61, 0x01, 0x49, 0x04, 0x54, 0x40, 0x01, 0x01}, array({undefined})},
        {"a reference to an object being read", {0x6F, 0x22, 0x01, 0x73, 0x5E, 0x00, 0x7B, 0x01}, object({{"s", undefined}})},
        {"a reference to nothing read", {0x41, 0x01, 0x5E, 0x07, 0x24, 0x00, 0x01}, array({undefined})},
        {"a one-byte string is Latin-1", {0x22, 0x02, 0xE9, 0x41}, text("\u00E9A")},
        {"a UTF-8 string replaces what is no UTF-8", {0x53, 0x03, 0x61, 0xFF, 0x62}, text("a\uFFFDb")},
        {"a two-byte string with an unpaired surrogate", {0x63, 0x02, 0x00, 0xD8}, std::nullopt},
        {"a two-byte string of odd length", {0x63, 0x03, 0x61, 0x00, 0x62}, std::nullopt},
        {"a string longer than its bytes", {0x22, 0x05, 0x61}, std::nullopt},
        {"a double cut short", {0x4E, 0x00, 0x00}, std::nullopt},
        {"an object without its end", {0x6F, 0x22, 0x01, 0x61, 0x49, 0x02}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"only a header", {0xFF, 0x0F}, std::nullopt},
        {"a varint of eleven bytes", {0x49, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(V8Deserializer::deserialize(c.bytes), c.value) << c.name;
}

TEST(V8Value, unwrapsTheEnvelopesVersionsTrailerAndSnappyLayers) {
    const Bytes v8{0xFF, 0x0F, 0x54};
    // The trailer is the tag 0xFE and twelve more bytes, 13 in all. Version 21 is refused if it is
    // missing or cut short.
    const Bytes trailer = concat({{0xFE}, Bytes(12, 0)});
    Bytes layered = Writer::envelope(v8);
    // Seven layers are the most that decode. The table adds an eighth around the same bytes, which
    // must be refused.
    for (int k = 0; k < 7; ++k) layered = Writer::snappyWrapped(layered);
    struct Case {
        const char* name;
        Bytes bytes;
        // The cases that decode all carry the same payload, true, so a flag is enough to describe
        // the result.
        bool decodes;
    };
    const Case cases[] = {
        {"version 20 without a record version", concat({{0xFF, 0x14}, v8}), true},
        {"a record version first", concat({{0x01, 0xFF, 0x14}, v8}), true},
        {"a two-byte record version first", concat({{0x81, 0x01, 0xFF, 0x14}, v8}), true},
        {"version 21 with its trailer", concat({{0xFF, 0x15}, trailer, v8}), true},
        {"version 21 without its trailer", concat({{0xFF, 0x15}, v8}), false},
        {"version 21 with a trailer cut short", {0xFF, 0x15, 0xFE, 0x00, 0x00}, false},
        {"no Blink tag", concat({{0x01, 0x14}, v8}), false},
        {"a record version and nothing after it", {0x01}, false},
        {"a value moved to a blob file", {0xFF, 0x11, 0x01, 0x00, 0x07}, false},
        {"a Snappy layer", Writer::snappyWrapped(Writer::envelope(v8)), true},
        {"a damaged Snappy layer", {0xFF, 0x11, 0x02, 0x05, 0x00}, false},
        {"seven Snappy layers", layered, true},
        {"eight Snappy layers", Writer::snappyWrapped(layered), false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IDBValueEnvelope::decode(c.bytes, 0), c.decodes ? std::optional(V8Value::boolean(true)) : std::nullopt) << c.name;
    }
    // The input has five bytes, so offset 8 lies past its end and must give nullopt.
    EXPECT_EQ(IDBValueEnvelope::decode(concat({{0xFF, 0x14}, v8}), 8), std::nullopt);
    // This check asks only whether an envelope header stands at the front, behind an optional
    // record version; the bytes here hold no real value after the header. Foreign content, such as
    // the opening of a PDF, must not pass.
    EXPECT_TRUE(IDBValueEnvelope::beginsWithHeader(Bytes{0x01, 0xFF, 0x15, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(IDBValueEnvelope::beginsWithHeader(bytesOf("%PDF-1.7\n")));
}

TEST(V8Value, aFewHundredBytesOfNestedReferencesGiveNothingWhileAFullSparseArrayStillDecodes) {
    // An array of arrays, each holding the one before it twice: sixty levels expand to 2^60 values.
    Bytes nested{0xFF, 0x0F, 0x41, 61, 0x41, 0x01, 0x54, 0x24, 0x00, 0x01};
    // Ids are given in the order in which objects begin: the outer array is 0 and its first
    // element 1. Each round refers twice to the array before it, so the element at index k stands
    // for 2^k values.
    for (std::uint8_t id = 1; id <= 60; ++id) nested.insert(nested.end(), {0x41, 0x02, 0x5E, id, 0x5E, id, 0x24, 0x00, 0x02});
    nested.insert(nested.end(), {0x24, 0x00, 61});
    // 10 bytes to begin with, 60 rounds of 9 and 3 to end make 553. The input is tiny, so the
    // refusal has to come from counting what it expands to, not from its length.
    ASSERT_LT(nested.size(), 600u);
    EXPECT_EQ(V8Deserializer::deserialize(nested), std::nullopt);
    EXPECT_EQ(IDBValueEnvelope::decode(Writer::snappyWrapped(Writer::envelope(nested)), 0), std::nullopt);

    // Ten levels stay well inside the budget and decode to what they spell.
    Bytes shallow{0x41, 11, 0x41, 0x01, 0x54, 0x24, 0x00, 0x01};
    // The same pattern stops at 2^10 = 1024 values in the last element.
    for (std::uint8_t id = 1; id <= 10; ++id) shallow.insert(shallow.end(), {0x41, 0x02, 0x5E, id, 0x5E, id, 0x24, 0x00, 0x02});
    shallow.insert(shallow.end(), {0x24, 0x00, 11});
    const std::optional<V8Value> decoded = V8Deserializer::deserialize(shallow);
    ASSERT_TRUE(decoded);
    const V8Value& last = decoded->arrayElements()->back();
    ASSERT_TRUE(last.arrayElements());
    // The last element has index 10 and refers to id 10. As the outer array took id 0, that is the
    // element at index 9.
    EXPECT_EQ(last.arrayElements()->front(), (*decoded->arrayElements())[9]);

    // One sparse array at the preallocation cap in a value of a few bytes, and one claiming far more.
    const Bytes full{0x61, 0x80, 0x80, 0x40, 0x40, 0x00, 0x80, 0x80, 0x40};
    // The length varint in `full` is 0x40 shifted by 14 bits, or 1,048,576, and the one here is
    // 0x20 shifted by 35, or 2^40. The longer claim is cut down to the cap and still decodes, so a
    // few bytes cannot ask for a huge allocation.
    const Bytes claimed{0x61, 0x80, 0x80, 0x80, 0x80, 0x80, 0x20, 0x40, 0x00, 0x00};
    for (const Bytes& bytes : {full, claimed}) {
        const std::optional<V8Value> sparse = V8Deserializer::deserialize(bytes);
        ASSERT_TRUE(sparse);
        EXPECT_EQ(sparse->arrayElements()->size(), 1'048'576u);
    }
}

TEST(V8Value, comparesByKindAndPayload) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN equals NaN here, unlike with the == of plain doubles, so that a value holding one still
    // equals its own copy.
    EXPECT_EQ(V8Value::floatingPoint(nan), V8Value::floatingPoint(nan));
    EXPECT_EQ(V8Value::date(nan), V8Value::date(nan));
    EXPECT_EQ(V8Value::floatingPoint(0.0), V8Value::floatingPoint(-0.0));
    // The kind counts as well as the number, so expected values in these tests have to name the
    // kind that the decoder gives.
    EXPECT_NE(integer(1), V8Value::unsignedInteger(1));
    EXPECT_NE(V8Value::floatingPoint(5), V8Value::date(5));
    // Objects are compared as ordered lists of pairs, so the same pairs in another order are a
    // different value.
    EXPECT_NE(object({{"a", integer(1)}, {"b", integer(2)}}), object({{"b", integer(2)}, {"a", integer(1)}}));
    EXPECT_NE(array({integer(1)}), array({integer(1), integer(1)}));
    // An e followed by a combining accent equals the single character é, so text is not compared
    // byte by byte.
    EXPECT_EQ(text("e\u0301"), text("\u00E9"));
    EXPECT_EQ(V8Value::null(), V8Value::null());
    EXPECT_NE(V8Value::null(), V8Value::undefined());
}

TEST(V8Value, givesTheFirstMemberOfAKeyAndNumbersOfEveryNumericKind) {
    // The decoder keeps repeated keys as separate pairs, so a lookup has to settle on one of them,
    // and it is the first.
    const V8Value value = object({{"k", integer(1)}, {"k", integer(2)}});
    ASSERT_TRUE(value.member("k"));
    EXPECT_EQ(*value.member("k"), integer(1));
    EXPECT_EQ(value.member("missing"), nullptr);
    // Lookups work on objects alone: an array does not answer to an index given as text, and a
    // string has no members.
    EXPECT_EQ(array({integer(1)}).member("0"), nullptr);
    EXPECT_EQ(text("k").member("k"), nullptr);
    EXPECT_EQ(integer(-3).numberValue(), -3.0);
    EXPECT_EQ(V8Value::unsignedInteger(4).numberValue(), 4.0);
    EXPECT_EQ(V8Value::date(1700000000123).numberValue(), 1700000000123.0);
    // Nothing is converted to a number: true is not 1 and the text "12" is not 12.
    EXPECT_EQ(V8Value::boolean(true).numberValue(), std::nullopt);
    EXPECT_EQ(text("12").numberValue(), std::nullopt);
}

TEST(V8Value, readsBackWhatTheTestWriterWrites) {
    // The writer builds the stores of the reader's tests, so a fault in it would mislead those
    // too. The values reach past the simple cases: -1234567 is 2469133 in zigzag form and needs a
    // varint of four bytes, the date has a fraction, and one text lies outside Latin-1.
    const V8Value value = object({{"uuid", text("c-1")}, {"n", integer(-1234567)}, {"t", V8Value::date(17.5)},
                                  {"list", array({text("\u4E2D"), V8Value::null(), V8Value::boolean(false)})}});
    EXPECT_EQ(IDBValueEnvelope::decodeWrappedValue(torvel::testing::V8ValueWriter::stored(value)), value);
}
