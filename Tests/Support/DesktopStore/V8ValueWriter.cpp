/*
 * Serialises a V8Value tree into V8's tagged byte format. The public serialize writes the header
 * and hands over to write, which switches on the kind, emits a tag byte and payload, and calls
 * itself for object entries and array elements. The output buffer is passed down by reference, so
 * bytes land in the order the tree is visited. Counts and lengths reuse the varint of
 * IndexedDBKeyCoding.
 */
#include "Support/DesktopStore/V8ValueWriter.h"

#include "Support/DesktopStore/IndexedDBKeyCoding.h"
#include "Support/DesktopStore/IndexedDBValueWriter.h"
#include "TorvelCore/Text/Text.h"

#include <bit>

namespace torvel::testing::V8ValueWriter {

namespace {

void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

void writeDouble(Bytes& out, double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    // Shifting puts the lowest byte first whatever the host's byte order: 1.0 becomes six zero
    // bytes, then F0 3F.
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

// Text whose scalars are all below 0x100 takes one byte each; a single larger one moves the whole
// string to the two-byte form.
void writeString(Bytes& out, const std::string& text) {
    const std::u32string scalars = Text::scalars(text);
    bool oneByte = true;
    for (const char32_t c : scalars) oneByte = oneByte && c < 0x100;
    if (oneByte) {
        out.push_back('"');
        append(out, IndexedDBKeyCoding::varint(scalars.size()));
        for (const char32_t c : scalars) out.push_back(static_cast<std::uint8_t>(c));
        return;
    }
    const Bytes bigEndian = IndexedDBKeyCoding::utf16BigEndian(text);
    out.push_back('c');
    // The length here is in bytes, unlike the code unit count of stringWithLength: U+20AC is
    // written as 'c', 02, AC 20.
    append(out, IndexedDBKeyCoding::varint(bigEndian.size()));
    // Swaps each pair, since this format wants the low byte first.
    for (std::size_t k = 0; k < bigEndian.size(); k += 2) {
        out.push_back(bigEndian[k + 1]);
        out.push_back(bigEndian[k]);
    }
}

void write(Bytes& out, const V8Value& value) {
    switch (value.kind()) {
    case V8Value::Kind::boolean: out.push_back(*value.boolValue() ? 'T' : 'F'); return;
    case V8Value::Kind::integer: {
        const std::int64_t n = *value.integerValue();
        out.push_back('I');
        // Zigzag coding keeps small negatives short: 1 becomes 2, -1 becomes 1 and -2 becomes 3.
        // The right shift yields all ones for a negative number.
        append(out, IndexedDBKeyCoding::varint(static_cast<std::uint64_t>(n) << 1 ^ static_cast<std::uint64_t>(n >> 63)));
        return;
    }
    case V8Value::Kind::unsignedInteger:
        out.push_back('U');
        append(out, IndexedDBKeyCoding::varint(*value.unsignedValue()));
        return;
    case V8Value::Kind::floatingPoint:
        out.push_back('N');
        writeDouble(out, *value.doubleValue());
        return;
    case V8Value::Kind::date:
        out.push_back('D');
        writeDouble(out, *value.doubleValue());
        return;
    case V8Value::Kind::string: writeString(out, *value.stringValue()); return;
    case V8Value::Kind::object:
        out.push_back('o');
        for (const V8Value::Entry& entry : *value.objectEntries()) {
            writeString(out, entry.key);
            write(out, entry.value);
        }
        // An object's entry count follows its entries, so a reader finds the end by the closing
        // tag.
        out.push_back('{');
        append(out, IndexedDBKeyCoding::varint(value.objectEntries()->size()));
        return;
    case V8Value::Kind::array:
        out.push_back('A');
        append(out, IndexedDBKeyCoding::varint(value.arrayElements()->size()));
        for (const V8Value& element : *value.arrayElements()) write(out, element);
        out.push_back('$');
        // A dense array closes with its number of extra named properties, here none, and then
        // repeats its length.
        out.push_back(0);
        append(out, IndexedDBKeyCoding::varint(value.arrayElements()->size()));
        return;
    case V8Value::Kind::undefined: out.push_back('_'); return;
    case V8Value::Kind::null: out.push_back('0'); return;
    }
}

} // namespace

Bytes serialize(const V8Value& value) {
    Bytes out{0xFF, 0x0F};
    write(out, value);
    return out;
}

// With the envelope's defaults the bytes begin 01 FF 15 FE, then twelve zeros, then the V8 header
// FF 0F.
Bytes stored(const V8Value& value) { return IndexedDBValueWriter::envelope(serialize(value)); }

} // namespace torvel::testing::V8ValueWriter
