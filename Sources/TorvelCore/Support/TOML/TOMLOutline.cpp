/*
 * Flattens a TOML text into a sorted map from key path to entry, so that documents can be compared
 * or pruned without the toml++ tree. Reading parses the text, then walks the tables depth first
 * with one shared path. Comparison walks two maps side by side and ignores lines. Erasing relies
 * on the map's ordering.
 */
#include "TorvelCore/Support/TOML/TOMLOutline.h"

#include <algorithm>
#include <sstream>

// Header-only and without exceptions, as in every file of the core that reads TOML: a text that
// is not TOML comes back as a value.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace torvel {

namespace {

TOMLOutline::Kind kindOf(const toml::node& node) {
    switch (node.type()) {
    case toml::node_type::table: return TOMLOutline::Kind::table;
    case toml::node_type::string: return TOMLOutline::Kind::string;
    case toml::node_type::boolean: return TOMLOutline::Kind::boolean;
    case toml::node_type::array: return TOMLOutline::Kind::array;
    default: return TOMLOutline::Kind::other;
    }
}

std::size_t lineOf(const toml::node& node) {
    const toml::source_index line = node.source().begin.line;
    return line > 0 ? static_cast<std::size_t>(line - 1) : 0;
}

// Each key is pushed before its entry is stored and popped after its subtree, so the path is again
// the caller's on return.
void collect(const toml::table& table, TOMLOutline::KeyPath& path, TOMLOutline& outline) {
    for (const auto& [key, node] : table) {
        path.emplace_back(key.str());
        TOMLOutline::Entry entry{kindOf(node), {}, lineOf(node)};
        if (const toml::table* inner = node.as_table()) {
            outline.entries[path] = entry;
            collect(*inner, path, outline);
        } else {
            std::ostringstream text;
            node.visit([&text](const auto& value) { text << value; });
            entry.value = text.str();
            outline.entries[path] = entry;
        }
        path.pop_back();
    }
}

} // namespace

std::optional<TOMLOutline> TOMLOutline::read(std::string_view text) {
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) return std::nullopt;
    TOMLOutline outline;
    KeyPath path;
    collect(parsed.table(), path, outline);
    return outline;
}

bool TOMLOutline::sameValues(const TOMLOutline& other) const {
    return std::equal(entries.begin(), entries.end(), other.entries.begin(), other.entries.end(),
                      [](const auto& left, const auto& right) {
                          return left.first == right.first && left.second.sameValue(right.second);
                      });
}

void TOMLOutline::erase(const KeyPath& path) {
    // Paths sort element by element, so everything under a path follows it directly: erasing {a}
    // takes {a} and {a, b} and stops at {ab}.
    for (auto it = entries.lower_bound(path); it != entries.end();) {
        if (it->first.size() < path.size() || !std::equal(path.begin(), path.end(), it->first.begin())) break;
        it = entries.erase(it);
    }
}

} // namespace torvel
