#pragma once

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <optional>

// The binary property list format ("bplist00"), the interchange form in which earlier versions
// kept copies of stored settings values.
namespace torvel::BinaryPropertyList {

// Any user-defaults value as a binary property list. Dates count seconds since 2001-01-01 UTC.
Bytes serialized(const UserDefaults::Value& value);

// The byte string at the top of a binary property list; nothing when the bytes are no well-formed
// property list or its top object is of another kind.
std::optional<Bytes> topLevelData(const Bytes& propertyList);

} // namespace torvel::BinaryPropertyList
