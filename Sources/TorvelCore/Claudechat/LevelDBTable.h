#pragma once

#include "TorvelCore/Claudechat/LevelDBSequencedEntry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// LevelDB's sorted table files (".ldb", ".sst"), read whole without checking a checksum and
// without the index's search: every data block in index order.
namespace torvel::LevelDBTable {

struct Varint {
    std::uint64_t value = 0;
    std::int64_t next = 0;  // the index just after the varint
};

// The table's operations in file order; empty when the bytes are not a table it can read.
std::vector<LevelDBSequencedEntry> entries(std::span<const std::uint8_t> of);
// None only when the file cannot be read.
std::optional<std::vector<LevelDBSequencedEntry>> read(const std::string& contentsOf);
// A base-128 varint of at most 10 bytes at `start`; the 10th byte gives only bit 63.
std::optional<Varint> readVarint64(std::span<const std::uint8_t> bytes, std::int64_t start);

} // namespace torvel::LevelDBTable
