#include "TorvelCore/Claudechat/V8Deserializer.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextDecoding.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace torvel::V8Deserializer {

namespace {

constexpr int maximumDepth = 512;
constexpr std::uint64_t sparsePreallocationCap = 1'048'576;
constexpr std::uint64_t lastObjectId = std::numeric_limits<std::uint32_t>::max();

enum Tag : std::uint8_t {
    padding = 0x00,
    oneByteString = '"',
    twoByteString = 'c',
    utf8String = 'S',
    integerTag = 'I',
    unsignedTag = 'U',
    doubleTag = 'N',
    trueTag = 'T',
    falseTag = 'F',
    nullTag = '0',
    undefinedTag = '_',
    dateTag = 'D',
    numberObject = 'n',
    backReference = '^',
    beginObject = 'o',
    endObject = '{',
    beginMap = ';',
    endMap = ':',
    beginSet = '\'',
    endSet = ',',
    beginDenseArray = 'A',
    endDenseArray = '$',
    beginSparseArray = 'a',
    endSparseArray = '@',
    versionTag = 0xFF,
};

// Keys of objects and maps as text; none for a key that names nothing (NaN, infinity, containers).
std::optional<std::string> keyText(const V8Value& key) {
    switch (key.kind()) {
    case V8Value::Kind::string: return *key.stringValue();
    case V8Value::Kind::integer: return std::to_string(*key.integerValue());
    case V8Value::Kind::unsignedInteger: return std::to_string(*key.unsignedValue());
    case V8Value::Kind::floatingPoint: {
        const double value = *key.doubleValue();
        if (!std::isfinite(value)) return std::nullopt;
        if (value == std::trunc(value) && value >= -0x1p63 && value < 0x1p63) {
            return std::to_string(static_cast<std::int64_t>(value));
        }
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, written.ptr);
    }
    case V8Value::Kind::boolean: return *key.boolValue() ? "true" : "false";
    case V8Value::Kind::undefined: return "undefined";
    case V8Value::Kind::null: return "null";
    case V8Value::Kind::date:
    case V8Value::Kind::object:
    case V8Value::Kind::array: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> coerceIndex(const V8Value& key) {
    if (const auto value = key.integerValue()) {
        if (*value >= 0) return static_cast<std::uint64_t>(*value);
        return std::nullopt;
    }
    if (const auto value = key.unsignedValue()) {
        if (*value < (std::uint64_t(1) << 63)) return *value;
        return std::nullopt;
    }
    const std::string* text = key.stringValue();
    if (!text || text->empty() || (text->size() > 1 && (*text)[0] == '0')) return std::nullopt;
    std::int64_t index = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), index);
    if (error != std::errc() || end != text->data() + text->size() || index < 0 || (*text)[0] == '-') return std::nullopt;
    return static_cast<std::uint64_t>(index);
}

std::string latin1(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) TextDecoding::append(out, byte);
    return out;
}

std::string utf8Replacing(std::span<const std::uint8_t> bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (Text::isValidUTF8(raw)) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) TextDecoding::append(out, TextDecoding::decodeMaximalSubpartAt(raw, at));
    return out;
}

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::uint64_t budget) : bytes(bytes), budget(budget) {}

    std::optional<V8Value> read() {
        if (pos < bytes.size() && bytes[pos] == versionTag) {
            ++pos;
            for (int k = 0; k < 10 && pos < bytes.size(); ++k) {
                if ((bytes[pos++] & 0x80) == 0) break;
            }
        }
        return readValue(0);
    }

private:
    struct Registered {
        V8Value value;
        std::uint64_t nodes = 0;  // 0 while not registered
    };

    std::optional<V8Value> readValue(int depth) {
        if (depth > maximumDepth) return std::nullopt;
        if (!skipPadding()) return std::nullopt;
        const std::uint8_t tag = bytes[pos++];
        if (tag != backReference && !spend(1)) return std::nullopt;
        switch (tag) {
        case oneByteString: {
            const auto raw = readLengthPrefixed();
            if (!raw) return std::nullopt;
            return V8Value::string(latin1(*raw));
        }
        case twoByteString: {
            const auto raw = readLengthPrefixed();
            if (!raw) return std::nullopt;
            std::optional<std::string> text = TextDecoding::utf16LittleEndian(*raw);
            if (!text) return std::nullopt;
            return V8Value::string(std::move(*text));
        }
        case utf8String: {
            const auto raw = readLengthPrefixed();
            if (!raw) return std::nullopt;
            return V8Value::string(utf8Replacing(*raw));
        }
        case integerTag: {
            const auto value = readVarint();
            if (!value) return std::nullopt;
            return V8Value::integer(static_cast<std::int64_t>(*value >> 1) ^ -static_cast<std::int64_t>(*value & 1));
        }
        case unsignedTag: {
            const auto value = readVarint();
            if (!value) return std::nullopt;
            return V8Value::unsignedInteger(*value);
        }
        case doubleTag: {
            const auto value = readDoubleBits();
            if (!value) return std::nullopt;
            return V8Value::floatingPoint(*value);
        }
        case trueTag: return V8Value::boolean(true);
        case falseTag: return V8Value::boolean(false);
        case nullTag: return V8Value::null();
        case undefinedTag: return V8Value::undefined();
        case dateTag:
        case numberObject: {
            const auto id = takeId();
            if (!id) return std::nullopt;
            const auto value = readDoubleBits();
            if (!value) return std::nullopt;
            V8Value read = tag == dateTag ? V8Value::date(*value) : V8Value::floatingPoint(*value);
            enroll(*id, read, 1);
            return read;
        }
        case backReference: {
            const auto id = readVarint();
            if (!id) return std::nullopt;
            if (*id > lastObjectId || *id >= idTable.size() || idTable[*id].nodes == 0) {
                return spend(1) ? std::optional(V8Value::undefined()) : std::nullopt;
            }
            if (!spend(idTable[*id].nodes)) return std::nullopt;
            return idTable[*id].value;
        }
        case beginObject: return readObject(depth);
        case beginMap: return readMap(depth);
        case beginSet: return readSet(depth);
        case beginDenseArray: return readDenseArray(depth);
        case beginSparseArray: return readSparseArray(depth);
        default: return std::nullopt;
        }
    }

    std::optional<V8Value> readObject(int depth) { return readPairs(depth, endObject); }
    // A map's entries become an object's pairs, their keys turned into text as an object's are.
    std::optional<V8Value> readMap(int depth) { return readPairs(depth, endMap); }

    // Key and value pairs up to the end tag and its count.
    std::optional<V8Value> readPairs(int depth, std::uint8_t endTag) {
        const std::uint64_t start = nodes - 1;
        const auto id = takeId();
        if (!id) return std::nullopt;
        V8Value::Entries entries;
        while (true) {
            if (!skipPadding()) return std::nullopt;
            if (bytes[pos] == endTag) {
                ++pos;
                if (!readVarint()) return std::nullopt;
                break;
            }
            auto key = readValue(depth + 1);
            if (!key) return std::nullopt;
            auto value = readValue(depth + 1);
            if (!value) return std::nullopt;
            if (std::optional<std::string> text = keyText(*key)) entries.push_back({std::move(*text), std::move(*value)});
        }
        V8Value object = V8Value::object(std::move(entries));
        enroll(*id, object, nodes - start);
        return object;
    }

    std::optional<V8Value> readSet(int depth) {
        const std::uint64_t start = nodes - 1;
        const auto id = takeId();
        if (!id) return std::nullopt;
        V8Value::Elements elements;
        while (true) {
            if (!skipPadding()) return std::nullopt;
            if (bytes[pos] == endSet) {
                ++pos;
                if (!readVarint()) return std::nullopt;
                break;
            }
            auto value = readValue(depth + 1);
            if (!value) return std::nullopt;
            elements.push_back(std::move(*value));
        }
        V8Value set = V8Value::array(std::move(elements));
        enroll(*id, set, nodes - start);
        return set;
    }

    std::optional<V8Value> readDenseArray(int depth) {
        const std::uint64_t start = nodes - 1;
        const auto id = takeId();
        if (!id) return std::nullopt;
        const auto length = readVarint();
        if (!length) return std::nullopt;
        V8Value::Elements elements;
        // Every element takes at least a byte: a claimed length is no reason to reserve more.
        elements.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*length, bytes.size() - pos)));
        for (std::uint64_t k = 0; k < *length; ++k) {
            auto value = readValue(depth + 1);
            if (!value) return std::nullopt;
            elements.push_back(std::move(*value));
        }
        while (true) {
            if (!skipPadding()) return std::nullopt;
            if (bytes[pos] == endDenseArray) {
                ++pos;
                if (!readVarint() || !readVarint()) return std::nullopt;
                break;
            }
            auto key = readValue(depth + 1);
            if (!key) return std::nullopt;
            auto value = readValue(depth + 1);
            // Extra properties are dropped, but a key that names nothing refuses the array.
            if (!value || !keyText(*key)) return std::nullopt;
        }
        V8Value array = V8Value::array(std::move(elements));
        enroll(*id, array, nodes - start);
        return array;
    }

    std::optional<V8Value> readSparseArray(int depth) {
        const std::uint64_t start = nodes - 1;
        const auto id = takeId();
        if (!id) return std::nullopt;
        const auto length = readVarint();
        if (!length) return std::nullopt;
        const std::uint64_t count = std::min(*length, sparsePreallocationCap);
        if (!spend(count)) return std::nullopt;
        V8Value::Elements elements(static_cast<std::size_t>(count));
        while (true) {
            if (!skipPadding()) return std::nullopt;
            if (bytes[pos] == endSparseArray) {
                ++pos;
                if (!readVarint() || !readVarint()) return std::nullopt;
                break;
            }
            auto key = readValue(depth + 1);
            if (!key) return std::nullopt;
            auto value = readValue(depth + 1);
            if (!value) return std::nullopt;
            const std::optional<std::uint64_t> index = coerceIndex(*key);
            if (index && *index < count) elements[static_cast<std::size_t>(*index)] = std::move(*value);
        }
        V8Value array = V8Value::array(std::move(elements));
        enroll(*id, array, nodes - start);
        return array;
    }

    // Skips padding bytes; false when the bytes end first.
    bool skipPadding() {
        while (pos < bytes.size() && bytes[pos] == padding) ++pos;
        return pos < bytes.size();
    }

    bool spend(std::uint64_t count) {
        if (count > budget - nodes) return false;
        nodes += count;
        return true;
    }

    // Ids number the values that can be referred back to in the order they open.
    std::optional<std::uint32_t> takeId() {
        if (nextId > lastObjectId) return std::nullopt;
        return static_cast<std::uint32_t>(nextId++);
    }

    void enroll(std::uint32_t id, const V8Value& value, std::uint64_t expanded) {
        if (idTable.size() <= id) idTable.resize(static_cast<std::size_t>(id) + 1);
        idTable[id] = Registered{value, expanded};
    }

    std::optional<std::uint64_t> readVarint() {
        std::uint64_t value = 0;
        for (int k = 0; k < 10; ++k) {
            if (pos >= bytes.size()) return std::nullopt;
            const std::uint8_t byte = bytes[pos++];
            if (k == 9) {
                if (byte & 0x80) return std::nullopt;
                return value | static_cast<std::uint64_t>(byte & 1) << 63;
            }
            value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * k);
            if ((byte & 0x80) == 0) return value;
        }
        return std::nullopt;
    }

    std::optional<std::span<const std::uint8_t>> readBytes(std::uint64_t count) {
        if (count > bytes.size() - pos) return std::nullopt;
        const std::span<const std::uint8_t> out = bytes.subspan(pos, static_cast<std::size_t>(count));
        pos += static_cast<std::size_t>(count);
        return out;
    }

    std::optional<std::span<const std::uint8_t>> readLengthPrefixed() {
        const auto count = readVarint();
        if (!count) return std::nullopt;
        return readBytes(*count);
    }

    std::optional<double> readDoubleBits() {
        const auto raw = readBytes(8);
        if (!raw) return std::nullopt;
        std::uint64_t bits = 0;
        for (std::size_t k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>((*raw)[k]) << (8 * k);
        return std::bit_cast<double>(bits);
    }

    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    std::uint64_t nextId = 0;
    std::vector<Registered> idTable;  // indexed by object id
    std::uint64_t nodes = 0;
    std::uint64_t budget = 0;
};

} // namespace

std::uint64_t nodeBudget(std::size_t payloadBytes) { return 2'097'152 + 8 * static_cast<std::uint64_t>(payloadBytes); }

std::optional<V8Value> deserialize(std::span<const std::uint8_t> bytes) {
    return Reader(bytes, nodeBudget(bytes.size())).read();
}

} // namespace torvel::V8Deserializer
