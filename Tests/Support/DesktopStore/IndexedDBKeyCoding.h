#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstdint>
#include <string_view>

// Chromium's IndexedDB key coding over LevelDB, the subset the desktop store reader reads.
namespace torvel::testing::IndexedDBKeyCoding {

// The prefix of every key: the three id widths in one byte, then the ids little-endian in as few
// bytes as they need.
Bytes prefix(std::uint64_t database, std::uint64_t objectStore, std::uint64_t index);
Bytes varint(std::uint64_t value);
// UTF-16 big-endian, without and with the varint count of code units before it.
Bytes utf16BigEndian(std::string_view utf8);
Bytes stringWithLength(std::string_view utf8);
// The minimal little-endian bytes of an id (at least one).
Bytes littleEndianId(std::uint64_t id);

// The global key naming a database; its value is `littleEndianId` of the database id.
Bytes databaseNameKey(std::string_view origin, std::string_view name);
// The metadata key naming an object store; its value is `utf16BigEndian` of the name.
Bytes objectStoreNameKey(std::uint64_t database, std::uint64_t objectStore);
// The key of a record with a text primary key.
Bytes recordKey(std::uint64_t database, std::uint64_t objectStore, std::string_view primaryKey);

} // namespace torvel::testing::IndexedDBKeyCoding
