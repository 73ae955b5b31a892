/*
 * Keeps the original values of a fixed set of defaults keys as one JSON text, each value
 * serialized as a binary property list and then base64-encoded to fit a JSON string.
 * captureLegacyBackup writes that text, toJSON and fromJSON are the two directions of the format,
 * and value unpacks a single kept entry when asked.
 */
#include "PanelOrganizationStore.h"

#include "BinaryPropertyList.h"

#include <algorithm>

namespace torvel::PanelOrganizationStore {

namespace {

constexpr char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes form 24 bits, written as four digits of 6 bits. In a short last group the absent
// bytes count as zero and their digits become '='. The single byte 0x4D gives 0x4D0000, digits 19
// and 16, so "TQ==".
std::string base64Encoded(const Bytes& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t triple = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1) triple |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (count > 2) triple |= bytes[i + 2];
        out += base64Alphabet[(triple >> 18) & 63];
        out += base64Alphabet[(triple >> 12) & 63];
        out += count > 1 ? base64Alphabet[(triple >> 6) & 63] : '=';
        out += count > 2 ? base64Alphabet[triple & 63] : '=';
    }
    return out;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: the length must be a multiple of four, whitespace is refused, and '=' may stand only in
// the last two places of the last group. Empty text gives empty bytes.
std::optional<Bytes> base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t triple = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            if (c == '=' && last && j >= 2) {
                ++padding;
                // Padding shifts too, so the real digits land on the same bits as in a full group.
                triple <<= 6;
                continue;
            }
            const int digit = base64Digit(c);
            // Once a '=' was seen no digit may follow, so "TQ=A" is refused.
            if (digit < 0 || padding > 0) return std::nullopt;
            triple = (triple << 6) | static_cast<std::uint32_t>(digit);
        }
        out.push_back(static_cast<std::uint8_t>(triple >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>((triple >> 8) & 0xFF));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(triple & 0xFF));
    }
    return out;
}

} // namespace

JSON Backup::toJSON() const {
    JSON encodedOriginals = JSON::object();
    for (const auto& [key, bytes] : originals) encodedOriginals[key] = base64Encoded(bytes);
    return JSON{{"originals", std::move(encodedOriginals)}};
}

// One entry that is not a string or not valid base64 rejects the whole backup, so a caller gets no
// partial set of originals.
std::optional<Backup> Backup::fromJSON(const JSON& json) {
    const JSON* encodedOriginals = json.is_object() ? JSONReading::member(json, "originals") : nullptr;
    if (!encodedOriginals || !encodedOriginals->is_object()) return std::nullopt;
    Backup backup;
    for (auto it = encodedOriginals->begin(); it != encodedOriginals->end(); ++it) {
        if (!it.value().is_string()) return std::nullopt;
        auto bytes = base64Decoded(it.value().get_ref<const std::string&>());
        if (!bytes) return std::nullopt;
        backup.originals.emplace(it.key(), std::move(*bytes));
    }
    return backup;
}

// Gives nothing for a key that was not kept, or when its property list has no data at the top
// level.
std::optional<JSON> Backup::value(std::string_view key) const {
    const auto found = originals.find(std::string(key));
    if (found == originals.end()) return std::nullopt;
    const auto data = BinaryPropertyList::topLevelData(found->second);
    if (!data) return std::nullopt;
    return JSONReading::parse(asStringView(*data));
}

void captureLegacyBackup(UserDefaults& defaults) {
    // An existing backup is left alone, so a later call cannot replace the originals with values
    // changed since. Keys without a value are left out, and a backup is written even if none had
    // one.
    if (defaults.objectForKey(legacyBackupKey)) return;
    Backup backup;
    for (std::string_view key : legacyKeys) {
        if (const auto value = defaults.objectForKey(key)) {
            backup.originals.emplace(std::string(key), BinaryPropertyList::serialized(*value));
        }
    }
    // nlohmann keeps object members sorted, so equal backups give equal bytes.
    const std::string text = backup.toJSON().dump();
    defaults.set(bytesOf(text), legacyBackupKey);
}

} // namespace torvel::PanelOrganizationStore
