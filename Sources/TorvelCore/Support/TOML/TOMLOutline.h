#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// What a TOML 1.0 text holds, read with toml++: every table and every value under its key path,
// with the line it is defined on. An array is one value (its elements are not broken out). Two
// readings compare by their values alone, so an edit can be checked against the text it changed.
struct TOMLOutline {
    using KeyPath = std::vector<std::string>;

    enum class Kind { table, string, boolean, array, other };

    struct Entry {
        Kind kind = Kind::other;
        std::string value;     // the value as TOML writes it; empty for a table
        std::size_t line = 0;  // counted from 0

        bool sameValue(const Entry& other) const { return kind == other.kind && value == other.value; }
    };

    std::map<KeyPath, Entry> entries;  // the root table itself is not listed

    // None when the text is not TOML.
    static std::optional<TOMLOutline> read(std::string_view text);

    // Both hold the same paths with the same values; lines may differ.
    bool sameValues(const TOMLOutline& other) const;
    // The entries at `path` and under it taken out.
    void erase(const KeyPath& path);
};

} // namespace torvel
