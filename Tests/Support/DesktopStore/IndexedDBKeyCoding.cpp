/*
 * Builds LevelDB keys in Chromium's IndexedDB layout by appending to fresh byte buffers. The three
 * key builders start from prefix, push one type byte and append their operands, with text going
 * through stringWithLength and so through utf16BigEndian and varint. Nothing is shared between
 * calls, so the functions can be used in any order.
 */
#include "Support/DesktopStore/IndexedDBKeyCoding.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::testing::IndexedDBKeyCoding {

namespace {

void append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

} // namespace

Bytes littleEndianId(std::uint64_t id) {
    Bytes out;
    // Tests after the first push, so id 0 still yields one zero byte; prefix subtracts one from
    // each size and relies on that.
    do {
        out.push_back(static_cast<std::uint8_t>(id & 0xFF));
        id >>= 8;
    } while (id != 0);
    return out;
}

Bytes prefix(std::uint64_t database, std::uint64_t objectStore, std::uint64_t index) {
    const Bytes db = littleEndianId(database), store = littleEndianId(objectStore), idx = littleEndianId(index);
    // Packs each width minus one: three bits for the database, three for the store, two for the
    // index, whose id must therefore fit in four bytes. prefix(1, 300, 1) gives 04, 01, 2C 01, 01.
    Bytes out{static_cast<std::uint8_t>((db.size() - 1) << 5 | (store.size() - 1) << 2 | (idx.size() - 1))};
    append(out, db);
    append(out, store);
    append(out, idx);
    return out;
}

Bytes varint(std::uint64_t value) {
    Bytes out;
    // Seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes AC
    // 02.
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
    return out;
}

Bytes utf16BigEndian(std::string_view utf8) {
    Bytes out;
    const auto unit = [&](char32_t u) {
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    };
    for (const char32_t c : Text::scalars(utf8)) {
        if (c < 0x10000) {
            unit(c);
        } else {
            // Scalars beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600 after the
            // subtraction, giving D83D and DE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

Bytes stringWithLength(std::string_view utf8) {
    const Bytes text = utf16BigEndian(utf8);
    // Counts code units, so a surrogate pair counts as two.
    Bytes out = varint(text.size() / 2);
    append(out, text);
    return out;
}

Bytes databaseNameKey(std::string_view origin, std::string_view name) {
    Bytes out = prefix(0, 0, 0);
    out.push_back(201);
    append(out, stringWithLength(origin));
    append(out, stringWithLength(name));
    return out;
}

Bytes objectStoreNameKey(std::uint64_t database, std::uint64_t objectStore) {
    Bytes out = prefix(database, 0, 0);
    out.push_back(50);
    append(out, varint(objectStore));
    out.push_back(0);
    return out;
}

Bytes recordKey(std::uint64_t database, std::uint64_t objectStore, std::string_view primaryKey) {
    Bytes out = prefix(database, objectStore, 1);
    out.push_back(1);
    append(out, stringWithLength(primaryKey));
    return out;
}

} // namespace torvel::testing::IndexedDBKeyCoding
