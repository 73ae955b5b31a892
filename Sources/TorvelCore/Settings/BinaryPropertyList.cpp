#include "TorvelCore/Settings/BinaryPropertyList.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/Time.h"

#include <bit>
#include <cstring>
#include <variant>
#include <vector>

namespace torvel::BinaryPropertyList {

namespace {

constexpr std::string_view magic = "bplist00";
constexpr std::size_t trailerSize = 32;
constexpr double secondsFrom1970To2001 = 978307200.0;

using Value = UserDefaults::Value;

void appendBigEndian(Bytes& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t readBigEndian(const Bytes& in, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = (value << 8) | in[at + i];
    return value;
}

std::size_t widthFor(std::uint64_t largest) {
    if (largest <= 0xFF) return 1;
    if (largest <= 0xFFFF) return 2;
    if (largest <= 0xFFFFFFFF) return 4;
    return 8;
}

// Integers of 1, 2 and 4 bytes are unsigned; negative ones take the signed 8-byte form.
void appendInteger(Bytes& out, std::int64_t value) {
    const std::size_t width = value < 0 ? 8 : widthFor(static_cast<std::uint64_t>(value));
    out.push_back(static_cast<std::uint8_t>(0x10 | std::countr_zero(width)));
    appendBigEndian(out, static_cast<std::uint64_t>(value), width);
}

// A marker with the count in its low half, or 0xF and the count as an integer after it.
void appendMarker(Bytes& out, std::uint8_t kind, std::size_t count) {
    if (count < 15) {
        out.push_back(static_cast<std::uint8_t>(kind | count));
    } else {
        out.push_back(static_cast<std::uint8_t>(kind | 0x0F));
        appendInteger(out, static_cast<std::int64_t>(count));
    }
}

void appendReal(Bytes& out, std::uint8_t marker, double value) {
    out.push_back(marker);
    appendBigEndian(out, std::bit_cast<std::uint64_t>(value), 8);
}

// The objects in the order they are written: each container first, then what it holds. A
// dictionary's keys are objects of their own, so they get a node each.
struct Node {
    std::variant<const Value*, const std::string*> object;
    std::vector<std::size_t> references;
};

std::size_t flatten(const Value& value, std::vector<Node>& nodes) {
    const std::size_t index = nodes.size();
    nodes.push_back(Node{&value, {}});
    if (const auto* array = value.as<UserDefaults::Array>()) {
        for (const Value& element : *array) {
            const std::size_t child = flatten(element, nodes);
            nodes[index].references.push_back(child);
        }
    } else if (const auto* dictionary = value.as<UserDefaults::Dictionary>()) {
        std::vector<std::size_t> keys;
        std::vector<std::size_t> values;
        for (const auto& [key, element] : *dictionary) {
            keys.push_back(nodes.size());
            nodes.push_back(Node{&key, {}});
            values.push_back(flatten(element, nodes));
        }
        nodes[index].references = std::move(keys);
        nodes[index].references.insert(nodes[index].references.end(), values.begin(), values.end());
    }
    return index;
}

void appendString(Bytes& out, const std::string& text) {
    if (Text::isASCII(text)) {
        appendMarker(out, 0x50, text.size());
        out.insert(out.end(), text.begin(), text.end());
        return;
    }
    const std::u16string units = Text::utf16Units(text);
    appendMarker(out, 0x60, units.size());
    for (char16_t unit : units) appendBigEndian(out, unit, 2);
}

void appendObject(Bytes& out, const Node& node, std::size_t referenceWidth) {
    if (const auto* key = std::get_if<const std::string*>(&node.object)) {
        appendString(out, **key);
        return;
    }
    const Value& value = *std::get<const Value*>(node.object);
    if (const auto* boolean = value.as<bool>()) {
        out.push_back(*boolean ? 0x09 : 0x08);
    } else if (const auto* integer = value.as<std::int64_t>()) {
        appendInteger(out, *integer);
    } else if (const auto* number = value.as<double>()) {
        appendReal(out, 0x23, *number);
    } else if (const auto* text = value.as<std::string>()) {
        appendString(out, *text);
    } else if (const auto* bytes = value.as<Bytes>()) {
        appendMarker(out, 0x40, bytes->size());
        out.insert(out.end(), bytes->begin(), bytes->end());
    } else if (const auto* date = value.as<TimePoint>()) {
        appendReal(out, 0x33, secondsSince1970(*date) - secondsFrom1970To2001);
    } else {
        const bool isArray = value.as<UserDefaults::Array>() != nullptr;
        const std::size_t count = isArray ? node.references.size() : node.references.size() / 2;
        appendMarker(out, isArray ? 0xA0 : 0xD0, count);
        for (std::size_t reference : node.references) appendBigEndian(out, reference, referenceWidth);
    }
}

} // namespace

Bytes serialized(const UserDefaults::Value& value) {
    std::vector<Node> nodes;
    flatten(value, nodes);
    const std::size_t referenceWidth = widthFor(nodes.size() - 1);

    Bytes out(magic.begin(), magic.end());
    std::vector<std::uint64_t> offsets;
    offsets.reserve(nodes.size());
    for (const Node& node : nodes) {
        offsets.push_back(out.size());
        appendObject(out, node, referenceWidth);
    }
    const std::uint64_t offsetTableOffset = out.size();
    const std::size_t offsetWidth = widthFor(offsets.back());
    for (std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetWidth);

    out.insert(out.end(), 6, 0);  // five unused bytes and the sort version
    out.push_back(static_cast<std::uint8_t>(offsetWidth));
    out.push_back(static_cast<std::uint8_t>(referenceWidth));
    appendBigEndian(out, nodes.size(), 8);
    appendBigEndian(out, 0, 8);  // the top object is the first one written
    appendBigEndian(out, offsetTableOffset, 8);
    return out;
}

std::optional<Bytes> topLevelData(const Bytes& in) {
    if (in.size() < magic.size() + 1 + trailerSize) return std::nullopt;
    if (std::memcmp(in.data(), magic.data(), magic.size()) != 0) return std::nullopt;
    const std::size_t trailer = in.size() - trailerSize;
    const std::size_t offsetWidth = in[trailer + 6];
    const std::size_t referenceWidth = in[trailer + 7];
    const std::uint64_t objectCount = readBigEndian(in, trailer + 8, 8);
    const std::uint64_t topObject = readBigEndian(in, trailer + 16, 8);
    const std::uint64_t offsetTableOffset = readBigEndian(in, trailer + 24, 8);
    if (offsetWidth < 1 || offsetWidth > 8 || referenceWidth < 1 || referenceWidth > 8) return std::nullopt;
    if (topObject >= objectCount || offsetTableOffset < magic.size() || offsetTableOffset > trailer) return std::nullopt;
    if (objectCount > (trailer - offsetTableOffset) / offsetWidth) return std::nullopt;

    const std::uint64_t offset = readBigEndian(in, offsetTableOffset + topObject * offsetWidth, offsetWidth);
    if (offset < magic.size() || offset >= offsetTableOffset) return std::nullopt;
    const std::uint8_t marker = in[offset];
    if ((marker & 0xF0) != 0x40) return std::nullopt;
    std::uint64_t length = marker & 0x0F;
    std::uint64_t start = offset + 1;
    if (length == 0x0F) {
        if (start >= offsetTableOffset) return std::nullopt;
        const std::uint8_t lengthMarker = in[start];
        if ((lengthMarker & 0xF0) != 0x10 || (lengthMarker & 0x0F) > 3) return std::nullopt;
        const std::size_t width = std::size_t{1} << (lengthMarker & 0x0F);
        if (start + 1 + width > offsetTableOffset) return std::nullopt;
        length = readBigEndian(in, start + 1, width);
        start += 1 + width;
    }
    if (length > offsetTableOffset - start) return std::nullopt;
    return Bytes(in.begin() + static_cast<std::ptrdiff_t>(start), in.begin() + static_cast<std::ptrdiff_t>(start + length));
}

} // namespace torvel::BinaryPropertyList
