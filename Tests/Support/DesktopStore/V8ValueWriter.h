#pragma once

#include "TorvelCore/Claudechat/V8Value.h"
#include "TorvelCore/Support/Bytes.h"

#include <string>

// Writes a value in V8's serialisation format, as V8 does for plain data: objects, dense arrays,
// one-byte or two-byte strings, small integers, doubles, dates, booleans, null and undefined.
// For building stores in tests without Node; the V8 tests check the readers against Node itself.
namespace torvel::testing::V8ValueWriter {

Bytes serialize(const V8Value& value);
// The value in an IndexedDB envelope, as a record's value or a blob file holds it.
Bytes stored(const V8Value& value);

} // namespace torvel::testing::V8ValueWriter
