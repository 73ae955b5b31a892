#pragma once

#include "TorvelCore/Support/JSON.h"

// Equality of JSON values as the platform's JSON reader delivers them: texts by code units,
// numbers by value (a boolean is the number 0 or 1), null only with null, objects by keys
// and values in any order, lists by position. Every comparison of two tool inputs goes
// through here.
namespace torvel::DarwinJSONEquality {

// Two objects with equal keys and values; false when either value is not an object.
bool equal(const JSON& a, const JSON& b);

// Any two values.
bool equalValues(const JSON& a, const JSON& b);

} // namespace torvel::DarwinJSONEquality
