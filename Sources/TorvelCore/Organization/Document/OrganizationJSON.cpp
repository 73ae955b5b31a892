/*
 * Converts between JSON values and the string containers of the arrangement, and writes JSON as
 * compact text. The readers are all or nothing: one element of the wrong type makes the whole
 * result empty-handed, not shorter. The set and map readers build on stringList and stringSet, so
 * they inherit that strictness.
 */
#include "TorvelCore/Organization/Document/OrganizationJSON.h"

#include "TorvelCore/Organization/Document/OrganizationText.h"

#include <algorithm>

namespace torvel::OrganizationJSON {

std::string text(const JSON& value) {
    // The replace handler puts a replacement character where a string holds invalid UTF-8; the
    // default handler would throw. An indent of -1 keeps everything on one line.
    const std::string dumped = value.dump(-1, ' ', false, JSON::error_handler_t::replace);
    // A "/" byte only ever stands for the solidus in UTF-8, and outside strings JSON has none.
    std::string escaped;
    escaped.reserve(dumped.size() + 8);
    for (char c : dumped) {
        // The text a/b is written as a\/b, which a JSON parser reads back as a/b.
        if (c == '/') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

// An empty array gives an empty list, while ["a", 1] gives nothing.
std::optional<std::vector<std::string>> stringList(const JSON& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> list;
    list.reserve(value.size());
    for (const JSON& element : value) {
        if (!element.is_string()) return std::nullopt;
        list.push_back(element.get<std::string>());
    }
    return list;
}

// Repeated strings are accepted and collapse: ["b", "a", "b"] gives a and b.
std::optional<std::set<std::string>> stringSet(const JSON& value) {
    auto list = stringList(value);
    if (!list) return std::nullopt;
    return std::set<std::string>(list->begin(), list->end());
}

std::optional<std::map<std::string, std::string>> stringMap(const JSON& value) {
    if (!value.is_object()) return std::nullopt;
    std::map<std::string, std::string> map;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it.value().is_string()) return std::nullopt;
        map.emplace(it.key(), it.value().get<std::string>());
    }
    return map;
}

// One bad inner list rejects the whole map: {"a": ["x"], "b": [1]} gives nothing.
std::optional<std::map<std::string, std::vector<std::string>>> stringListMap(const JSON& value) {
    if (!value.is_object()) return std::nullopt;
    std::map<std::string, std::vector<std::string>> map;
    for (auto it = value.begin(); it != value.end(); ++it) {
        auto list = stringList(it.value());
        if (!list) return std::nullopt;
        map.emplace(it.key(), std::move(*list));
    }
    return map;
}

std::optional<std::map<std::string, std::set<std::string>>> stringSetMap(const JSON& value) {
    if (!value.is_object()) return std::nullopt;
    std::map<std::string, std::set<std::string>> map;
    for (auto it = value.begin(); it != value.end(); ++it) {
        auto set = stringSet(it.value());
        if (!set) return std::nullopt;
        map.emplace(it.key(), std::move(*set));
    }
    return map;
}

JSON sortedArray(const std::set<std::string>& values) {
    std::vector<std::string> list(values.begin(), values.end());
    // Strings that compare equal here keep the order they had in the set, so the same set gives
    // the same array.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return OrganizationText::ascending(a, b); });
    return JSON(list);
}

} // namespace torvel::OrganizationJSON
