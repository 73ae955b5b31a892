#pragma once

#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// The one JSON form of the organisation's stored records: compact, members in ascending order,
// raw UTF-8 with invalid bytes replaced, and every "/" written as "\/", so that equal records
// always give equal bytes.
namespace torvel::OrganizationJSON {

std::string text(const JSON& value);

// Typed readers for the stored records' members: nothing unless the value has exactly that shape.
std::optional<std::vector<std::string>> stringList(const JSON& value);
std::optional<std::set<std::string>> stringSet(const JSON& value);
std::optional<std::map<std::string, std::string>> stringMap(const JSON& value);
std::optional<std::map<std::string, std::vector<std::string>>> stringListMap(const JSON& value);
std::optional<std::map<std::string, std::set<std::string>>> stringSetMap(const JSON& value);

// A set written as an ascending array.
JSON sortedArray(const std::set<std::string>& values);

} // namespace torvel::OrganizationJSON
